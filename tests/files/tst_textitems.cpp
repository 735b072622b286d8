/*
 * Checks the Windows-1252 conversion, the item reader, the parser for 16-bit numbers and the item
 * writer against byte strings written out by hand. A `_data` slot fills a table, and QtTest then
 * runs the slot of the same name once per row, which fetches its columns by name. Reader tests put
 * the bytes into a QBuffer and take items until next() returns an empty optional. Two tests use
 * megabytes of input instead, to check that items stay within maxItemLength and that reading comes
 * to an end.
 */
#include "files/TextItemReader.h"
#include "files/TextItemWriter.h"
#include "files/Windows1252.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTest>

namespace {

/// A reader on `bytes` that takes the first `skip` items.
struct ReaderOn {
    // The reader is bound to the buffer before the buffer has data or is open, so this relies on
    // the reader's constructor not reading yet.
    explicit ReaderOn(const QByteArray& bytes, int skip = 0)
        : reader(buffer)
    {
        // QBuffer ignores setData() while it is open, so the data has to come first.
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        for (int i = 0; i < skip; ++i)
            reader.next();
    }

    // Reads to the end, so a second call finds nothing left. The loop tests the optional and not
    // the string: an empty item is a valid item and must not end it.
    QStringList remainingItems()
    {
        QStringList items;
        while (const std::optional<QString> item = reader.next())
            items << *item;
        return items;
    }

    // Declared before `reader`, because members are constructed in this order and destroyed in
    // reverse: the buffer exists for as long as the reader that was given it.
    QBuffer buffer;
    TextItemReader reader;
};

}  // namespace

/// The items of the program's text files: characters, reading rules, writing.
class TestTextItems : public QObject {
    Q_OBJECT
private slots:
    void windows1252_data();
    void windows1252();
    void charactersWithoutByteBecomeQuestionMarks_data();
    void charactersWithoutByteBecomeQuestionMarks();
    void everyByteSurvivesARoundTrip();

    void readerRules_data();
    void readerRules();
    void skipToLine_data();
    void skipToLine();
    void aLineOfMegabytesKeepsItsStartAndMovesOn_data();
    void aLineOfMegabytesKeepsItsStartAndMovesOn();
    void binaryGarbageEndsWithBoundedItems();

    void numberItems_data();
    void numberItems();

    void writer_data();
    void writer();
};

void TestTextItems::windows1252_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII stays as it is") << QStringLiteral("Kanal 7, \"x\"") << QByteArray("Kanal 7, \"x\"");
    QTest::newRow("umlauts and sharp s take one byte each")
        << QStringLiteral("ÄÖÜäöüß") << QByteArray("\xC4\xD6\xDC\xE4\xF6\xFC\xDF");
    QTest::newRow("micro and degree signs are Latin-1") << QStringLiteral("µ°") << QByteArray("\xB5\xB0");
    // In Latin-1 these byte values are control characters, so a plain Latin-1 conversion would
    // pass the rows above and fail here.
    QTest::newRow("0x80 to 0x9F follow the code page")
        << QStringLiteral("€‚„…–—‘’“”•™ŠšŽžŒœŸ")
        << QByteArray("\x80\x82\x84\x85\x96\x97\x91\x92\x93\x94\x95\x99\x8A\x9A\x8E\x9E\x8C\x9C\x9F");
}

// Both directions are compared, so a row belongs here only if its text survives encoding. Lossy
// characters have their own table, which checks encode() alone.
void TestTextItems::windows1252()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(windows1252::encode(text), bytes);
    QCOMPARE(windows1252::decode(bytes), text);
}

void TestTextItems::charactersWithoutByteBecomeQuestionMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("a Greek letter") << QStringLiteral("Ω=1") << QByteArray("?=1");
    QTest::newRow("a character beyond 16 bits gives one ?") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
    QTest::newRow("a lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
    // Byte 0x80 decodes to the euro sign. Passing U+0080 through as 0x80 would silently turn it
    // into another character.
    QTest::newRow("a control character whose byte the euro sign took") << QString(QChar(0x80)) << QByteArray("?");
}

void TestTextItems::charactersWithoutByteBecomeQuestionMarks()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(windows1252::encode(text), bytes);
}

// Covers the bytes to which Windows-1252 assigns no character too, such as 0x81: decode() has to
// give them characters that encode() maps back to the same byte.
void TestTextItems::everyByteSurvivesARoundTrip()
{
    QByteArray all;
    // The counter is an int because a char could not reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    QCOMPARE(windows1252::encode(windows1252::decode(all)), all);
}

void TestTextItems::readerRules_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("one item per line, CR LF")
        << QByteArray("\"Profil\"\r\n0\r\n-3\r\n") << QStringList{"Profil", "0", "-3"};
    QTest::newRow("blanks before an item are skipped")
        << QByteArray("  \t\"a b\"\r\n   12\r\n") << QStringList{"a b", "12"};
    QTest::newRow("blanks inside quotes are kept") << QByteArray("\"  a \"\r\n") << QStringList{"  a "};
    QTest::newRow("a quoted item may hold commas") << QByteArray("\"Takt, A\"\r\n") << QStringList{"Takt, A"};
    // Quotes count only at the start of an item: `5 "b"` starts with a digit, so its quotes are
    // ordinary characters and stay.
    QTest::newRow("after a closing quote a comma starts the next item")
        << QByteArray("\"a\",5 \"b\"\r\n6\r\n") << QStringList{"a", "5 \"b\"", "6"};
    QTest::newRow("between a closing quote and a comma nothing is kept")
        << QByteArray("\"a\" x , \"b\" y\r\n7\r\n") << QStringList{"a", "b", "7"};
    QTest::newRow("an unquoted item ends at a comma, the next one follows on its line")
        << QByteArray("1,2, 3\r\n4\r\n") << QStringList{"1", "2", "3", "4"};
    // A comma promises another item even when no byte follows, whereas a line end as the last byte
    // adds none: "1," has two items, "1\r\n" has one.
    QTest::newRow("a comma at the end of the file announces an empty item") << QByteArray("1,") << QStringList{"1", ""};
    QTest::newRow("an empty line is an empty item") << QByteArray("1\r\n\r\n2\r\n") << QStringList{"1", "", "2"};
    QTest::newRow("a lone LF ends a line") << QByteArray("1\n\"x\"\n2\n") << QStringList{"1", "x", "2"};
    QTest::newRow("a lone CR ends a line") << QByteArray("1\r\"x\"\r2\r") << QStringList{"1", "x", "2"};
    QTest::newRow("the last line needs no line end") << QByteArray("\"a\"\r\n7") << QStringList{"a", "7"};
    QTest::newRow("an unclosed quote ends at the line end") << QByteArray("\"abc\r\n5\r\n") << QStringList{"abc", "5"};
    // The length 10 is given because the constructor would otherwise stop at the first NUL.
    QTest::newRow("NUL bytes are characters")
        << QByteArray("\"a\0b\"\r\n\0\r\n", 10)
        << QStringList{QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QString(QChar(0))};
    QTest::newRow("Windows-1252 bytes are decoded") << QByteArray("\"\xC4\x80\"\r\n") << QStringList{"Ä€"};
    QTest::newRow("an empty file has no item") << QByteArray() << QStringList{};
}

void TestTextItems::readerRules()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, items);
    QCOMPARE(ReaderOn(bytes).remainingItems(), items);
}

void TestTextItems::skipToLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("itemsTaken");
    QTest::addColumn<int>("line");
    QTest::addColumn<QStringList>("itemsAfter");

    QTest::newRow("an early stop moves on to the line")
        << QByteArray("a\r\n\"b\"\r\nc\r\nd\r\n") << 1 << 3 << QStringList{"d"};
    QTest::newRow("a reader at the line stays") << QByteArray("a\r\nb\r\nc\r\n") << 2 << 2 << QStringList{"c"};
    QTest::newRow("a reader beyond the line stays") << QByteArray("a\r\nb\r\nc\r\nd\r\n") << 3 << 1 << QStringList{"d"};
    QTest::newRow("items after a comma on a skipped line are dropped")
        << QByteArray("1,2,3\r\n4\r\n") << 1 << 1 << QStringList{"4"};
    // The comma after "b" would announce an empty item, but skipping past the end drops that one
    // as well.
    QTest::newRow("a file that ends before the line has no further item")
        << QByteArray("a\r\nb,") << 1 << 5 << QStringList{};
}

void TestTextItems::skipToLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, itemsTaken);
    QFETCH(int, line);
    QFETCH(QStringList, itemsAfter);

    ReaderOn on(bytes, itemsTaken);
    on.reader.skipToLine(line);
    QCOMPARE(on.remainingItems(), itemsAfter);
}

void TestTextItems::aLineOfMegabytesKeepsItsStartAndMovesOn_data()
{
    QTest::addColumn<QByteArray>("firstLine");
    const QByteArray megabytes(8 * 1024 * 1024, 'x');
    QTest::newRow("unquoted") << megabytes;
    QTest::newRow("quoted") << '"' + megabytes + '"';
    QTest::newRow("unclosed quote") << '"' + megabytes;
}

void TestTextItems::aLineOfMegabytesKeepsItsStartAndMovesOn()
{
    QFETCH(QByteArray, firstLine);
    ReaderOn on(firstLine + "\r\n5\r\n");
    const QStringList items = on.remainingItems();
    // Exactly two items: the part of the long line beyond the limit must not come back as further
    // items, with or without quotes.
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0], QString(TextItemReader::maxItemLength, QLatin1Char('x')));
    QCOMPARE(items[1], QStringLiteral("5"));
}

void TestTextItems::binaryGarbageEndsWithBoundedItems()
{
    QByteArray garbage(2 * 1024 * 1024, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(20240611);
    for (char& byte : garbage)
        byte = static_cast<char>(random.bounded(256));

    ReaderOn on(garbage);
    qsizetype items = 0;
    while (const std::optional<QString> item = on.reader.next()) {
        QVERIFY(item->size() <= TextItemReader::maxItemLength);
        // A further item costs at least one byte, a comma or a line end, so n bytes hold at most n
        // + 1 items. A reader that stops advancing fails here instead of looping forever.
        QVERIFY(++items <= garbage.size() + 1);
    }
    QVERIFY(items > 0);
}

// For rows that are no number, the 0 in `value` is a filler: numberItems() compares the value only
// where one is expected.
void TestTextItems::numberItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<int>("value");

    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("lowest 16-bit value") << "-32768" << true << -32768;
    QTest::newRow("highest 16-bit value") << "32767" << true << 32767;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("blanks around") << " 12  " << true << 12;
    QTest::newRow("above 16 bits") << "32768" << false << 0;
    QTest::newRow("below 16 bits") << "-32769" << false << 0;
    QTest::newRow("far beyond 32 bits") << "99999999999999999999999" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("a lone minus") << "-" << false << 0;
    QTest::newRow("a plus sign") << "+3" << false << 0;
    QTest::newRow("a decimal fraction") << "1.5" << false << 0;
    QTest::newRow("digits followed by text") << "12a" << false << 0;
    QTest::newRow("a text") << "Kanal 0" << false << 0;
}

void TestTextItems::numberItems()
{
    QFETCH(QString, item);
    QFETCH(bool, isNumber);
    QFETCH(int, value);

    const std::optional<int16_t> number = toInt16(item);
    QCOMPARE(number.has_value(), isNumber);
    if (isNumber)
        QCOMPARE(*number, value);
}

void TestTextItems::writer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("a text in double quotes, CR LF") << "Kanal 0" << QByteArray("\"Kanal 0\"\r\n");
    QTest::newRow("an empty text") << "" << QByteArray("\"\"\r\n");
    QTest::newRow("commas and blanks are kept") << " a, b " << QByteArray("\" a, b \"\r\n");
    // A quote inside the text would end the item when it is read back, hence the replacement.
    QTest::newRow("a double quote becomes an apostrophe") << "Chip \"CS\"" << QByteArray("\"Chip 'CS'\"\r\n");
    // Replacement goes character by character, so CR LF leaves two blanks and a lone CR or LF one.
    QTest::newRow("line breaks become blanks") << "a\r\nb\rc\nd" << QByteArray("\"a  b c d\"\r\n");
    QTest::newRow("an umlaut takes one byte") << "Grün" << QByteArray("\"Gr\xFCn\"\r\n");
    QTest::newRow("a character without byte becomes ?") << "Ω" << QByteArray("\"?\"\r\n");
}

void TestTextItems::writer()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, line);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TextItemWriter writer(buffer);
    writer.writeText(text);
    // The same two numbers follow the text in each row. They show that writeText() ended its own
    // line and that numbers get a line each, without quotes.
    writer.writeNumber(-32768);
    writer.writeNumber(255);
    QVERIFY(writer.ok());
    QCOMPARE(buffer.data(), line + "-32768\r\n255\r\n");
}

QTEST_APPLESS_MAIN(TestTextItems)
#include "tst_textitems.moc"
