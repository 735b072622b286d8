// quennix-cli on files of other tools: `export` converts them, `decode`
// decodes them, `--channels` / `--file-channels` choose their channels, and a
// .qnd is written only for a module's length.
#include "ExportReaders.h"
#include "ImportCases.h"

#include "files/CaptureImport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

/// A bench sending "H", "i" and a line feed at 125000 baud on `tx` beside a
/// 1 MHz clock, dumped at 1 ns.
const QByteArray uartBench = R"(`timescale 1ns/1ns
module bench;
  reg clk = 0;
  reg tx = 1;
  always #500 clk = ~clk;
  task send(input [7:0] b);
    integer i;
    begin
      tx = 0; #8000;
      for (i = 0; i < 8; i = i + 1) begin tx = b[i]; #8000; end
      tx = 1; #8000;
    end
  endtask
  initial begin
    $dumpfile("DUMP");
    $dumpvars(0, bench);
    #20000;
    send("H"); send("i"); send(8'h0a);
    #20000 $finish;
  end
endmodule
)";

ToolRun cli(const QStringList& arguments)
{
    return runTool(qEnvironmentVariable("QUENNIX_CLI"), arguments);
}

// Simulates the bench in `folder` and returns the path of its dump. One bit lasts 8000 steps of 1
// ns, which is 125000 baud, and the clock turns over every 500 ns, which is 1 MHz.
QString simulated(const QString& folder)
{
    const QString dump = QDir(folder).filePath(QStringLiteral("uart.vcd"));
    // Works on a copy, so the constant keeps its mark for the next call. The search heeds upper
    // and lower case and so leaves the word $dumpfile alone.
    const QString source
        = fileWith(folder, QStringLiteral("uart.v"), QByteArray(uartBench).replace("DUMP", dump.toUtf8()));
    const QString program = QDir(folder).filePath(QStringLiteral("uart"));
    // Compiles first and simulates only when that worked. With -n, vvp does not stop to wait for
    // input.
    if (runTool(QStringLiteral("iverilog"), {QStringLiteral("-o"), program, source}).exitCode != 0
        || runTool(QStringLiteral("vvp"), {QStringLiteral("-n"), program}).exitCode != 0)
        qFatal("Icarus Verilog did not write %s", qPrintable(dump));
    return dump;
}

// Eight channels D0 to D7 at 1 MHz, so one sample stands for 1 µs and 3000 samples for 3 ms.
QString demo(const QString& folder, int samples)
{
    return demoSession(folder, QStringLiteral("demo"), QStringLiteral("D0,D1,D2,D3,D4,D5,D6,D7"), samples,
                       QStringLiteral("1m"));
}

/// The source file of a row: "iverilog" or "sigrok demo".
QString sourceOfKind(const QString& kind, const QString& folder)
{
    // Any text other than "iverilog" gives the demo capture, so a mistyped kind would not be
    // noticed.
    return kind == QLatin1String("iverilog") ? simulated(folder) : demo(folder, 3000);
}

/// How the import of `converted` differs from the import of `source`; empty when not.
QString conversionDifference(const QString& source, const QString& converted)
{
    const ImportResult from = importCaptureFile(source);
    const ImportResult to = importCaptureFile(converted);
    // Both files have to be readable; the errors are joined, as either import may have failed.
    if (!from.imported || !to.imported)
        return from.error + to.error;
    // Periods are compared for equality: a conversion may not even round the sample time.
    if (to.imported->capture.samplePeriodPs() != from.imported->capture.samplePeriodPs())
        return QStringLiteral("period %1 ps instead of %2 ps")
            .arg(to.imported->capture.samplePeriodPs())
            .arg(from.imported->capture.samplePeriodPs());
    if (to.imported->capture.alignedSamples() != from.imported->capture.alignedSamples())
        return QStringLiteral("other samples");
    return {};
}

}  // namespace

// The sources are made anew for each row by Icarus Verilog or sigrok in a temporary folder.
// Results are read back through importCaptureFile(), through sigrok, or from the program's own
// output.
class TestCliImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void exportConverts_data();
    void exportConverts();
    void sigrokReadsTheConversion();
    void decodesASimulation_data();
    void decodesASimulation();
    void fileChannelsChosenByIndexOrName();
    void unknownChannelIsAUsageError();
    void qndOnlyForAModulesLength_data();
    void qndOnlyForAModulesLength();
};

void TestCliImport::initTestCase()
{
    // A missing tool fails the whole test instead of skipping rows, so a run without the tools
    // cannot look like a pass.
    const QStringList missing = missingSimulators() + missingReaders();
    if (!missing.isEmpty())
        QFAIL(qPrintable(QStringLiteral("missing tools: ") + missing.join(' ')));
}

void TestCliImport::exportConverts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("extension");
    // Two sources times three formats make six rows.
    for (const char* kind : {"iverilog", "sigrok demo"}) {
        for (const char* extension : {".sr", ".vcd", ".csv"})
            QTest::addRow("%s to %s", kind, extension) << kind << extension;
    }
}

// The extension of the output name is all that tells the program the format. Both files are then
// read with the same importer and must agree in period and samples.
void TestCliImport::exportConverts()
{
    QFETCH(QString, kind);
    QFETCH(QString, extension);
    QTemporaryDir folder;
    const QString source = sourceOfKind(kind, folder.path());
    const QString converted = folder.filePath(QStringLiteral("converted") + extension);
    const ToolRun run = cli({"export", source, "-o", converted});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QString difference = conversionDifference(source, converted);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Goes from the sigrok session to VCD and back to .sr, then lets sigrok read both ends. An error
// that the program's importer and exporter share would cancel out in exportConverts() but shows
// here.
void TestCliImport::sigrokReadsTheConversion()
{
    QTemporaryDir folder;
    const QString source = demo(folder.path(), 5000);
    const QString vcd = folder.filePath(QStringLiteral("demo.vcd"));
    const QString back = folder.filePath(QStringLiteral("back.sr"));
    QCOMPARE(cli({"export", source, "-o", vcd}).exitCode, 0);
    QCOMPARE(cli({"export", vcd, "-o", back}).exitCode, 0);
    const SigrokBits original = sigrokBits(source);
    const SigrokBits converted = sigrokBits(back);
    QVERIFY2(converted.error.isEmpty(), qPrintable(converted.error));
    // The rate has to survive VCD, which stores times of changes and no sample rate.
    QCOMPARE(converted.sampleRate, original.sampleRate);
    QCOMPARE(converted.names, original.names);
    QCOMPARE(converted.levels, original.levels);
}

// The file holds clk as channel 0 and tx as channel 1. A choice renumbers the channels in the
// order given, so --rx has to follow: "tx,clk" and "1" both make tx channel 0.
void TestCliImport::decodesASimulation_data()
{
    QTest::addColumn<QString>("channels");
    QTest::addColumn<QString>("rx");
    QTest::newRow("the file's channels as they are") << QString() << "1";
    QTest::newRow("tx chosen by name as channel 0") << "tx,clk"
                                                    << "0";
    QTest::newRow("tx chosen by index") << "1"
                                        << "0";
}

void TestCliImport::decodesASimulation()
{
    QFETCH(QString, channels);
    QFETCH(QString, rx);
    QTemporaryDir folder;
    QStringList arguments{"decode", "uart", simulated(folder.path()), "--rx", rx, "--baud", "125000"};
    // Left out altogether when empty, since an empty value would not be the same call as one
    // without the option.
    if (!channels.isEmpty())
        arguments << "--channels" << channels;
    const ToolRun run = cli(arguments);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The header and one line for each of the three bytes sent.
    QCOMPARE(lines.size(), 4);
    QStringList values;
    // Skips the header and takes the third field, the decoded value.
    for (const QString& line : lines.mid(1))
        values << line.section(QLatin1Char(','), 2, 2);
    // "H" is 0x48, "i" is 0x69 and the line feed 0x0A.
    QCOMPARE(values, (QStringList{"$48", "$69", "$0A"}));
}

void TestCliImport::fileChannelsChosenByIndexOrName()
{
    QTemporaryDir folder;
    const QString source = demo(folder.path(), 3000);
    const QString csv = folder.filePath(QStringLiteral("chosen.csv"));
    // Mixes a name and an index on purpose: both ways must work within one list.
    const ToolRun run = cli({"export", source, "-o", csv, "--file-channels", "D3,0"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    ImportOptions options;
    // The same choice as indexes, D3 first, for an import without the command line in between.
    options.channels = {3, 0};
    const ImportResult direct = importCaptureFile(source, options);
    const ImportResult written = importCaptureFile(csv);
    QVERIFY(direct.imported && written.imported);
    // The names follow the chosen order and not that of the file.
    QCOMPARE(written.imported->fileChannels, (QStringList{"D3", "D0"}));
    QCOMPARE(channelLevels(written.imported->capture, 2), channelLevels(direct.imported->capture, 2));
}

void TestCliImport::unknownChannelIsAUsageError()
{
    QTemporaryDir folder;
    const ToolRun run = cli({"decode", "uart", simulated(folder.path()), "--channels", "rx"});
    QCOMPARE(run.exitCode, 2);
    // The message gives the file without its folder and lists the channels there are, so the user
    // can pick one.
    QVERIFY2(run.err.contains("\"rx\" ist kein Kanal von uart.vcd (clk, tx"), run.err.constData());
}

// A row with a `refusal` expects that text and no file; one without expects a round trip at the
// given memory size. The sizes count in thousands: "4k" is 4000 samples, not 4096.
void TestCliImport::qndOnlyForAModulesLength_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<QString>("memory");
    QTest::addColumn<QString>("refusal");
    // The count appears as the German message writes it, with a point between the thousands.
    QTest::newRow("3000 samples are refused") << 3000 << "50" << QString() << "3.000 Samples";
    QTest::newRow("10000 samples are refused") << 10000 << "50" << QString() << "10.000 Samples";
    QTest::newRow("4000 samples are a 4k capture") << 4000 << "50"
                                                   << "4k" << QString();
    QTest::newRow("8000 samples are an 8k capture") << 8000 << "50"
                                                    << "8k" << QString();
    QTest::newRow("32000 samples are a 32k capture") << 32000 << "50"
                                                     << "32k" << QString();
    // The file names its sample time by the code, and no 80 MHz code stands for 1 µs.
    QTest::newRow("1 µs is no sample time at 80 MHz") << 4000 << "80" << QString() << "Samplezeit von 1 µs";
}

void TestCliImport::qndOnlyForAModulesLength()
{
    QFETCH(int, samples);
    QFETCH(QString, clock);
    QFETCH(QString, memory);
    QFETCH(QString, refusal);
    QTemporaryDir folder;
    const QString source = demo(folder.path(), samples);
    const QString qnd = folder.filePath(QStringLiteral("demo.qnd"));
    const ToolRun run = cli({"export", source, "-o", qnd, "--clock", clock});
    if (!refusal.isEmpty()) {
        // 1 and not 2: the call itself is well formed, but this capture does not fit the format.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(refusal.toUtf8()), run.err.constData());
        // A refused export must not leave an empty or half-written file behind.
        QVERIFY(!QFile::exists(qnd));
        return;
    }
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // Read back as the module's file and converted again, it is the same capture.
    const QString back = folder.filePath(QStringLiteral("back.sr"));
    // Memory size and clock are given again for the way back: the sample time is stored as a code,
    // which becomes a time only together with the clock.
    QCOMPARE(cli({"export", qnd, "-o", back, "--memory", memory, "--clock", clock}).exitCode, 0);
    const ImportResult from = importCaptureFile(source);
    const ImportResult to = importCaptureFile(back);
    QVERIFY(from.imported && to.imported);
    // Compared with the first source and not with the .qnd, so an error in either direction shows.
    QCOMPARE(to.imported->capture.alignedSamples(), from.imported->capture.alignedSamples());
    QCOMPARE(to.imported->capture.samplePeriodPs(), from.imported->capture.samplePeriodPs());
}

QTEST_MAIN(TestCliImport)
#include "tst_cliimport.moc"
