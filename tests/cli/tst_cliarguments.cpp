// The command line of quennix-cli: its words, options and the port it
// chooses; the checks of the export and decode options on a capture file.
#include "TestFiles.h"

#include "acquisition/TimeBase.h"
#include "cli/CliArguments.h"
#include "cli/Commands.h"
#include "cli/LoadedCapture.h"
#include "cli/PortChoice.h"
#include "cli/SampleTimeChoice.h"
#include "files/CaptureExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

/// What the identification of a module of `clock` MHz tells.
ModuleIdentity identityAt(int clock)
{
    // Fields not set here keep the defaults of ModuleIdentity, so a test that needs another field
    // has to fill it in.
    ModuleIdentity identity;
    // Every number other than 50 gives the 80 MHz clock; the rows below pass only 50 and 80.
    identity.clock = clock == 50 ? ModuleClock::MHz50 : ModuleClock::MHz80;
    // Takt_Zeit and the sample times come from the same table, so the identity cannot mix the
    // values of two clocks.
    const TimeTable table = timeTable(identity.clock);
    identity.Takt_Zeit = table.Takt_Zeit;
    identity.sampleTimes = table.entries;
    identity.HW_Version = QStringLiteral("1.2");
    return identity;
}

/// The small capture file of the file tests.
QString smallCapture()
{
    // QFINDTESTDATA searches relative to this source file, among other places, and gives an empty
    // string when it finds nothing.
    return QFINDTESTDATA("../files/data/small.qnd");
}

}  // namespace

// Qt Test runs each slot that has a partner ending in _data once per row of that partner, so the
// two names must change together. Tests that depend on the working directory switch to a temporary
// folder of their own and then switch back, because the directory belongs to the whole process and
// would carry over into the next row.
class TestCliArguments : public QObject {
    Q_OBJECT
private slots:
    void wordsAndOptions();
    void unusableCommandLines_data();
    void unusableCommandLines();
    void portChoice_data();
    void portChoice();
    void portProblems();
    void optionsOutOfRange_data();
    void optionsOutOfRange();
    void exportPicksChannelsInAscendingOrder();
    void sampleTimeByValue_data();
    void sampleTimeByValue();
    void sampleTimeNotOffered_data();
    void sampleTimeNotOffered();
    void comPortNames_data();
    void comPortNames();
    void comPortOutOfRange_data();
    void comPortOutOfRange();
};

// Covers a line that mixes all kinds of words: the first is the command, options may follow or
// precede others in any order, and what belongs to no option stays in the positional list in its
// given order.
void TestCliArguments::wordsAndOptions()
{
    // The second argument names the options that stand alone. "--sck" is not in it and therefore
    // takes the next word, "2", as its value; "-o" likewise takes the single dash as a value, not
    // as another option.
    const CliArguments a = CliArguments::parse({"decode", "spi", "a.qnd", "--sck", "2", "--lsb-first", "-o", "-"},
                                               {QStringLiteral("--lsb-first")});
    QCOMPARE(a.command(), QStringLiteral("decode"));
    QCOMPARE(a.positional(), (QStringList{"spi", "a.qnd"}));
    QCOMPARE(a.number(QStringLiteral("--sck"), 0, 7), 2);
    QVERIFY(a.has(QStringLiteral("--lsb-first")));
    QCOMPARE(a.text(QStringLiteral("-o")), QStringLiteral("-"));
    // "--count" is not on the line, so the fourth argument, 4, is returned as the default.
    QCOMPARE(a.number(QStringLiteral("--count"), 1, 9, 4), 4);
}

void TestCliArguments::unusableCommandLines_data()
{
    QTest::addColumn<QStringList>("words");
    // Empty means that parse itself must throw. "port" asks choosePort, "allowed" asks allowOnly,
    // and any other text is the option read as a number from 1 to 8.
    QTest::addColumn<QString>("check");  // what is asked of the parsed line
    QTest::newRow("an option without its value") << QStringList{"capture", "--count"} << "";
    QTest::newRow("an option given twice") << QStringList{"identify", "--port", "1", "--port", "2"} << "";
    // 9 is the first value above the upper limit of 8 that the test passes to number.
    QTest::newRow("a number out of range") << QStringList{"capture", "--pretrigger", "9"} << "--pretrigger";
    QTest::newRow("no number") << QStringList{"capture", "--pretrigger", "x"} << "--pretrigger";
    // number is called without a default here, which makes the absent option an error;
    // wordsAndOptions shows the same call with one.
    QTest::newRow("a missing option") << QStringList{"capture"} << "--pretrigger";
    QTest::newRow("a port number outside 1 to 9") << QStringList{"identify", "--port", "10"} << "port";
    QTest::newRow("an option of another command") << QStringList{"identify", "--count", "2"} << "allowed";
}

void TestCliArguments::unusableCommandLines()
{
    QFETCH(QStringList, words);
    QFETCH(QString, check);
    // The parsing stands inside the checked block because the rows with an empty check have to
    // fail there already.
    QVERIFY_THROWS_EXCEPTION(UsageError, {
        const CliArguments a = CliArguments::parse(words);
        if (check == QLatin1String("port"))
            choosePort(a);
        else if (check == QLatin1String("allowed"))
            a.allowOnly({QStringLiteral("--port")});
        else if (!check.isEmpty())
            a.number(check, 1, 8);
    });
}

void TestCliArguments::portChoice_data()
{
    // The first line of the settings file is the port number and the second the baud rate, with CR
    // LF line ends.
    QTest::addColumn<QByteArray>("settingsFile");  // empty: none
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("baud");
    QTest::newRow("no settings file: COM1 rule at 500000") << QByteArray() << QStringList{} << "/dev/ttyS0" << 500000;
    // Port n becomes the device numbered n - 1, so 3 gives /dev/ttyS2.
    QTest::newRow("the settings file's port and rate")
        << QByteArray("3\r\n115200\r\n") << QStringList{} << "/dev/ttyS2" << 115200;
    QTest::newRow("--port and --baud win")
        << QByteArray("3\r\n115200\r\n") << QStringList{"--port", "2", "--baud", "9600"} << "/dev/ttyS1" << 9600;
    // The rate falls back to 500000 independently of how the port was named.
    QTest::newRow("a path is opened as it is")
        << QByteArray() << QStringList{"--port", "/dev/ttyUSB0"} << "/dev/ttyUSB0" << 500000;
}

void TestCliArguments::portChoice()
{
    QFETCH(QByteArray, settingsFile);
    QFETCH(QStringList, words);
    QFETCH(QString, device);
    QFETCH(int, baud);

    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    // choosePort looks in the working directory, both for the settings file and for links named
    // like COM ports. A fresh folder keeps such files of the machine out of the result.
    QDir::setCurrent(folder.path());
    if (!settingsFile.isEmpty()) {
        // The file object ends with this block, which flushes and closes the file before
        // choosePort reads it.
        QFile ini(QStringLiteral("Quennix.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(settingsFile);
    }
    const PortChoice choice = choosePort(CliArguments::parse(QStringList{"identify"} + words));
    // The settings file is only read, never made.
    QCOMPARE(QFile::exists(QStringLiteral("Quennix.ini")), !settingsFile.isEmpty());
    // The directory is restored only after the existence check above, since that check uses a
    // relative file name.
    QDir::setCurrent(previous);
    QCOMPARE(choice.device, device);
    QCOMPARE(choice.baudrate, baud);
}

void TestCliArguments::portProblems()
{
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("COM4"));
    // The link COM4 itself exists, but its target "unplugged" does not. The port must be reported
    // as missing all the same, and under the name of the link.
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("unplugged")), missing));
    QVERIFY(portProblem(missing).contains(QStringLiteral("gibt es nicht")));
    QVERIFY(portProblem(missing).contains(missing));
    // /dev/null exists, so it must get a different message from the one for the dangling link.
    QVERIFY(portProblem(QStringLiteral("/dev/null")).contains(QStringLiteral("anderen Programm")));
}

void TestCliArguments::optionsOutOfRange_data()
{
    QTest::addColumn<QStringList>("words");  // "FILE" stands for the capture file
    // Only a part of the message, mostly the name of the refused option, so the rest of the
    // wording may change without touching these rows.
    QTest::addColumn<QString>("message");
    QTest::newRow("a protocol not decoded") << QStringList{"decode", "can", "FILE"} << "spi, uart oder i2c";
    QTest::newRow("SPI mode 4") << QStringList{"decode", "spi", "FILE", "--mode", "4"} << "--mode";
    QTest::newRow("a channel 8") << QStringList{"decode", "spi", "FILE", "--cs", "8"} << "--cs";
    // This row and the next lie directly below and above the accepted 5 to 9 data bits.
    QTest::newRow("4 data bits") << QStringList{"decode", "uart", "FILE", "--bits", "4"} << "--bits";
    QTest::newRow("10 data bits") << QStringList{"decode", "uart", "FILE", "--bits", "10"} << "--bits";
    QTest::newRow("a parity not named") << QStringList{"decode", "uart", "FILE", "--parity", "mark"} << "--parity";
    QTest::newRow("3 stop bits") << QStringList{"decode", "uart", "FILE", "--stop", "3"} << "--stop";
    QTest::newRow("0 baud") << QStringList{"decode", "uart", "FILE", "--baud", "0"} << "--baud";
    // The value 1 would be a valid channel; the option is refused because it does not belong to
    // UART.
    QTest::newRow("an SPI option for UART") << QStringList{"decode", "uart", "FILE", "--sck", "1"} << "--sck";
    QTest::newRow("an I²C line above 7") << QStringList{"decode", "i2c", "FILE", "--sda", "9"} << "--sda";
    QTest::newRow("an output of another format") << QStringList{"export", "FILE", "-o", "x.txt"} << ".csv";
    QTest::newRow("a channel above 7 to export")
        << QStringList{"export", "FILE", "-o", "x.csv", "--channels", "1,8"} << "--channels";
    // Splitting at the commas leaves an empty entry between 1 and 2, which must be refused and not
    // skipped.
    QTest::newRow("no channel number") << QStringList{"export", "FILE", "-o", "x.csv", "--channels", "1,,2"}
                                       << "--channels";
}

void TestCliArguments::optionsOutOfRange()
{
    QFETCH(QStringList, words);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    // Replaces the placeholder inside every word, so no other word of a row may contain "FILE" in
    // capitals.
    words.replaceInStrings(QStringLiteral("FILE"), smallCapture());
    QString printed;
    QTextStream out(&printed);
    // Stays empty when nothing is thrown. As no row expects an empty message, the contains check
    // then fails.
    QString thrown;
    try {
        runCommand(words, out);
    } catch (const UsageError& error) {
        thrown = QString::fromUtf8(error.what());
    }
    QDir::setCurrent(previous);
    QVERIFY2(thrown.contains(message), qPrintable(thrown));
    // A refused command line must leave no trace: nothing printed, and no output file in the
    // folder, where the relative names x.txt and x.csv would end up.
    QCOMPARE(printed, QString());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

void TestCliArguments::exportPicksChannelsInAscendingOrder()
{
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("picked.csv"));
    QString printed;
    QTextStream out(&printed);
    // The channels are given in descending order on purpose; the file must still list 1 before 3.
    QCOMPARE(runCommand({"export", smallCapture(), "-o", output, "--channels", "3,1"}, out), 0);

    // Parsed without any option, so the capture is loaded with the defaults, as in the run above.
    LoadedCapture loaded = loadCaptureForCommand(smallCapture(), CliArguments::parse({"export"}));
    // The index is the channel number, so the ones at positions 1 and 3 select the channels asked
    // for with "3,1".
    loaded.profile.kanalShown = {0, 1, 0, 1, 0, 0, 0, 0};
    const QString expected = folder.filePath(QStringLiteral("expected.csv"));
    QCOMPARE(saveCaptureAs(expected, CaptureFileFormat::Csv, loaded.profile, loaded.capture, loaded.view),
             CaptureSaveResult::Saved);
    QCOMPARE(contentsOf(output), contentsOf(expected));
    // The comparison above would miss a mistake common to both files, so the header is also
    // checked against fixed text.
    QVERIFY(contentsOf(output).contains("Sample,Zeit_s,Kanal 1,Kanal 3\n"));
}

void TestCliArguments::sampleTimeByValue_data()
{
    QTest::addColumn<int>("clock");
    QTest::addColumn<QString>("text");
    // The expected code is the position of the time in its clock's list: 500ns is code 4 at 50 MHz
    // but code 5 at 80 MHz.
    QTest::addColumn<int>("code");
    // Every sample time of both clocks, written as the window's list writes
    // it, with a dot, in microseconds and as its code.
    const QList<std::pair<int, QStringList>> clocks{
        {50,
         {"20ns", "50ns", "100ns", "200ns", "500ns", "1µs", "2µs", "5µs", "10µs", "20µs", "50µs", "100µs", "200µs",
          "500µs", "1ms"}},
        {80,
         {"12,5ns", "25ns", "50ns", "125ns", "250ns", "500ns", "1,25µs", "2,5µs", "5µs", "12,5µs", "25µs", "50µs",
          "125µs", "250µs", "500µs", "1,25ms"}},
    };
    // Runs parallel to the 80 MHz list above and is indexed with the same code, so both need the
    // same order and length.
    const QStringList microseconds80{"0.0125us", "0.025us", "0.05us", "0.125us", "0.25us", "0.5us", "1.25us", "2.5us",
                                     "5us",      "12.5us",  "25us",   "50us",    "125us",  "250us", "500us",  "1250us"};
    for (const auto& [clock, texts] : clocks) {
        for (int code = 0; code < texts.size(); ++code) {
            const QString text = texts[code];
            const QString row = QStringLiteral("%1 MHz, %2").arg(clock).arg(text);
            QTest::newRow(qPrintable(row)) << clock << text << code;
            // Works on a copy, because replace changes the string in place. "12,5µs" becomes
            // "12.5us"; a text like "20ns" has nothing to replace and is tested again unchanged.
            QTest::newRow(qPrintable(row + QStringLiteral(" with a dot, u for µ")))
                << clock << QString(text).replace(u',', u'.').replace(u'µ', u'u') << code;
            // A number without a unit is a code, not a time: "5" at 50 MHz means code 5, which is
            // 1µs, whereas "5µs" is code 7.
            QTest::newRow(qPrintable(row + QStringLiteral(" as code"))) << clock << QString::number(code) << code;
            if (clock == 80)
                QTest::newRow(qPrintable(row + QStringLiteral(" in us"))) << clock << microseconds80[code] << code;
        }
    }
    // 0.001 s equals 1 ms, the last of the 15 times, hence code 14.
    QTest::newRow("50 MHz, 1 ms in seconds") << 50 << "0.001s" << 14;
    QTest::newRow("80 MHz, 12,5 ns with zeros after it") << 80 << "12.500ns" << 0;
}

void TestCliArguments::sampleTimeByValue()
{
    QFETCH(int, clock);
    QFETCH(QString, text);
    QFETCH(int, code);
    const CliArguments arguments = CliArguments::parse({"capture", "--sampletime", text});
    // The choice is made from the command line alone; only codeFor needs the module, because the
    // same time has different codes at different clocks.
    QCOMPARE(SampleTimeChoice::of(arguments).codeFor(identityAt(clock)), code);
}

void TestCliArguments::sampleTimeNotOffered_data()
{
    QTest::addColumn<int>("clock");
    QTest::addColumn<QString>("text");
    // The whole message, compared for equality, so the listed times, their order and their
    // notation are all checked.
    QTest::addColumn<QString>("message");
    const QString offered50
        = QStringLiteral("Das Modul (50 MHz) bietet die Abtastzeiten 20ns, 50ns, 100ns, 200ns, "
                         "500ns, 1µs, 2µs, 5µs, 10µs, 20µs, 50µs, 100µs, 200µs, 500µs, 1ms, nicht ");
    const QString offered80 = QStringLiteral("Das Modul (80 MHz) bietet die Abtastzeiten 12,5ns, 25ns, 50ns, 125ns, "
                                             "250ns, 500ns, 1,25µs, 2,5µs, 5µs, 12,5µs, 25µs, 50µs, 125µs, 250µs, "
                                             "500µs, 1,25ms, nicht ");
    QTest::newRow("12,5 ns at 50 MHz") << 50 << "12,5ns" << offered50 + "\"12,5ns\".";
    QTest::newRow("20 ns at 80 MHz") << 80 << "20ns" << offered80 + "\"20ns\".";
    // The offered times are written with a comma, but the refused one is quoted as it was typed,
    // with its dot.
    QTest::newRow("1,25 ms at 50 MHz") << 50 << "1.25ms" << offered50 + "\"1.25ms\".";
    // Differs from the offered 12,5ns by only 0.0001 ns, a tenth of a picosecond, and must not be
    // rounded to it.
    QTest::newRow("a fraction of a picosecond") << 80 << "12.5001ns" << offered80 + "\"12.5001ns\".";
    QTest::newRow("no time at all") << 80 << "0s" << offered80 + "\"0s\".";
    // Code 15 exists at 80 MHz, but the 50 MHz list ends at 14. A refused code gets a message of
    // its own, with the range of codes in place of the times.
    QTest::newRow("code 15 at 50 MHz") << 50 << "15"
                                       << "Das Modul bietet die Abtastzeit-Codes 0 bis 14, nicht 15.";
}

void TestCliArguments::sampleTimeNotOffered()
{
    QFETCH(int, clock);
    QFETCH(QString, text);
    QFETCH(QString, message);
    // Stands outside the try block: reading the option has to succeed for these texts, and only
    // the comparison with the module may refuse them.
    const SampleTimeChoice choice = SampleTimeChoice::of(CliArguments::parse({"capture", "--sampletime", text}));
    QString thrown;
    try {
        choice.codeFor(identityAt(clock));
    } catch (const UsageError& error) {
        thrown = QString::fromUtf8(error.what());
    }
    QCOMPARE(thrown, message);
}

void TestCliArguments::comPortNames_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("device");  // "LINK/" stands for the folder holding the links
    QTest::addColumn<int>("comPort");
    QTest::newRow("COM3 is the folder's link") << "COM3"
                                               << "LINK/COM3" << 3;
    QTest::newRow("in any case") << "com3"
                                 << "LINK/COM3" << 3;
    // The link is enough, its target need not exist; otherwise COM5 would silently turn into
    // /dev/ttyS4.
    QTest::newRow("a link to an unplugged adapter is kept") << "COM5"
                                                            << "LINK/COM5" << 5;
    QTest::newRow("without a link, the serial port of that number") << "COM4"
                                                                    << "/dev/ttyS3" << 4;
    QTest::newRow("a number is the same port") << "3"
                                               << "LINK/COM3" << 3;
    // Without a number after COM there is no port to derive, so the text is kept as the device and
    // comPort is 1.
    QTest::newRow("a name of another kind is a path") << "COMX"
                                                      << "COMX" << 1;
}

void TestCliArguments::comPortNames()
{
    QFETCH(QString, port);
    QFETCH(QString, device);
    QFETCH(int, comPort);
    QTemporaryDir folder;
    // COM3 points to something that exists and COM5 to something that does not; COM4 is left out
    // for the row without a link.
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), folder.filePath(QStringLiteral("COM3"))));
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("unplugged")), folder.filePath(QStringLiteral("COM5"))));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    const PortChoice choice = choosePort(CliArguments::parse({"identify", "--port", port}));
    QDir::setCurrent(previous);
    // Only the folder is resolved, since the temporary path may itself contain links. The last
    // part stays COM3 or COM5, which proves that the link is kept and not replaced by its target.
    QCOMPARE(choice.device, QString(device).replace(QStringLiteral("LINK"), QDir(folder.path()).canonicalPath()));
    QCOMPARE(int(choice.comPort), comPort);
}

// The numbers directly outside 1 to 9. Unlike COMX they do carry a number, so they are refused and
// not taken as paths.
void TestCliArguments::comPortOutOfRange_data()
{
    QTest::addColumn<QString>("port");
    QTest::newRow("COM0") << "COM0";
    QTest::newRow("COM10") << "COM10";
}

void TestCliArguments::comPortOutOfRange()
{
    QFETCH(QString, port);
    QVERIFY_THROWS_EXCEPTION(UsageError, choosePort(CliArguments::parse({"identify", "--port", port})));
}

// Supplies a main function with a QCoreApplication, so the tests run without a display. The moc
// output has to be included below because the Q_OBJECT class is defined in this source file, not
// in a header.
QTEST_GUILESS_MAIN(TestCliArguments)
#include "tst_cliarguments.moc"
