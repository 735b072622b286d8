/*
 * Presents decoded words as text in two forms: rows for a Qt table model, with scaled times in a
 * locale, and CSV with plain seconds. addValueFields holds the rules on which value fields a
 * protocol has and hands them to a TableRow or a CsvLine, which write them in their own way. A row
 * consists of sample, time, two value fields and errors, in the order of decodeTableHeader. The
 * model keeps finished texts, so its data method only looks them up; setWords replaces them all at
 * once.
 */
#include "decode/DecodeTable.h"

#include "view/MeasurementFormat.h"

#include <charconv>
#include <cmath>

namespace {

QString timeText(int sample, const DecodeCapture& capture, const QLocale& locale)
{
    // Written as a negated test so that NaN also counts as no period.
    if (!(capture.samplePeriodNs > 0))
        return {};
    const double nanoseconds = (sample - capture.triggerIndex) * capture.samplePeriodNs;
    // Scaled by magnitude, with the sign put back in front: sample 3 with the trigger at 5 and a
    // period of 12.5 ns lies at −25 ns.
    const ScaledValue scaled = scaleTime(std::abs(nanoseconds));
    const QString sign = nanoseconds < 0 ? QStringLiteral("-") : QString();
    return sign + formatMeasurement(scaled.value, locale) + QLatin1Char(' ') + scaled.unit;
}

QString i2cEventText(const DecodedWord& word)
{
    switch (word.event) {
    case I2cEvent::Start:
        return QStringLiteral("Start");
    case I2cEvent::RepeatedStart:
        return QStringLiteral("Wiederholter Start");
    case I2cEvent::Address:
        return word.read ? QStringLiteral("Adresse lesen") : QStringLiteral("Adresse schreiben");
    case I2cEvent::Data:
        return word.read ? QStringLiteral("Daten lesen") : QStringLiteral("Daten schreiben");
    case I2cEvent::Ack:
        return QStringLiteral("ACK");
    case I2cEvent::Nack:
        return QStringLiteral("NACK");
    case I2cEvent::Stop:
        return QStringLiteral("Stopp");
    case I2cEvent::None:
        break;
    }
    return {};
}

/// The character of a UART value, when it is one that can be shown.
QString characterText(uint16_t value)
{
    // The cast keeps only the low eight bits, so the test against 0xFF matters: the nine-bit value
    // 0x141 would otherwise show as "A".
    const QChar character = QChar::fromLatin1(static_cast<char>(value));
    return value <= 0xFF && character.isPrint() ? QString(character) : QString();
}

bool needsQuotes(QStringView text)
{
    for (const QChar c : text) {
        if (c == u',' || c == u'"' || c == u'\n' || c == u'\r')
            return true;
    }
    return false;
}

QString csvField(const QString& text)
{
    if (!needsQuotes(text))
        return text;
    QString quoted = text;
    // Quotes inside are doubled and the field is then enclosed, so a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

/// The fields between a row's time and its errors, handed to `row`: the
/// table's texts and the CSV's bytes follow the same rules.
template <typename Row> void addValueFields(Row& row, DecodeProtocol protocol, const DecodedWord& word)
{
    // A field that is not shown is still handed over as empty, which keeps the later columns under
    // their headings.
    const bool whole = !word.errors.testFlag(WordError::Incomplete);
    switch (protocol) {
    case DecodeProtocol::Spi:
        row.hex(whole, word.value, 2);
        row.hex(whole, word.misoValue, 2);
        break;
    case DecodeProtocol::Uart:
        row.hex(whole, word.value, word.bits > 8 ? 3 : 2);
        row.character(whole, word.value);
        break;
    case DecodeProtocol::I2c:
        row.text(i2cEventText(word));
        row.hex(wordHasValue(protocol, word), word.value, 2);
        break;
    }
}

/// A row of the table: one text per field.
struct TableRow {
    QStringList cells;
    void hex(bool shown, unsigned value, int digits) { cells << (shown ? hexText(value, digits) : QString()); }
    void character(bool shown, uint16_t value) { cells << (shown ? characterText(value) : QString()); }
    void text(const QString& text) { cells << text; }
};

/// A line of the CSV: each field after a comma.
struct CsvLine {
    QByteArray& out;

    void hex(bool shown, unsigned value, int digits)
    {
        static constexpr char digitOf[] = "0123456789ABCDEF";
        out += shown ? ",$" : ",";
        if (!shown)
            return;
        char text[8];
        // Fills from the right, four bits a step: 0x141 with 3 digits gives 1, 4, 1. The digits
        // must not exceed the 8 places of text.
        for (int i = digits - 1; i >= 0; --i, value >>= 4)
            text[i] = digitOf[value & 0xF];
        out.append(text, digits);
    }
    void character(bool shown, uint16_t value)
    {
        // Printable ASCII other than the two that need quotes goes as it is.
        if (shown && value > 0x20 && value < 0x7F && value != ',' && value != '"') {
            out += ',';
            out += char(value);
        } else {
            // Takes the rest: a comma or quote needs enclosing, and a Latin-1 character above 0x7F
            // takes two bytes in UTF-8.
            text(shown ? characterText(value) : QString());
        }
    }
    void text(const QString& text)
    {
        out += ',';
        out += csvField(text).toUtf8();
    }
};

/// The time of `sample` from the trigger in seconds to the picosecond, with
/// a dot and without trailing zeros, into `text`; its length (0 without a
/// sample period).
int secondsDigits(int sample, const DecodeCapture& capture, char (&text)[48])
{
    if (!(capture.samplePeriodNs > 0))
        return 0;
    const double seconds = (sample - capture.triggerIndex) * capture.samplePeriodNs * 1e-9;
    // to_chars writes a dot whatever the locale and adds no terminator, hence the length taken
    // from its end pointer.
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 12);
    if (written.ec != std::errc())
        return 0;
    int length = static_cast<int>(written.ptr - text);
    // The fixed form with twelve decimals has a point, where the loop ends at the latest:
    // 10.000000000000 becomes "10." and then "10".
    while (text[length - 1] == '0')
        --length;
    if (text[length - 1] == '.')
        --length;
    // A tiny negative time rounds to -0.000000000000, which is cut to "-0"; the sign is dropped so
    // that it reads 0.
    if (length == 2 && text[0] == '-' && text[1] == '0')
        return text[0] = '0', 1;
    return length;
}

}  // namespace

QString secondsText(int sample, const DecodeCapture& capture)
{
    char text[48];
    return QString::fromLatin1(text, secondsDigits(sample, capture, text));
}

QStringList decodeTableHeader(DecodeProtocol protocol)
{
    QStringList header{QStringLiteral("Sample"), QStringLiteral("Zeit")};
    switch (protocol) {
    case DecodeProtocol::Spi:
        header << QStringLiteral("MOSI") << QStringLiteral("MISO");
        break;
    case DecodeProtocol::Uart:
        header << QStringLiteral("Wert") << QStringLiteral("Zeichen");
        break;
    case DecodeProtocol::I2c:
        header << QStringLiteral("Ereignis") << QStringLiteral("Wert");
        break;
    }
    return header << QStringLiteral("Fehler");
}

bool wordHasValue(DecodeProtocol protocol, const DecodedWord& word)
{
    // Holds for each protocol, so an I²C address or data byte that was cut short has no value
    // either.
    if (word.errors.testFlag(WordError::Incomplete))
        return false;
    return protocol != DecodeProtocol::I2c || word.event == I2cEvent::Address || word.event == I2cEvent::Data;
}

QStringList decodeTableRow(DecodeProtocol protocol, const DecodedWord& word, const DecodeCapture& capture,
                           const QLocale& locale)
{
    TableRow row{{QString::number(word.first), timeText(word.first, capture, locale)}};
    addValueFields(row, protocol, word);
    return row.cells << wordErrorText(word.errors);
}

QStringList decodeCsvHeader(DecodeProtocol protocol)
{
    QStringList header = decodeTableHeader(protocol);
    header[1] = QStringLiteral("Zeit_s");
    return header;
}

QByteArray decodeCsv(DecodeProtocol protocol, std::span<const DecodedWord> words, const DecodeCapture& capture)
{
    // Joined without csvField, since no heading contains a comma, quote or line break.
    QByteArray out = decodeCsvHeader(protocol).join(u',').toUtf8() + '\n';
    // An estimate of 40 bytes a row to save reallocations; longer rows still fit, as the array
    // grows.
    out.reserve(out.size() + static_cast<qsizetype>(words.size()) * 40);
    CsvLine line{out};
    for (const DecodedWord& word : words) {
        char number[48];
        out.append(number, std::to_chars(number, number + sizeof number, word.first).ptr - number);
        out += ',';
        // The buffer is free again, its sample number already being copied to out. Without a
        // sample period the length is 0 and the field stays empty.
        out.append(number, secondsDigits(word.first, capture, number));
        addValueFields(line, protocol, word);
        out += ',';
        if (word.errors)
            out += csvField(wordErrorText(word.errors)).toUtf8();
        out += '\n';
    }
    return out;
}

QString csvText(const QStringList& header, const QList<QStringList>& rows)
{
    QString csv;
    // Takes finished texts, unlike decodeCsv, so headings and cells alike go through csvField.
    const auto addLine = [&csv](const QStringList& fields) {
        for (int i = 0; i < fields.size(); ++i)
            csv += (i > 0 ? QStringLiteral(",") : QString()) + csvField(fields[i]);
        csv += QLatin1Char('\n');
    };
    addLine(header);
    for (const QStringList& row : rows)
        addLine(row);
    return csv;
}

void DecodeTableModel::setWords(DecodeProtocol protocol, const std::vector<DecodedWord>& words,
                                const DecodeCapture& capture, const QLocale& locale)
{
    // Rows, words and header are out of step from here until endResetModel, so the changes must
    // stay between the two calls.
    beginResetModel();
    m_header = decodeTableHeader(protocol);
    m_rows.clear();
    m_firstSamples.clear();
    for (const DecodedWord& word : words) {
        m_rows << decodeTableRow(protocol, word, capture, locale);
        // Same index as the row, so m_rows, m_firstSamples and m_words stay parallel.
        m_firstSamples << word.first;
    }
    m_protocol = protocol;
    m_words = words;
    // The samples are left empty: only the period and trigger are kept, so the timing does not
    // depend on the capture's sample memory.
    m_timing = {{}, capture.samplePeriodNs, capture.triggerIndex};
    endResetModel();
}

// Drops the words but keeps header, protocol and timing, so the columns remain.
void DecodeTableModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_firstSamples.clear();
    m_words.clear();
    endResetModel();
}

int DecodeTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: cells have no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int DecodeTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_header.size());
}

QVariant DecodeTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return m_rows.at(index.row()).at(index.column());
}

QVariant DecodeTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headings, other roles and sections out of range are left to the base class.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= m_header.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_header.at(section);
}
