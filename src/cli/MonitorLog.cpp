/*
 * Writes the monitor's log as lines of JSON. capture() and event() build their objects, line()
 * adds the time and turns each into one line, and append() is the single place that writes to the
 * file. After a failed write the file is closed and the error text kept, which makes each later
 * call return false.
 */
#include "cli/MonitorLog.h"

#include "cli/CliArguments.h"
#include "decode/DecodeSetup.h"
#include "decode/DecodedWord.h"

#include <QJsonArray>
#include <QJsonDocument>

QString logTime(const QDateTime& time)
{
    // An offset rather than a zone name, so that every reader of ISO 8601 takes it.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

MonitorLog::MonitorLog(const QString& path)
{
    if (path.isEmpty())
        return;
    m_file.setFileName(path);
    // Unbuffered: every write reaches the file at once, so that one that
    // fails can be undone by cutting the file back.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        throw CommandFailure(QStringLiteral("Das Protokoll %1 kann nicht geschrieben werden.").arg(path));
}

// The compact form holds no line breaks, so one object stays on one line. QJsonObject keeps its
// keys sorted, so the order of insertion does not show in the file.
QByteArray MonitorLog::line(QJsonObject line, const QDateTime& time)
{
    line.insert(QStringLiteral("time"), logTime(time));
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

bool MonitorLog::append(const QByteArray& lines)
{
    // Closed without an error means no path was given, which counts as success; closed with one
    // means an earlier write failed.
    if (!m_file.isOpen())
        return m_error.isEmpty();
    // The size to return to: if the file holds 5000 bytes and takes only 120 of 300 new ones, it
    // is cut back to 5000.
    const qint64 before = m_file.size();
    if (m_file.write(lines) == lines.size())
        return true;
    // Built before resize() and close(), which may change the file's error string.
    m_error = QStringLiteral("Das Protokoll %1 kann nicht weitergeschrieben werden (%2, Datenträger voll?); es "
                             "endet mit der letzten vollständigen Aufzeichnung.")
                  .arg(m_file.fileName(), m_file.errorString());
    m_file.resize(before);
    m_file.close();
    return false;
}

bool MonitorLog::capture(const QDateTime& time, int number, qint64 triggerEventMs, const QStringList& hits,
                         const BusOptions* decode, const std::vector<DecodedWord>& words)
{
    // All lines of the capture are collected here and written together, so a failure removes the
    // capture's line along with its words.
    QByteArray lines = line({{QStringLiteral("type"), QStringLiteral("capture")},
                             {QStringLiteral("number"), number},
                             {QStringLiteral("trigger_event_ms"), triggerEventMs},
                             {QStringLiteral("hits"), QJsonArray::fromStringList(hits)}},
                            time);
    if (decode) {
        // The part before the first colon, such as uart from uart:rx=3,baud=9600.
        const QString protocol = decodeSetupText(*decode).section(u':', 0, 0);
        for (const DecodedWord& word : words) {
            QJsonObject wordLine{
                {QStringLiteral("type"), QStringLiteral("word")},
                {QStringLiteral("capture"), number},
                {QStringLiteral("sample"), word.first},
                {QStringLiteral("protocol"), protocol},
                {QStringLiteral("value"), word.value},
                {QStringLiteral("error"), word.errors ? QJsonValue(wordErrorText(word.errors)) : QJsonValue()}};
            if (protocolOf(*decode) == DecodeProtocol::Spi)
                wordLine.insert(QStringLiteral("miso"), word.misoValue);
            lines += line(wordLine, time);
        }
    }
    return append(lines);
}

bool MonitorLog::event(const QString& event, const QString& reason)
{
    QJsonObject eventLine{{QStringLiteral("type"), QStringLiteral("event")}, {QStringLiteral("event"), event}};
    // An event without a reason, such as module-back, gets no such key rather than an empty text.
    if (!reason.isEmpty())
        eventLine.insert(QStringLiteral("reason"), reason);
    return append(line(eventLine, QDateTime::currentDateTime()));
}
