#pragma once

#include "decode/DecodedWord.h"

#include <QAbstractTableModel>
#include <QLocale>
#include <QStringList>

#include <span>
#include <vector>

enum class DecodeProtocol { Spi, Uart, I2c };

/// The column titles of a protocol's table: "Sample", "Zeit", then SPI "MOSI",
/// "MISO"; UART "Wert", "Zeichen"; I²C "Ereignis", "Wert"; last "Fehler".
QStringList decodeTableHeader(DecodeProtocol protocol);

/// Whether `word` has a value to show: not when it was cut short, nor for an
/// I²C event other than an address or data byte.
bool wordHasValue(DecodeProtocol protocol, const DecodedWord& word);

/// One word as a row of texts under decodeTableHeader: its first sample index,
/// its time from the trigger in the readouts' units and format ("-1,250 µs";
/// empty without a sample period), values in hex ("$A5"), the UART character
/// when printable, the I²C event, the error marks. An incomplete word shows no
/// value.
QStringList decodeTableRow(DecodeProtocol protocol, const DecodedWord& word, const DecodeCapture& capture,
                           const QLocale& locale);

/// The time of `sample` from the trigger in seconds, as numbers are written
/// for other programs: a dot, no unit, to the picosecond, trailing zeros
/// dropped ("-0.00000125", "0"); empty without a sample period.
QString secondsText(int sample, const DecodeCapture& capture);

/// The columns of the CSV export: those of the table, the time as "Zeit_s".
QStringList decodeCsvHeader(DecodeProtocol protocol);

/// The words as CSV in UTF-8, the header line (decodeCsvHeader) first, one line
/// per word as decodeTableRow has it, but the time from the trigger in seconds
/// with a dot and no unit ("-0.00000125"; empty without a sample period), so
/// that other programs read it as a number; quoted as csvText quotes. Written
/// straight into bytes: the command line writes millions of words with it.
QByteArray decodeCsv(DecodeProtocol protocol, std::span<const DecodedWord> words, const DecodeCapture& capture);

/// The header and rows as CSV: comma-separated, a field with a comma, a quote
/// or a line break in double quotes, one line per row ending in "\n".
QString csvText(const QStringList& header, const QList<QStringList>& rows);

/// The decoded words of one capture as a table of texts, for a list view and
/// for export; each row remembers where its word begins.
class DecodeTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    /// Shows `words`, decoded from `capture` by the decoder of `protocol`.
    void setWords(DecodeProtocol protocol, const std::vector<DecodedWord>& words, const DecodeCapture& capture,
                  const QLocale& locale);
    /// Empties the table (its columns stay).
    void clear();

    /// Sample index of the first sample of the word in `row`.
    int firstSample(int row) const { return m_firstSamples.at(row); }
    /// The whole table as CSV (decodeCsv).
    QString csv() const { return QString::fromUtf8(decodeCsv(m_protocol, m_words, m_timing)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_header;
    QList<QStringList> m_rows;
    QList<int> m_firstSamples;
    // What the CSV is written from: the words and the capture's timing (no samples).
    DecodeProtocol m_protocol = DecodeProtocol::Spi;
    std::vector<DecodedWord> m_words;
    DecodeCapture m_timing;
};
