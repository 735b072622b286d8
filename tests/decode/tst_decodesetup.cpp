/*
 * Checks the text form of decoder settings in both directions: parseDecodeSetup() turns a line
 * such as "uart:rx=3,baud=9600" into a BusOptions value or an error message, and decodeSetupText()
 * turns the value back into text. The tables give accepted texts with their values, refused texts
 * with their exact German messages, and values with their shortest text. A last test generates
 * hundreds of valid set-ups and sends each through both functions, so a change to one side that
 * the other doesn't follow shows up there. The tests share no state and can run in any order.
 */
#include "decode/DecodeSetup.h"

#include <QTest>

// Test data columns carry their values in a QVariant, which needs the type registered as a
// metatype. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(BusOptions)

namespace {

// The default arguments are the values the parser is expected to fill in for keys left out of the
// text, so a row needs to name just what differs. The arguments are handed on by position;
// swapping two int members of UartOptions would still compile and put the numbers in the wrong
// place.
UartOptions uart(int rx, int baud, int bits = 8, UartParity parity = UartParity::None, int stop = 1,
                 bool inverted = false)
{
    return {rx, baud, bits, parity, stop, inverted};
}

// A line that is not wired is -1 here and "-" in the text. The clock has no such state, as the
// refused row "no channel for the clock" shows.
SpiBusOptions spi(int sck, int mosi, int miso, int cs = -1, int mode = 0, bool lsbFirst = false)
{
    return {sck, mosi, miso, cs, mode, lsbFirst};
}

}  // namespace

/// The decoder set-up text of the command line and the rule files, both ways.
class TestDecodeSetup : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds its tests through the private slots and pairs them by name: a slot ending in
    // _data fills the table, then the slot without the suffix runs once per row. Renaming one of a
    // pair breaks the link.
    void readsTheSetUp_data();
    void readsTheSetUp();
    void refusesWithTheWrongKeyOrValue_data();
    void refusesWithTheWrongKeyOrValue();
    void writesTheCanonicalText_data();
    void writesTheCanonicalText();
    void everySetUpReadsBackFromItsText();
};

void TestDecodeSetup::readsTheSetUp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<BusOptions>("options");

    // Bits, parity, stop and inverted are missing from the text and come out as 8, none, 1 and
    // false.
    QTest::newRow("uart, the defaults of the rest") << "uart:rx=3,baud=9600" << BusOptions{uart(3, 9600)};
    QTest::newRow("uart, every key") << "uart:rx=0,baud=115200,bits=7,parity=even,stop=2,inverted"
                                     << BusOptions{uart(0, 115200, 7, UartParity::Even, 2, true)};
    QTest::newRow("uart, odd parity, nine bits")
        << "uart:rx=7,baud=1,bits=9,parity=odd" << BusOptions{uart(7, 1, 9, UartParity::Odd)};
    QTest::newRow("uart, the defaults written out")
        << "uart:rx=3,baud=9600,bits=8,parity=none,stop=1" << BusOptions{uart(3, 9600)};
    // Both numbers lie on an edge of their range: 100000000 and 5 are still accepted, while
    // 100000001 and 4 are refused below.
    QTest::newRow("uart, fastest rate, five bits")
        << "uart:rx=5,baud=100000000,bits=5" << BusOptions{uart(5, 100'000'000, 5)};
    QTest::newRow("keys in any order") << "uart:baud=9600,inverted,rx=2"
                                       << BusOptions{uart(2, 9600, 8, UartParity::None, 1, true)};
    QTest::newRow("blanks around keys and values") << "  uart : rx = 3 ,  baud=9600 " << BusOptions{uart(3, 9600)};
    // Leading zeros don't switch to octal: "009600" is the decimal 9600.
    QTest::newRow("leading zeros") << "uart:rx=03,baud=009600" << BusOptions{uart(3, 9600)};
    QTest::newRow("spi, the protocol list's wiring") << "spi:sck=2,mosi=1,miso=0" << BusOptions{SpiBusOptions{}};
    QTest::newRow("spi, every key") << "spi:sck=7,mosi=6,miso=5,cs=4,mode=3,lsb"
                                    << BusOptions{spi(7, 6, 5, 4, 3, true)};
    // mosi has to be named even when it is not wired, whereas cs could be left out: "cs=-" and no
    // cs at all both give -1.
    QTest::newRow("spi, lines not wired") << "spi:sck=0,mosi=-,miso=1,cs=-" << BusOptions{spi(0, -1, 1)};
    // Two lines at -1 are no conflict; the check for a channel used twice applies to real
    // channels.
    QTest::newRow("spi, both data lines not wired")
        << "spi:sck=3,mosi=-,miso=-,mode=1" << BusOptions{spi(3, -1, -1, -1, 1)};
    QTest::newRow("i2c") << "i2c:scl=1,sda=0" << BusOptions{I2cOptions{1, 0}};
    // The text names sda first, but I2cOptions takes scl first. The keys decide where a number
    // goes, not their order.
    QTest::newRow("i2c, the virtual module's bus") << "i2c:sda=5,scl=4" << BusOptions{I2cOptions{4, 5}};
}

void TestDecodeSetup::readsTheSetUp()
{
    QFETCH(QString, text);
    QFETCH(BusOptions, options);
    const Parsed<BusOptions> parsed = parseDecodeSetup(text);
    // A failed QVERIFY2 leaves the function, so the value is not dereferenced in the next step
    // when the parser refused the text. The parser's own message then explains the failure.
    QVERIFY2(parsed, qPrintable(parsed.error));
    QVERIFY(*parsed.value == options);
}

// The messages are compared whole, so a new key, range or wording in the parser has to be repeated
// here. Rows with more than one problem also fix which problem is reported first.
void TestDecodeSetup::refusesWithTheWrongKeyOrValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    // Shared by two rows, because a text of blanks counts as empty and gets the same message.
    const QString empty = "Leere Decoder-Angabe: erwartet z. B. uart:rx=3,baud=9600.";
    QTest::newRow("nothing") << "" << empty;
    QTest::newRow("blanks only") << "   " << empty;
    QTest::newRow("unknown protocol") << "can:rx=1"
                                      << "Unbekanntes Protokoll »can«: erwartet uart, spi oder i2c.";
    QTest::newRow("protocol in capitals") << "UART:rx=3,baud=9600"
                                          << "Unbekanntes Protokoll »UART«: erwartet uart, spi oder i2c.";
    // Without a colon the whole text is taken as the protocol name, so the message quotes "uart
    // rx=3" and not just "uart".
    QTest::newRow("no colon") << "uart rx=3"
                              << "Unbekanntes Protokoll »uart rx=3«: erwartet uart, spi oder i2c.";
    // A bare protocol name gets past the name check and fails on its keys. Both rx and baud are
    // missing, and rx is the one reported.
    QTest::newRow("protocol alone") << "uart"
                                    << "Es fehlt »rx« (einen Kanal 0 … 7).";
    QTest::newRow("no baud rate") << "uart:rx=3"
                                  << "Es fehlt »baud« (eine Zahl 1 … 100000000).";
    // miso may be "-" but may not be left out, and the message offers both forms.
    QTest::newRow("spi without miso") << "spi:sck=2,mosi=1"
                                      << "Es fehlt »miso« (einen Kanal 0 … 7 oder - (keiner)).";
    QTest::newRow("i2c without sda") << "i2c:scl=1"
                                     << "Es fehlt »sda« (einen Kanal 0 … 7).";
    QTest::newRow("channel 8") << "uart:rx=8,baud=9600"
                               << "Ungültiger Wert »8« für »rx«: erwartet einen Kanal 0 … 7.";
    QTest::newRow("negative channel") << "uart:rx=-1,baud=9600"
                                      << "Ungültiger Wert »-1« für »rx«: erwartet einen Kanal 0 … 7.";
    // "-" is accepted for mosi, miso and cs, but the clock must have a channel.
    QTest::newRow("no channel for the clock") << "spi:sck=-,mosi=1,miso=0"
                                              << "Ungültiger Wert »-« für »sck«: erwartet einen Kanal 0 … 7.";
    QTest::newRow("channel as a word") << "i2c:scl=one,sda=0"
                                       << "Ungültiger Wert »one« für »scl«: erwartet einen Kanal 0 … 7.";
    // "rx=" has a value that happens to be empty and is reported as an invalid value. "rx" without
    // the equals sign, further down, gets a different message.
    QTest::newRow("empty value") << "uart:rx=,baud=9600"
                                 << "Ungültiger Wert »« für »rx«: erwartet einen Kanal 0 … 7.";
    QTest::newRow("baud 0") << "uart:rx=3,baud=0"
                            << "Ungültiger Wert »0« für »baud«: erwartet eine Zahl 1 … 100000000.";
    QTest::newRow("baud too high") << "uart:rx=3,baud=100000001"
                                   << "Ungültiger Wert »100000001« für »baud«: erwartet eine Zahl 1 … 100000000.";
    // 9999999999 is beyond a 32-bit int, whose largest value is 2147483647. It has to be refused
    // with the number as typed, not wrapped into some accepted rate.
    QTest::newRow("baud with ten digits")
        << "uart:rx=3,baud=9999999999"
        << "Ungültiger Wert »9999999999« für »baud«: erwartet eine Zahl 1 … 100000000.";
    // The number itself would be in range; the sign alone makes it invalid.
    QTest::newRow("baud with a sign") << "uart:rx=3,baud=+9600"
                                      << "Ungültiger Wert »+9600« für »baud«: erwartet eine Zahl 1 … 100000000.";
    QTest::newRow("baud with a unit") << "uart:rx=3,baud=9k6"
                                      << "Ungültiger Wert »9k6« für »baud«: erwartet eine Zahl 1 … 100000000.";
    QTest::newRow("four data bits") << "uart:rx=3,baud=9600,bits=4"
                                    << "Ungültiger Wert »4« für »bits«: erwartet eine Zahl 5 … 9.";
    QTest::newRow("ten data bits") << "uart:rx=3,baud=9600,bits=10"
                                   << "Ungültiger Wert »10« für »bits«: erwartet eine Zahl 5 … 9.";
    QTest::newRow("mark parity") << "uart:rx=3,baud=9600,parity=mark"
                                 << "Ungültiger Wert »mark« für »parity«: erwartet none, even oder odd.";
    QTest::newRow("three stop bits") << "uart:rx=3,baud=9600,stop=3"
                                     << "Ungültiger Wert »3« für »stop«: erwartet eine Zahl 1 … 2.";
    QTest::newRow("mode 4") << "spi:sck=2,mosi=1,miso=0,mode=4"
                            << "Ungültiger Wert »4« für »mode«: erwartet eine Zahl 0 … 3.";
    QTest::newRow("cs on channel 9") << "spi:sck=2,mosi=1,miso=0,cs=9"
                                     << "Ungültiger Wert »9« für »cs«: erwartet einen Kanal 0 … 7 oder - (keiner).";
    // inverted and lsb are switched on by being present. Even "=1" is refused, so nobody can
    // expect "=0" to switch them off.
    QTest::newRow("flag with a value") << "uart:rx=3,baud=9600,inverted=1"
                                       << "»inverted« steht ohne Wert (nicht »inverted=1«).";
    QTest::newRow("key without value") << "uart:rx,baud=9600"
                                       << "»rx« braucht einen Wert: einen Kanal 0 … 7.";
    // A second rx is an error and does not override the first, even though both channels are
    // valid.
    QTest::newRow("key twice") << "uart:rx=3,rx=4,baud=9600"
                               << "»rx« ist doppelt angegeben.";
    QTest::newRow("flag twice") << "spi:sck=2,mosi=1,miso=0,lsb,lsb"
                                << "»lsb« ist doppelt angegeben.";
    const QString emptyItem = "Leerer Eintrag: zwei Kommas hintereinander oder ein Komma am Ende.";
    QTest::newRow("two commas") << "uart:rx=3,,baud=9600" << emptyItem;
    QTest::newRow("comma at the end") << "uart:rx=3,baud=9600," << emptyItem;
    // cs is a known key, but of spi: each protocol has its own list, and the message prints that
    // list in a fixed order.
    QTest::newRow("key of another protocol")
        << "uart:rx=3,baud=9600,cs=1"
        << "Unbekannter Schlüssel »cs« bei uart: erlaubt sind rx, baud, bits, parity, stop, inverted.";
    QTest::newRow("key in capitals")
        << "spi:SCK=2,mosi=1,miso=0"
        << "Unbekannter Schlüssel »SCK« bei spi: erlaubt sind sck, mosi, miso, cs, mode, lsb.";
    QTest::newRow("sigrok's name") << "i2c:scl=1,sda=0,address_format=shifted"
                                   << "Unbekannter Schlüssel »address_format« bei i2c: erlaubt sind scl, sda.";
    // The message names the two lines in the order of the key list, sck before mosi, and the
    // channel they share.
    QTest::newRow("two spi lines on one channel") << "spi:sck=2,mosi=2,miso=0"
                                                  << "Kanal 2 ist doppelt belegt: »sck« und »mosi«.";
    QTest::newRow("cs on the clock") << "spi:sck=2,mosi=1,miso=0,cs=2"
                                     << "Kanal 2 ist doppelt belegt: »sck« und »cs«.";
    QTest::newRow("i2c lines on one channel") << "i2c:scl=6,sda=6"
                                              << "Kanal 6 ist doppelt belegt: »scl« und »sda«.";
}

void TestDecodeSetup::refusesWithTheWrongKeyOrValue()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    const Parsed<BusOptions> parsed = parseDecodeSetup(text);
    // A refusal must make the result false as well as fill the error text, since callers can test
    // either.
    QVERIFY(!parsed);
    QCOMPARE(parsed.error, message);
}

// Canonical text holds the required keys even at their default values, then the optional ones that
// differ from the default, in a fixed order. In the second row bits is 8 and is left out, while
// parity=odd and stop=2 are written.
void TestDecodeSetup::writesTheCanonicalText_data()
{
    QTest::addColumn<BusOptions>("options");
    QTest::addColumn<QString>("text");

    QTest::newRow("uart defaults") << BusOptions{UartOptions{}} << "uart:rx=3,baud=9600";
    QTest::newRow("uart, what differs") << BusOptions{uart(1, 57600, 8, UartParity::Odd, 2)}
                                        << "uart:rx=1,baud=57600,parity=odd,stop=2";
    QTest::newRow("uart, every key") << BusOptions{uart(0, 300, 7, UartParity::Even, 2, true)}
                                     << "uart:rx=0,baud=300,bits=7,parity=even,stop=2,inverted";
    QTest::newRow("spi defaults") << BusOptions{SpiBusOptions{}} << "spi:sck=2,mosi=1,miso=0";
    // Both mosi and cs are -1 here. mosi is required and appears as "-", cs is optional and
    // disappears.
    QTest::newRow("spi, lines not wired") << BusOptions{spi(4, -1, 3)} << "spi:sck=4,mosi=-,miso=3";
    QTest::newRow("spi, every key") << BusOptions{spi(0, 1, 2, 3, 2, true)}
                                    << "spi:sck=0,mosi=1,miso=2,cs=3,mode=2,lsb";
    QTest::newRow("i2c defaults") << BusOptions{I2cOptions{}} << "i2c:scl=4,sda=5";
}

void TestDecodeSetup::writesTheCanonicalText()
{
    QFETCH(BusOptions, options);
    QFETCH(QString, text);
    QCOMPARE(decodeSetupText(options), text);
}

// Builds 640 set-ups: 240 for UART, 344 for SPI and 56 for I²C. They are checked in one loop
// without a data table, so the first failure ends the test.
void TestDecodeSetup::everySetUpReadsBackFromItsText()
{
    std::vector<BusOptions> setUps;
    for (int rx = 0; rx < 8; ++rx) {
        for (int bits = 5; bits <= 9; ++bits) {
            for (int parity = 0; parity < 3; ++parity) {
                for (int stop = 1; stop <= 2; ++stop) {
                    // The baud rate runs from 1 for rx 0 to 86416 for rx 7, inside the accepted
                    // range. inverted follows from bits + stop: 5 + 1 is even and gives false, 5 +
                    // 2 is odd and gives true.
                    setUps.push_back(uart(rx, rx * 12345 + 1, bits, UartParity(parity), stop, (bits + stop) % 2));
                }
            }
        }
    }
    for (int sck = 0; sck < 8; ++sck) {
        for (int mosi = -1; mosi < 8; ++mosi) {
            for (int cs = -1; cs < 8; ++cs) {
                // miso sits three channels above the clock and wraps around, for example sck 6
                // gives miso 1, so the two never meet.
                const int miso = (sck + 3) % 8;
                // Channel clashes are skipped because the parser refuses them. The test cs >= 0
                // keeps the case where mosi and cs are both -1, which is valid.
                if (mosi == sck || mosi == miso || cs == sck || cs == miso || (cs >= 0 && cs == mosi))
                    continue;
                // The + 1 makes up for cs = -1, so the mode stays within 0 to 3: sck 0 with cs -1
                // gives mode 0. In C++ -1 % 2 is -1, so lsb is off when mosi is not wired.
                setUps.push_back(spi(sck, mosi, miso, cs, (sck + cs + 1) % 4, mosi % 2 == 0));
            }
        }
    }
    for (int scl = 0; scl < 8; ++scl) {
        for (int sda = 0; sda < 8; ++sda) {
            if (scl != sda)
                setUps.push_back(I2cOptions{scl, sda});
        }
    }
    for (const BusOptions& options : setUps) {
        const QString text = decodeSetupText(options);
        const Parsed<BusOptions> parsed = parseDecodeSetup(text);
        // There is no row name to identify a generated set-up, so its text goes into the message
        // in front of the parser's error.
        QVERIFY2(parsed, qPrintable(text + QStringLiteral(": ") + parsed.error));
        QVERIFY2(*parsed.value == options, qPrintable(text));
    }
}

// The macro writes a main() without an application object. The moc file has to be included after
// the class, because the Q_OBJECT class lives in this .cpp and not in a header.
QTEST_APPLESS_MAIN(TestDecodeSetup)
#include "tst_decodesetup.moc"
