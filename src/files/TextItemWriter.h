#pragma once

#include <QString>

#include <functional>

class QIODevice;

/// Writes the items of the program's text files: one item per line, each line
/// ending in CR LF, characters as Windows-1252 bytes.
///
/// Texts are written in double quotes with nothing escaped. So that every
/// file stays readable, a double quote inside a text is written as an
/// apostrophe ('), and a CR or LF as a blank: a text item always stays one
/// quoted item on one line.
class TextItemWriter {
public:
    /// `device` must be open for writing and outlive the writer.
    explicit TextItemWriter(QIODevice& device);

    void writeText(const QString& text);
    /// A decimal integer, with a leading "-" when negative.
    void writeNumber(long long number);

    /// False once a write to the device has failed.
    bool ok() const { return m_ok; }

private:
    void writeLine(const QByteArray& item);

    QIODevice& m_device;
    bool m_ok = true;
};

/// Writes a whole file through `writeItems`. The file at `path` is replaced
/// only when every item was written; otherwise (a folder that does not exist,
/// no write permission, a full disk) the old file stays as it was and the
/// result is false.
bool saveTextItems(const QString& path, const std::function<void(TextItemWriter&)>& writeItems);
