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
///
/// The lines of one capture go to the file in one write. When the file takes
/// them not all (the disk is full), it is cut back to the lines before, and
/// the log writes nothing more: it ends with the last whole capture.
class MonitorLog {
public:
    /// Without a path nothing is written. Throws CommandFailure when the file cannot be opened.
    explicit MonitorLog(const QString& path);

    /// The capture's line, then one line per word of `words` (decoded with
    /// `decode`). False when the file did not take them (see `error`).
    bool capture(const QDateTime& time, int number, qint64 triggerEventMs, const QStringList& hits,
                 const BusOptions* decode = nullptr, const std::vector<DecodedWord>& words = {});
    /// False when the file did not take the line.
    bool event(const QString& event, const QString& reason);
    /// Why the log ended early, in German; empty while it is written.
    const QString& error() const { return m_error; }

private:
    static QByteArray line(QJsonObject line, const QDateTime& time);
    bool append(const QByteArray& lines);

    QFile m_file;
    QString m_error;
};

/// "2027-01-03T00:23:00.123+01:00"
QString logTime(const QDateTime& time);
