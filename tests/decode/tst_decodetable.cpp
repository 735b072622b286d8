/*
 * Checks how decoded words become text, once for people and once for other programs. Table rows
 * use a locale and pick ns, µs or s to suit the time, while CSV lines give plain seconds with a
 * dot. Times count from the trigger sample: (first - trigger) * sample period, so words before the
 * trigger have negative times. The words are built by hand instead of being decoded, which keeps
 * these tests independent of the decoders. The last test puts the same rows through the table
 * model and also clears it.
 */
#include "decode/DecodeTable.h"

#include <QTest>

// Both types appear as columns of test data and so have to be known to QVariant.
Q_DECLARE_METATYPE(DecodeProtocol)
Q_DECLARE_METATYPE(DecodedWord)

namespace {

// A fixed locale keeps the expected decimal commas the same on every machine, whatever its system
// language.
const QLocale german(QLocale::German, QLocale::Germany);

/// A word of eight bits from `first` to `first` + 60.
DecodedWord word(int first, uint16_t value, WordErrors errors = {}, uint16_t misoValue = 0)
{
    DecodedWord w;
    w.first = first;
    w.last = first + 60;
    w.value = value;
    w.misoValue = misoValue;
    // A word cut short gets 3 bits in place of 8. Its value stays set, so the tests can show that
    // it is not printed.
    w.bits = errors.testFlag(WordError::Incomplete) ? 3 : 8;
    w.errors = errors;
    return w;
}

// Address and data events use read to choose between "lesen" and "schreiben". Events without a
// byte leave the value at 0, which must not turn up as "$00".
DecodedWord i2cWord(int first, I2cEvent event, uint16_t value = 0, bool read = false)
{
    DecodedWord w = word(first, value);
    w.event = event;
    w.read = read;
    return w;
}

}  // namespace

/// The decoded words as rows of text and as CSV.
class TestDecodeTable : public QObject {
    Q_OBJECT
private slots:
    void headerOfEachProtocol_data();
    void headerOfEachProtocol();
    void rowOfAWord_data();
    void rowOfAWord();
    void csvRowHoldsSecondsForOtherPrograms_data();
    void csvRowHoldsSecondsForOtherPrograms();
    void csvQuotesWhatHoldsASeparator();
    void csvLineOfEachKindOfWord_data();
    void csvLineOfEachKindOfWord();
    void modelHoldsTheRowsAndTheirSamples();
};

// The five columns are the same in number for each protocol; just the third and fourth change
// their meaning.
void TestDecodeTable::headerOfEachProtocol_data()
{
    QTest::addColumn<DecodeProtocol>("protocol");
    QTest::addColumn<QStringList>("header");
    QTest::newRow("SPI") << DecodeProtocol::Spi << QStringList{"Sample", "Zeit", "MOSI", "MISO", "Fehler"};
    QTest::newRow("UART") << DecodeProtocol::Uart << QStringList{"Sample", "Zeit", "Wert", "Zeichen", "Fehler"};
    QTest::newRow("I²C") << DecodeProtocol::I2c << QStringList{"Sample", "Zeit", "Ereignis", "Wert", "Fehler"};
}

void TestDecodeTable::headerOfEachProtocol()
{
    QFETCH(DecodeProtocol, protocol);
    QFETCH(QStringList, header);
    QCOMPARE(decodeTableHeader(protocol), header);
}

void TestDecodeTable::rowOfAWord_data()
{
    QTest::addColumn<DecodeProtocol>("protocol");
    QTest::addColumn<DecodedWord>("word");
    QTest::addColumn<double>("periodNs");
    QTest::addColumn<QStringList>("row");

    // The trigger is sample 1000 in every row.
    QTest::newRow("SPI after the trigger, 40 samples of 12,5 ns")
        << DecodeProtocol::Spi << word(1040, 0xA5, {}, 0x5A) << 12.5
        << QStringList{"1040", "500,000 ns", "$A5", "$5A", ""};
    QTest::newRow("SPI cut short: no values") << DecodeProtocol::Spi << word(1040, 0x05, WordError::Incomplete) << 12.5
                                              << QStringList{"1040", "500,000 ns", "", "", "unvollständig"};
    // (0 - 1000) * 20 ns is -20000 ns, shown as -20,000 µs. The comma is the German decimal sign,
    // so this is twenty microseconds and not twenty thousand.
    QTest::newRow("UART before the trigger: a negative time in µs")
        << DecodeProtocol::Uart << word(0, 'Q') << 20.0 << QStringList{"0", "-20,000 µs", "$51", "Q", ""};
    // (1080 - 1000) * 12.5 ns is exactly 1000 ns and keeps the smaller unit. The change to µs
    // comes above that value: 2000 ns is already shown as 2,000 µs in a later row.
    QTest::newRow("UART exactly 1000 ns stays in ns")
        << DecodeProtocol::Uart << word(1080, 'u') << 12.5 << QStringList{"1080", "1000,000 ns", "$75", "u", ""};
    QTest::newRow("UART at the trigger") << DecodeProtocol::Uart << word(1000, ' ') << 20.0
                                         << QStringList{"1000", "0,000 ns", "$20", " ", ""};
    // 0x0D is a carriage return, which would break the row on screen, so the character column
    // stays empty and the value still shows it.
    QTest::newRow("UART control character: no character shown")
        << DecodeProtocol::Uart << word(1002, 0x0D) << 1000.0 << QStringList{"1002", "2,000 µs", "$0D", "", ""};
    // word() sets 8 bits, so the length is corrected by hand. 0x1A5 is larger than a byte and has
    // no character to show.
    DecodedWord nineBits = word(1003, 0x1A5);
    nineBits.bits = 9;
    QTest::newRow("UART nine bits: three digits")
        << DecodeProtocol::Uart << nineBits << 1000.0 << QStringList{"1003", "3,000 µs", "$1A5", "", ""};
    // (3000 - 1000) * 1250000 ns is 2.5 s. Two errors share one column, joined by a comma and a
    // blank, and the value and character are still shown, unlike with a word cut short.
    QTest::newRow("UART framing and parity errors")
        << DecodeProtocol::Uart << word(3000, 'x', WordError::Framing | WordError::Parity) << 1'250'000.0
        << QStringList{"3000", "2,500 s", "$78", "x", "Rahmenfehler, Paritätsfehler"};
    // A period of 0 means the time is not known. The column is then empty instead of claiming 0
    // ns, and the sample number still places the word.
    QTest::newRow("without a sample time no time is shown")
        << DecodeProtocol::Uart << word(1040, 'Q') << 0.0 << QStringList{"1040", "", "$51", "Q", ""};
    QTest::newRow("I²C start") << DecodeProtocol::I2c << i2cWord(1000, I2cEvent::Start) << 20.0
                               << QStringList{"1000", "0,000 ns", "Start", "", ""};
    QTest::newRow("I²C repeated start") << DecodeProtocol::I2c << i2cWord(1000, I2cEvent::RepeatedStart) << 20.0
                                        << QStringList{"1000", "0,000 ns", "Wiederholter Start", "", ""};
    QTest::newRow("I²C address to read from") << DecodeProtocol::I2c << i2cWord(1001, I2cEvent::Address, 0x50, true)
                                              << 20.0 << QStringList{"1001", "20,000 ns", "Adresse lesen", "$50", ""};
    QTest::newRow("I²C address to write to") << DecodeProtocol::I2c << i2cWord(1001, I2cEvent::Address, 0x23) << 20.0
                                             << QStringList{"1001", "20,000 ns", "Adresse schreiben", "$23", ""};
    QTest::newRow("I²C data read") << DecodeProtocol::I2c << i2cWord(1001, I2cEvent::Data, 0x42, true) << 20.0
                                   << QStringList{"1001", "20,000 ns", "Daten lesen", "$42", ""};
    QTest::newRow("I²C data written") << DecodeProtocol::I2c << i2cWord(1001, I2cEvent::Data, 0xA5) << 20.0
                                      << QStringList{"1001", "20,000 ns", "Daten schreiben", "$A5", ""};
    QTest::newRow("I²C ACK") << DecodeProtocol::I2c << i2cWord(1001, I2cEvent::Ack) << 20.0
                             << QStringList{"1001", "20,000 ns", "ACK", "", ""};
    QTest::newRow("I²C NACK") << DecodeProtocol::I2c << i2cWord(1001, I2cEvent::Nack) << 20.0
                              << QStringList{"1001", "20,000 ns", "NACK", "", ""};
    QTest::newRow("I²C stop") << DecodeProtocol::I2c << i2cWord(1001, I2cEvent::Stop) << 20.0
                              << QStringList{"1001", "20,000 ns", "Stopp", "", ""};
    // i2cWord() takes no errors, so the flag is set afterwards. The row keeps the event and its
    // direction and drops just the value 0x03.
    DecodedWord cutByte = i2cWord(1001, I2cEvent::Data, 0x03);
    cutByte.errors = WordError::Incomplete;
    QTest::newRow("I²C byte cut short: no value")
        << DecodeProtocol::I2c << cutByte << 20.0
        << QStringList{"1001", "20,000 ns", "Daten schreiben", "", "unvollständig"};
}

void TestDecodeTable::rowOfAWord()
{
    QFETCH(DecodeProtocol, protocol);
    QFETCH(DecodedWord, word);
    QFETCH(double, periodNs);
    QFETCH(QStringList, row);

    // The sample list is empty because a row is built from the word alone; what counts here is the
    // period and the trigger at sample 1000.
    const DecodeCapture capture{{}, periodNs, 1000};
    QCOMPARE(decodeTableRow(protocol, word, capture, german), row);
}

// The seconds are written without an exponent and without trailing zeros, so that a spreadsheet or
// script can read them as they are.
void TestDecodeTable::csvRowHoldsSecondsForOtherPrograms_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<double>("periodNs");
    QTest::addColumn<QString>("seconds");
    // The trigger is sample 1000 in every row.
    QTest::newRow("after the trigger, 12,5 ns") << 1080 << 12.5 << "0.000001";
    // -20000 ns is -0.00002 s. Qt's default number format would write -2e-05 here.
    QTest::newRow("before the trigger: a minus") << 0 << 20.0 << "-0.00002";
    // One sample is 12.5 ns, or 0.0000000125 s, which takes ten decimals. Rounding to whole
    // nanoseconds would lose the half.
    QTest::newRow("one sample of 12,5 ns: to the picosecond") << 1001 << 12.5 << "0.0000000125";
    QTest::newRow("on the trigger") << 1000 << 50.0 << "0";
    QTest::newRow("seconds above one") << 3500 << 1e6 << "2.5";
    QTest::newRow("no sample period: empty") << 1040 << 0.0 << "";
}

void TestDecodeTable::csvRowHoldsSecondsForOtherPrograms()
{
    QFETCH(int, first);
    QFETCH(double, periodNs);
    QFETCH(QString, seconds);
    const DecodeCapture capture{{}, periodNs, 1000};
    const std::vector<DecodedWord> words{word(first, 'Q')};
    // The last comma belongs to the empty error column: a line has five fields even when the word
    // has no error.
    QCOMPARE(decodeCsv(DecodeProtocol::Uart, words, capture), "Sample,Zeit_s,Wert,Zeichen,Fehler\n"
                                                                  + QString::number(first).toUtf8() + ','
                                                                  + seconds.toUtf8() + ",$51,Q,\n");
    // The CSV's time column is called Zeit_s because its unit is fixed, while the table's "Zeit"
    // carries the unit in each cell.
    QCOMPARE(decodeCsvHeader(DecodeProtocol::Uart), (QStringList{"Sample", "Zeit_s", "Wert", "Zeichen", "Fehler"}));
}

// csvText() takes finished cells, so German times with their comma reach it and need quotes. A
// cell that is a single quote mark becomes four: one doubled, inside a pair.
void TestDecodeTable::csvQuotesWhatHoldsASeparator()
{
    const QList<QStringList> rows{{"0", "-20,000 µs", "$22", "\"", ""}, {"96", "-18,080 µs", "$2C", ",", ""}};
    QCOMPARE(csvText(decodeTableHeader(DecodeProtocol::Uart), rows), QStringLiteral("Sample,Zeit,Wert,Zeichen,Fehler\n"
                                                                                    "0,\"-20,000 µs\",$22,\"\"\"\",\n"
                                                                                    "96,\"-18,080 µs\",$2C,\",\",\n"));
}

void TestDecodeTable::csvLineOfEachKindOfWord_data()
{
    QTest::addColumn<DecodeProtocol>("protocol");
    QTest::addColumn<DecodedWord>("word");
    QTest::addColumn<QByteArray>("line");
    // The trigger is sample 10, a sample 1 µs.
    QTest::newRow("SPI, both lines") << (DecodeProtocol::Spi) << word(14, 0xA5, {}, 0x3C)
                                     << QByteArray("14,0.000004,$A5,$3C,");
    QTest::newRow("SPI, cut short") << (DecodeProtocol::Spi) << word(12, 0xA5, WordError::Incomplete)
                                    << QByteArray("12,0.000002,,,unvollständig");
    // Sample 9 is one sample before the trigger at 10, hence -0.000001. The character is the
    // separator itself and must be quoted to keep the line at five fields.
    QTest::newRow("UART, a comma in quotes")
        << (DecodeProtocol::Uart) << word(9, ',') << QByteArray("9,-0.000001,$2C,\",\",");
    QTest::newRow("UART, a quote doubled")
        << (DecodeProtocol::Uart) << word(10, '"') << QByteArray("10,0,$22,\"\"\"\",");
    // The byte 0xE4 is taken as Latin-1 "ä" and leaves as the two UTF-8 bytes of that letter, so
    // the file has one encoding throughout.
    QTest::newRow("UART, Latin-1 in UTF-8")
        << (DecodeProtocol::Uart) << word(11, 0xE4) << QByteArray("11,0.000001,$E4,ä,");
    QTest::newRow("UART, not printable") << (DecodeProtocol::Uart) << word(11, 0x07) << QByteArray("11,0.000001,$07,,");
    // The comma between the two errors forces quotes around the whole field.
    QTest::newRow("UART, two errors in quotes")
        << (DecodeProtocol::Uart) << word(20, 'A', WordError::Framing | WordError::Parity)
        << QByteArray("20,0.00001,$41,A,\"Rahmenfehler, Paritätsfehler\"");
    // The lambda is called on the spot, because the word needs its bit count changed before it
    // goes into the row.
    QTest::newRow("UART, nine bits") << (DecodeProtocol::Uart) << [] {
        DecodedWord w = word(10, 0x1FF);
        w.bits = 9;
        return w;
    }() << QByteArray("10,0,$1FF,,");
    QTest::newRow("I2C, an address read") << (DecodeProtocol::I2c) << i2cWord(30, I2cEvent::Address, 0x50, true)
                                          << QByteArray("30,0.00002,Adresse lesen,$50,");
    QTest::newRow("I2C, a stop has no value")
        << (DecodeProtocol::I2c) << i2cWord(40, I2cEvent::Stop) << QByteArray("40,0.00003,Stopp,,");
}

// Looks at the line on its own, so the rows don't have to repeat the header. Splitting at the line
// ends works because none of the expected fields holds a line break.
void TestDecodeTable::csvLineOfEachKindOfWord()
{
    QFETCH(DecodeProtocol, protocol);
    QFETCH(DecodedWord, word);
    QFETCH(QByteArray, line);
    const DecodeCapture capture{{}, 1000, 10};
    const std::vector<DecodedWord> words{word};
    const QList<QByteArray> lines = decodeCsv(protocol, words, capture).split('\n');
    QCOMPARE(lines.size(), 3);  // the header, the word, and nothing after its line's end
    QCOMPARE(lines[1], line);
    QCOMPARE(lines[2], QByteArray());
}

void TestDecodeTable::modelHoldsTheRowsAndTheirSamples()
{
    DecodeTableModel model;
    const DecodeCapture capture{{}, 1000, 10};
    // The C locale writes a dot in the table's times, which sets this test apart from the German
    // rows above.
    model.setWords(DecodeProtocol::Spi, {word(14, 0xA5, {}, 0x3C), word(82, 0x01, WordError::Incomplete)}, capture,
                   QLocale::c());

    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 5);
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("MOSI"));
    QCOMPARE(model.data(model.index(0, 3)).toString(), QStringLiteral("$3C"));
    // (82 - 10) * 1000 ns is 72000 ns, so even the row cut short has its time, though its value
    // cells are empty.
    QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("72.000 µs"));
    // Gives the sample number of a row as a number, so that a caller needn't read it back from the
    // cell's text.
    QCOMPARE(model.firstSample(1), 82);
    // The CSV holds the time in seconds, whatever the table's locale.
    QCOMPARE(model.csv(), QStringLiteral("Sample,Zeit_s,MOSI,MISO,Fehler\n"
                                         "14,0.000004,$A5,$3C,\n"
                                         "82,0.000072,,,unvollständig\n"));

    // Clearing removes the words but keeps the protocol: the five columns stay and the CSV is
    // still the SPI header line.
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 5);
    QCOMPARE(model.csv(), QStringLiteral("Sample,Zeit_s,MOSI,MISO,Fehler\n"));
}

QTEST_APPLESS_MAIN(TestDecodeTable)
#include "tst_decodetable.moc"
