#include "link/SettingsFile.h"

#include "core/PortSettings.h"
#include "files/TextItemWriter.h"

#include <QFile>
#include <QList>

#include <limits>
#include <optional>

namespace {

/// Only the first two short items matter; a larger file is not read further.
constexpr qint64 MaxSettingsBytes = 64 * 1024;

/// The first `count` items of the content; fewer when it ends before.
QList<QByteArray> firstItems(const QByteArray& content, int count)
{
    QList<QByteArray> items;
    QByteArray item;
    for (qsizetype i = 0; i < content.size() && items.size() < count; ++i) {
        const char c = content[i];
        if (c == ',' || c == '\r' || c == '\n') {
            items.append(item);
            item.clear();
            if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n')
                ++i;
        } else {
            item.append(c);
        }
    }
    // The last line may lack its CR LF.
    if (items.size() < count && !item.isEmpty())
        items.append(item);
    return items;
}

/// The decimal integer of an item, blanks around it skipped; nothing when the
/// item holds anything else.
std::optional<long long> itemNumber(const QByteArray& item)
{
    const QByteArray digits = item.trimmed();
    bool ok = false;
    const long long number = digits.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return number;
}

bool isUsablePort(long long port)
{
    return port >= 1 && port <= 9;
}

bool isUsableBaudrate(long long baudrate)
{
    return baudrate > 0 && baudrate <= std::numeric_limits<int32_t>::max();
}

}  // namespace

void readSettings(const QByteArray& content, PortSettings& port)
{
    const QList<QByteArray> items = firstItems(content, 2);
    const std::optional<long long> portNumber = items.size() > 0 ? itemNumber(items[0]) : std::nullopt;
    const std::optional<long long> baudrate = items.size() > 1 ? itemNumber(items[1]) : std::nullopt;

    if (portNumber && isUsablePort(*portNumber))
        port.Com_Port = static_cast<uint8_t>(*portNumber);
    else if (!isUsablePort(port.Com_Port))
        port.Com_Port = DefaultComPort;

    if (baudrate && isUsableBaudrate(*baudrate))
        port.Baudrate = static_cast<int32_t>(*baudrate);
    else if (!isUsableBaudrate(port.Baudrate))
        port.Baudrate = DefaultBaudrate;
}

void loadSettingsFile(const QString& path, PortSettings& port)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        port.Com_Port = DefaultComPort;
        port.Baudrate = DefaultBaudrate;
        saveSettingsFile(path, port);
        return;
    }
    readSettings(file.read(MaxSettingsBytes), port);
}

bool saveSettingsFile(const QString& path, const PortSettings& port)
{
    return saveTextItems(path, [&port](TextItemWriter& writer) {
        writer.writeNumber(port.Com_Port);
        writer.writeNumber(port.Baudrate);
    });
}
