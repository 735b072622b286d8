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
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw CommandFailure(QStringLiteral("Das Protokoll %1 kann nicht geschrieben werden.").arg(path));
}

void MonitorLog::write(QJsonObject line, const QDateTime& time)
{
    if (!m_file.isOpen())
        return;
    line.insert(QStringLiteral("time"), logTime(time));
    m_file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

void MonitorLog::flush()
{
    if (m_file.isOpen())
        m_file.flush();
}

void MonitorLog::capture(const QDateTime& time, int number, qint64 triggerEventMs, const QStringList& hits,
                         const BusOptions* decode, const std::vector<DecodedWord>& words)
{
    write({{QStringLiteral("type"), QStringLiteral("capture")},
           {QStringLiteral("number"), number},
           {QStringLiteral("trigger_event_ms"), triggerEventMs},
           {QStringLiteral("hits"), QJsonArray::fromStringList(hits)}},
          time);
    if (decode) {
        const QString protocol = decodeSetupText(*decode).section(u':', 0, 0);
        for (const DecodedWord& word : words) {
            QJsonObject line{
                {QStringLiteral("type"), QStringLiteral("word")},
                {QStringLiteral("capture"), number},
                {QStringLiteral("sample"), word.first},
                {QStringLiteral("protocol"), protocol},
                {QStringLiteral("value"), word.value},
                {QStringLiteral("error"), word.errors ? QJsonValue(wordErrorText(word.errors)) : QJsonValue()}};
            if (protocolOf(*decode) == DecodeProtocol::Spi)
                line.insert(QStringLiteral("miso"), word.misoValue);
            write(line, time);
        }
    }
    flush();
}

void MonitorLog::event(const QString& event, const QString& reason)
{
    QJsonObject line{{QStringLiteral("type"), QStringLiteral("event")}, {QStringLiteral("event"), event}};
    if (!reason.isEmpty())
        line.insert(QStringLiteral("reason"), reason);
    write(line, QDateTime::currentDateTime());
    flush();
}
