#pragma once

#include "decode/BusDecoding.h"

#include <QDateTime>
#include <QFile>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

struct DecodedWord;

/// The monitor's log: one JSON object a line (UTF-8), appended to the file,
/// each line written whole and flushed with its capture, so that a run
/// killed at any moment leaves whole lines only:
///
///     {"type":"capture","time":T,"number":n,"trigger_event_ms":t,"hits":["rule", …]}
///     {"type":"word","time":T,"capture":n,"sample":s,"protocol":"uart","value":165,"error":null}
///     {"type":"event","time":T,"event":"module-lost"|"module-back"|"stopped","reason":text}
///
/// T is ISO 8601 with milliseconds and the offset from UTC.
class MonitorLog {
public:
    /// Without a path nothing is written. Throws CommandFailure when the file cannot be opened.
    explicit MonitorLog(const QString& path);

    /// The capture's line, then one line per word of `words` (decoded with `decode`).
    void capture(const QDateTime& time, int number, qint64 triggerEventMs, const QStringList& hits,
                 const BusOptions* decode = nullptr, const std::vector<DecodedWord>& words = {});
    void event(const QString& event, const QString& reason);

private:
    void write(QJsonObject line, const QDateTime& time);
    void flush();

    QFile m_file;
};

/// "2027-01-03T00:23:00.123+01:00"
QString logTime(const QDateTime& time);
