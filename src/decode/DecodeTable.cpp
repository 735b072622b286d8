#include "decode/DecodeTable.h"

#include "view/MeasurementFormat.h"

#include <cmath>

namespace {

QString timeText(int sample, const DecodeCapture& capture, const QLocale& locale)
{
    if (!(capture.samplePeriodNs > 0))
        return {};
    const double nanoseconds = (sample - capture.triggerIndex) * capture.samplePeriodNs;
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
    const QChar character = QChar::fromLatin1(static_cast<char>(value));
    return value <= 0xFF && character.isPrint() ? QString(character) : QString();
}

QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

QString secondsText(int sample, const DecodeCapture& capture)
{
    if (!(capture.samplePeriodNs > 0))
        return {};
    const double seconds = (sample - capture.triggerIndex) * capture.samplePeriodNs * 1e-9;
    QString text = QString::number(seconds, 'f', 12);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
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
    if (word.errors.testFlag(WordError::Incomplete))
        return false;
    return protocol != DecodeProtocol::I2c || word.event == I2cEvent::Address || word.event == I2cEvent::Data;
}

QStringList decodeTableRow(DecodeProtocol protocol, const DecodedWord& word, const DecodeCapture& capture,
                           const QLocale& locale)
{
    const bool whole = !word.errors.testFlag(WordError::Incomplete);
    QStringList row{QString::number(word.first), timeText(word.first, capture, locale)};
    switch (protocol) {
    case DecodeProtocol::Spi:
        row << (whole ? hexText(word.value, 2) : QString()) << (whole ? hexText(word.misoValue, 2) : QString());
        break;
    case DecodeProtocol::Uart:
        row << (whole ? hexText(word.value, word.bits > 8 ? 3 : 2) : QString())
            << (whole ? characterText(word.value) : QString());
        break;
    case DecodeProtocol::I2c:
        row << i2cEventText(word) << (wordHasValue(protocol, word) ? hexText(word.value, 2) : QString());
        break;
    }
    return row << wordErrorText(word.errors);
}

QStringList decodeCsvHeader(DecodeProtocol protocol)
{
    QStringList header = decodeTableHeader(protocol);
    header[1] = QStringLiteral("Zeit_s");
    return header;
}

QStringList decodeCsvRow(DecodeProtocol protocol, const DecodedWord& word, const DecodeCapture& capture)
{
    QStringList row = decodeTableRow(protocol, word, capture, QLocale::c());
    row[1] = secondsText(word.first, capture);
    return row;
}

QString csvText(const QStringList& header, const QList<QStringList>& rows)
{
    QString csv;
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
    beginResetModel();
    m_header = decodeTableHeader(protocol);
    m_csvHeader = decodeCsvHeader(protocol);
    m_rows.clear();
    m_csvRows.clear();
    m_firstSamples.clear();
    for (const DecodedWord& word : words) {
        m_rows << decodeTableRow(protocol, word, capture, locale);
        m_csvRows << decodeCsvRow(protocol, word, capture);
        m_firstSamples << word.first;
    }
    endResetModel();
}

void DecodeTableModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_csvRows.clear();
    m_firstSamples.clear();
    endResetModel();
}

int DecodeTableModel::rowCount(const QModelIndex& parent) const
{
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
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= m_header.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_header.at(section);
}
