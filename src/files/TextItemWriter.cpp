/*
 * Turns texts and numbers into lines for a device and remembers whether a write failed, which
 * decides the outcome of the save.
 */
#include "files/TextItemWriter.h"

#include "files/CheckedSave.h"
#include "files/Windows1252.h"

#include <QIODevice>

TextItemWriter::TextItemWriter(QIODevice& device)
    : m_device(device)
{
}

void TextItemWriter::writeText(const QString& text)
{
    // The text say "hi" is written as "say 'hi'", so the only double quotes are the enclosing
    // ones.
    QString oneItem = text;
    oneItem.replace(QLatin1Char('"'), QLatin1Char('\''));
    oneItem.replace(QLatin1Char('\r'), QLatin1Char(' '));
    oneItem.replace(QLatin1Char('\n'), QLatin1Char(' '));
    writeLine('"' + windows1252::encode(oneItem) + '"');
}

void TextItemWriter::writeNumber(long long number)
{
    writeLine(QByteArray::number(number));
}

void TextItemWriter::writeLine(const QByteArray& item)
{
    const QByteArray line = item + "\r\n";
    // A short write counts as failure too, and later successes don't reset the flag.
    if (m_device.write(line) != line.size())
        m_ok = false;
}

bool saveTextItems(const QString& path, const std::function<void(TextItemWriter&)>& writeItems)
{
    return saveChecked(path, [&writeItems](QIODevice& device) {
        TextItemWriter writer(device);
        writeItems(writer);
        return writer.ok();
    });
}
