/*
 * Checks the VCD import on real and on handmade files. Two tests let Icarus Verilog or sigrok-cli
 * write a dump and compare the imported levels, period and names with what the Verilog source
 * drives or with sigrok's own reading of the session. The other tests pass short texts through a
 * QBuffer straight to importVcd() or vcdChannels(), one feature or one error per row. Expected
 * levels are strings of '0' and '1', one string per channel and one character per sample.
 */
#include "files/CaptureImport.h"
#include "files/VcdFile.h"
#include "files/VcdImport.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "ExportReaders.h"
#include "ImportCases.h"

// Lets std::vector<int> be the type of a test table column, which QtTest stores as a QVariant.
Q_DECLARE_METATYPE(std::vector<int>)

/// VCD import: our own export read back, dumps of Icarus Verilog and of
/// sigrok-cli, the features of other writers, and every kind of broken file.
class TestVcdImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void icarusDumpsGiveTheDrivenEdges_data();
    void icarusDumpsGiveTheDrivenEdges();
    void sigrokDumpsGiveSigroksSamples_data();
    void sigrokDumpsGiveSigroksSamples();
    void writersFeatures_data();
    void writersFeatures();
    void brokenFilesAreNamed_data();
    void brokenFilesAreNamed();
    void channelsComeFromTheDeclarations();

private:
    // One directory serves the whole run and is deleted with the test object. File names in it are
    // fixed, so each row overwrites the files of the row before.
    QTemporaryDir dir;
};

namespace {

// Feeds the parser directly, without a file. The default options select no channels, no start and
// no length.
ImportResult importText(const QByteArray& text, const ImportOptions& options = {})
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return importVcd(buffer, options);
}

/// A file with the one wire `a` (identifier "!") in 1 ns steps: the
/// declarations take lines 1 to 5, `body` starts on line 6.
QByteArray oneWire(const QByteArray& body)
{
    return "$timescale 1 ns $end\n$scope module m $end\n$var wire 1 ! a $end\n$upscope $end\n$enddefinitions $end\n"
           + body;
}

/// `count` levels starting at `initial`, each index of `toggles` flipping the level from there on.
QByteArray toggled(int count, bool initial, const QList<int>& toggles)
{
    // The flip applies before the level is written, so the index itself already has the new level:
    // toggled(5, false, {2}) gives "00111".
    QByteArray levels;
    bool level = initial;
    for (int i = 0; i < count; ++i) {
        if (toggles.contains(i))
            level = !level;
        levels += level ? '1' : '0';
    }
    return levels;
}

/// The levels of bit `bit` of `values`, one value per sample.
QByteArray bitLevels(const QList<int>& values, int bit)
{
    QByteArray levels;
    // The shift binds tighter than the `&`, so this is (value >> bit) & 1. For 0xA5, binary
    // 10100101, bit 0 gives '1' and bit 1 gives '0'.
    for (const int value : values)
        levels += (value >> bit & 1) != 0 ? '1' : '0';
    return levels;
}

}  // namespace

void TestVcdImport::initTestCase()
{
    // Without a valid directory the rows that write files could not run, so this is checked before
    // looking for the tools.
    QVERIFY(dir.isValid());
    const QStringList missing = missingSimulators() + missingReaders();
    QVERIFY2(missing.isEmpty(),
             qPrintable(missing.join(' ') + QStringLiteral(" missing: run scripts/install-deps.sh")));
}

void TestVcdImport::icarusDumpsGiveTheDrivenEdges_data()
{
    QTest::addColumn<QByteArray>("verilog");
    QTest::addColumn<QStringList>("channels");
    QTest::addColumn<QList<QByteArray>>("levels");
    QTest::addColumn<qint64>("periodPs");

    // Clock edges every 1,5 ns from 3,5 ns on, a counter on each rising edge,
    // a divider in a second scope; all x until 2 ns. On the 500 ps grid the
    // rising edges are samples 7, 13, 19 …, the falling ones 10, 16, 22 ….
    const QByteArray counter = "`timescale 1ns/1ps\n"
                               "module top;\n"
                               "  reg clk;\n"
                               "  reg [3:0] count;\n"
                               "  wire slow;\n"
                               "  divider half(.clk(clk), .q(slow));\n"
                               "  initial begin\n"
                               "    $dumpfile(\"DUMP\");\n"
                               "    $dumpvars(0, top);\n"
                               "    #2 clk = 0; count = 0;\n"
                               "    repeat (6) begin #1.5 clk = 1; count = count + 1; #1.5 clk = 0; end\n"
                               "    #1 $finish;\n"
                               "  end\n"
                               "endmodule\n"
                               "module divider(input clk, output reg q);\n"
                               "  initial q = 0;\n"
                               "  always @(posedge clk) q <= ~q;\n"
                               "endmodule\n";
    QList<int> clockToggles;
    QList<int> counts;
    // A half period of 1.5 ns is 3 samples, a full one 6. The last falling edge is 10 + 6 × 5 =
    // 40, at 20 ns; the simulation ends 1 ns later, at 21 ns, which makes 42 samples of 500 ps.
    for (int k = 0; k < 6; ++k)
        clockToggles << 7 + 6 * k << 10 + 6 * k;
    for (int i = 0; i < 42; ++i)
        counts.append(i < 7 ? 0 : std::min((i - 7) / 6 + 1, 6));
    const QByteArray clk = toggled(42, false, clockToggles);
    // The divider starts at 0 and flips on each rising edge, just as the lowest counter bit does,
    // so `half.q` and `slow` share the levels of count[0]. The names are in the order in which the
    // test selects them. The 500 ps period is the greatest common step of changes such as those at
    // 2 ns and 3.5 ns, not the 1 ps precision of the source.
    QTest::newRow("1ns/1ps: clock, 4-bit vector, two scopes, x at 0")
        << counter << QStringList{"clk", "count[0]", "count[1]", "count[2]", "count[3]", "half.q", "slow", "half.clk"}
        << QList<QByteArray>{clk,
                             bitLevels(counts, 0),
                             bitLevels(counts, 1),
                             bitLevels(counts, 2),
                             bitLevels(counts, 3),
                             bitLevels(counts, 0),
                             bitLevels(counts, 0),
                             clk}
        << qint64(500);

    // A byte bus in 1 ps steps: x, A5 from 7 ps, 3C from 21 ps, z from 28 ps
    // to the end at 49 ps; the grid is 7 ps.
    const QByteArray bus = "`timescale 1ps/1ps\n"
                           "module bench;\n"
                           "  reg reset;\n"
                           "  reg [7:0] bus;\n"
                           "  initial begin\n"
                           "    $dumpfile(\"DUMP\");\n"
                           "    $dumpvars(0, bench);\n"
                           "    reset = 1; bus = 8'hxx;\n"
                           "    #7 reset = 0; bus = 8'hA5;\n"
                           "    #14 bus = 8'h3C;\n"
                           "    #7 bus = 8'hzz;\n"
                           "    #21 $finish;\n"
                           "  end\n"
                           "endmodule\n";
    // One value per 7 ps: sample 0 is x and read as 0, samples 1 and 2 are A5, sample 3 is 3C, and
    // samples 4 to 6 are z, again 0. Seven samples end at 49 ps.
    const QList<int> busValues{0x00, 0xA5, 0xA5, 0x3C, 0x00, 0x00, 0x00};
    QList<QByteArray> busLevels;
    QStringList busNames;
    for (int bit = 0; bit < 8; ++bit) {
        busLevels.append(bitLevels(busValues, bit));
        busNames.append(QStringLiteral("bus[%1]").arg(bit));
    }
    QTest::newRow("1ps: byte bus with x and z, lowest bit first") << bus << busNames << busLevels << qint64(7);
    // The channels come out in the order chosen, not in the order of the file. `reset` is high
    // only until 7 ps, which is sample 0.
    QTest::newRow("1ps: reset and the bus's outer bits")
        << bus << QStringList{"bus[7]", "reset", "bus[0]"}
        << QList<QByteArray>{bitLevels(busValues, 7), "1000000", bitLevels(busValues, 0)} << qint64(7);

    // A clock of 2 µs period in 1 µs steps.
    const QByteArray slowClock = "`timescale 1us/1us\n"
                                 "module slow;\n"
                                 "  reg tick = 1;\n"
                                 "  initial begin\n"
                                 "    $dumpfile(\"DUMP\");\n"
                                 "    $dumpvars(0, slow);\n"
                                 "    repeat (4) #1 tick = ~tick;\n"
                                 "    #1 $finish;\n"
                                 "  end\n"
                                 "endmodule\n";
    // The level starts at 1 and flips at 1, 2, 3 and 4 µs; the end at 5 µs completes the fifth
    // sample.
    QTest::newRow("1us: a slow clock") << slowClock << QStringList{"tick"} << QList<QByteArray>{"10101"}
                                       << qint64(1'000'000);
}

// Compiles the source, runs it to get a dump, looks up the wanted channels by name and imports
// them through the file functions. This covers importChannels() and importCaptureFile() together:
// the numbers taken from the first must select the right channels in the second.
void TestVcdImport::icarusDumpsGiveTheDrivenEdges()
{
    QFETCH(QByteArray, verilog);
    QFETCH(QStringList, channels);
    QFETCH(QList<QByteArray>, levels);
    QFETCH(qint64, periodPs);

    const QString dump = dir.filePath(QStringLiteral("icarus.vcd"));
    // Removes the dump of the row before. If the simulation wrote none, the test would otherwise
    // read the old file and compare the wrong data.
    QFile::remove(dump);
    // The placeholder in `$dumpfile("DUMP")` becomes the real path. The replacement is
    // case-sensitive, so `$dumpfile` and `$dumpvars` are not touched.
    const QString source = fileWith(dir.path(), QStringLiteral("bench.v"), verilog.replace("DUMP", dump.toUtf8()));
    const QString program = dir.filePath(QStringLiteral("bench"));
    const ToolRun compiled = runTool(QStringLiteral("iverilog"), {QStringLiteral("-o"), program, source});
    QVERIFY2(compiled.exitCode == 0, compiled.err.constData());
    // With -n, vvp does not wait at its interactive prompt, which would block the test.
    const ToolRun ran = runTool(QStringLiteral("vvp"), {QStringLiteral("-n"), program});
    QVERIFY2(ran.exitCode == 0, ran.err.constData());

    const ImportChannels fileChannels = importChannels(dump);
    QVERIFY2(fileChannels.error.isEmpty(), qPrintable(fileChannels.error));
    ImportOptions options;
    // The import takes channel numbers, so the names are turned into positions in the file's own
    // channel list.
    options.channels = channelsNamed(fileChannels.names, channels);
    const ImportResult result = importCaptureFile(dump, options);
    QVERIFY2(result.imported, qPrintable(result.error + QStringLiteral(" (channels: ") + fileChannels.names.join(' ')));
    QCOMPARE(channelLevels(result.imported->capture, int(levels.size())), levels);
    QCOMPARE(result.imported->capture.samplePeriodPs(), periodPs);
    // Only as many names as channels were chosen are compared; `channelNames` may hold more
    // entries.
    QCOMPARE(
        QStringList(result.imported->channelNames.begin(), result.imported->channelNames.begin() + channels.size()),
        channels);
}

// The rates are written as sigrok-cli accepts them, with k and m as suffixes. The sample counts
// differ so that short and long dumps are both read.
void TestVcdImport::sigrokDumpsGiveSigroksSamples_data()
{
    QTest::addColumn<QString>("channels");
    QTest::addColumn<int>("samples");
    QTest::addColumn<QString>("sampleRate");

    QTest::newRow("all eight, 1 MHz") << "D0,D1,D2,D3,D4,D5,D6,D7" << 3000 << "1m";
    QTest::newRow("the first three, 200 kHz") << "D0,D1,D2" << 20000 << "200k";
    // Not a choice from the middle: the demo device packs those into the
    // lowest bits, which the session's reader and its VCD writer disagree on.
    QTest::newRow("the first four, 12,5 MHz") << "D0,D1,D2,D3" << 5000 << "12500000";
}

// The demo device's levels are not known in advance, so the session itself is the reference. It is
// read once by sigrokBits() and once by way of a VCD dump and our import, and both ways must give
// the same samples.
void TestVcdImport::sigrokDumpsGiveSigroksSamples()
{
    QFETCH(QString, channels);
    QFETCH(int, samples);
    QFETCH(QString, sampleRate);

    const QString session = demoSession(dir.path(), QStringLiteral("demo"), channels, samples, sampleRate);
    const QString dump = dir.filePath(QStringLiteral("demo.vcd"));
    const ToolRun converted = runTool(QStringLiteral("sigrok-cli"), {"-i", session, "-O", "vcd", "-o", dump});
    QVERIFY2(converted.exitCode == 0, converted.err.constData());
    const SigrokBits bits = sigrokBits(session);
    QVERIFY2(bits.error.isEmpty(), qPrintable(bits.error));

    const ImportResult result = importCaptureFile(dump);
    QVERIFY2(result.imported, qPrintable(result.error));
    const Capture& capture = result.imported->capture;
    // The count must match even if the last samples bring no change, so the end of the dump has to
    // be taken into account.
    QCOMPARE(capture.Sample_Anzahl, samples);
    // Picoseconds per second divided by the rate: 12,500,000 Hz gives 80,000 ps, 200,000 Hz gives
    // 5,000,000 ps.
    QCOMPARE(capture.samplePeriodPs(), 1'000'000'000'000 / bits.sampleRate);
    QCOMPARE(
        QStringList(result.imported->channelNames.begin(), result.imported->channelNames.begin() + bits.names.size()),
        bits.names);
    QCOMPARE(channelLevels(capture, int(bits.names.size())), bits.levels);
}

// A `sampleCount` of 0 means up to the end of the file, and an empty channel list means the first
// eight. `levels` describes the imported channels only, while `fileChannels` names those the file
// offers. An empty `notes` list is checked too: such a file must be imported without a remark.
void TestVcdImport::writersFeatures_data()
{
    QTest::addColumn<QByteArray>("vcd");
    QTest::addColumn<std::vector<int>>("channels");
    QTest::addColumn<qint64>("firstSample");
    QTest::addColumn<qint64>("sampleCount");
    QTest::addColumn<QStringList>("fileChannels");
    QTest::addColumn<QList<QByteArray>>("levels");
    QTest::addColumn<qint64>("periodPs");
    QTest::addColumn<int>("trigger");
    QTest::addColumn<QStringList>("notes");

    const std::vector<int> firstEight;
    const QStringList a{"a"};
    // The times 2, 6 and 8 have the common step 2, so samples start at 0, 2, 4 and 6 and read 0,
    // 1, 1, 0. #8 only marks where the last one ends.
    QTest::newRow("a timestamp without changes ends the last sample")
        << oneWire("#0\n$dumpvars\n0!\n$end\n#2\n1!\n#6\n0!\n#8\n") << firstEight << qint64(0) << qint64(0) << a
        << QList<QByteArray>{"0110"} << qint64(2000) << 0 << QStringList();
    // Here #6 brings a change, which would be lost if it only ended the sample before. It becomes
    // a sample of its own, the third at a step of 3 ns.
    QTest::newRow("a last timestamp with changes is the last sample")
        << oneWire("#0\n0!\n#3\n1!\n#6\n0!\n") << firstEight << qint64(0) << qint64(0) << a << QList<QByteArray>{"010"}
        << qint64(3000) << 0 << QStringList();
    QTest::newRow("10 ps with a blank, no $dumpvars")
        << QByteArray("$timescale 10 ps $end\n$var wire 1 ! a $end\n$enddefinitions $end\n#0\n1!\n#5\n0!\n#10\n")
        << firstEight << qint64(0) << qint64(0) << a << QList<QByteArray>{"10"} << qint64(50) << 0 << QStringList();
    // 20 steps of 100 fs are 2 ps: the timescale alone may lie below 1 ps as long as the sample
    // period does not.
    QTest::newRow("timescale over three lines, 100 fs")
        << QByteArray("$timescale\n\t100 fs\n$end\n$var wire 1 ! a $end\n$enddefinitions $end\n#0 0!\n#20 1!\n#40\n")
        << firstEight << qint64(0) << qint64(0) << a << QList<QByteArray>{"01"} << qint64(2) << 0 << QStringList();
    QTest::newRow("1 s") << QByteArray(
        "$timescale 1s $end\n$var wire 1 ! a $end\n$enddefinitions $end\n#0 1!\n#1 0!\n#2\n")
                         << firstEight << qint64(0) << qint64(0) << a << QList<QByteArray>{"10"}
                         << qint64(1'000'000'000'000) << 0 << QStringList();
    // A short value is right-aligned: "1" stands for 0001. Reading 0001, 1010, 0000 by bit gives
    // d[0] = 100, d[1] = 010, d[2] = 000 and d[3] = 010.
    QTest::newRow("vector bits lowest first, short values extended with 0")
        << QByteArray("$timescale 1ns $end\n$var reg 4 # d [3:0] $end\n$enddefinitions $end\n"
                      "#0\nb1 #\n#1\nb1010 #\n#2\nb0 #\n#3\n")
        << firstEight << qint64(0) << qint64(0) << QStringList{"d[0]", "d[1]", "d[2]", "d[3]"}
        << QList<QByteArray>{"100", "010", "000", "010"} << qint64(1000) << 0 << QStringList();
    // With [0:2] the leftmost digit belongs to index 0, so in "110" d[0] and d[1] are 1 and d[2]
    // is 0. The order stays lowest bit first, which here means d[2] first.
    QTest::newRow("range in the name, counting up")
        << QByteArray("$timescale 1ns $end\n$var wire 3 # d[0:2] $end\n$enddefinitions $end\n#0\nb110 #\n#1\n")
        << firstEight << qint64(0) << qint64(0) << QStringList{"d[2]", "d[1]", "d[0]"}
        << QList<QByteArray>{"0", "1", "1"} << qint64(1000) << 0 << QStringList();
    // `top` encloses both wires and says nothing to tell them apart, so it is left out of the
    // names. The next row has no such shared scope and keeps m1 and m2.
    QTest::newRow("nested scopes joined with dots below the shared outer scope")
        << QByteArray("$timescale 1ns $end\n$scope module top $end\n$scope module a $end\n$scope begin b $end\n"
                      "$var wire 1 ! x $end\n$upscope $end\n$upscope $end\n$scope module c $end\n"
                      "$var wire 1 \" y $end\n$upscope $end\n$upscope $end\n$enddefinitions $end\n#0 1! 0\"\n#1\n")
        << firstEight << qint64(0) << qint64(0) << QStringList{"a.b.x", "c.y"} << QList<QByteArray>{"1", "0"}
        << qint64(1000) << 0 << QStringList();
    QTest::newRow("two outer scopes keep their names")
        << QByteArray("$timescale 1ns $end\n$scope module m1 $end\n$var wire 1 ! a $end\n$upscope $end\n"
                      "$scope module m2 $end\n$var wire 1 \" b $end\n$upscope $end\n$enddefinitions $end\n"
                      "#0 1! 1\"\n#1\n")
        << firstEight << qint64(0) << qint64(0) << QStringList{"m1.a", "m2.b"} << QList<QByteArray>{"1", "1"}
        << qint64(1000) << 0 << QStringList();
    QTest::newRow("x and z read as 0, with a note")
        << oneWire("#0\nx!\n#1\n1!\n#2\nz!\n#3\n") << firstEight << qint64(0) << qint64(0) << a
        << QList<QByteArray>{"010"} << qint64(1000) << 0 << QStringList{"Pegel x und z als 0 gelesen: a"};
    // The missing upper bit takes the leading x, not 0: "x1" becomes xx1. Both d[1] and d[2]
    // therefore read as 0 and both appear in the note.
    QTest::newRow("a vector's leading x extends to its upper bits")
        << QByteArray("$timescale 1ns $end\n$var reg 3 # d $end\n$enddefinitions $end\n#0\nbx1 #\n#1\n") << firstEight
        << qint64(0) << qint64(0) << QStringList{"d[0]", "d[1]", "d[2]"} << QList<QByteArray>{"1", "0", "0"}
        << qint64(1000) << 0 << QStringList{"Pegel x und z als 0 gelesen: d[1], d[2]"};
    QTest::newRow("our comment names the trigger")
        << QByteArray("$comment\n\tTriggersample 2, Pretrigger 12,5%, Modul\n$end\n") + oneWire("#0 1!\n#1 0!\n#4\n")
        << firstEight << qint64(0) << qint64(0) << a << QList<QByteArray>{"1000"} << qint64(1000) << 2 << QStringList();
    // The changes alone would give two samples of 250 ns. The named period of 12.5 ns divides that
    // distance, 2500 × 100 ps, into 20, so each level lasts 20 samples.
    QTest::newRow("our comment names the sample period: slow changes keep it")
        << QByteArray("$comment\n\tSamplezeit: 12500 ps\n$end\n$timescale 100 ps $end\n$var wire 1 ! a $end\n"
                      "$enddefinitions $end\n#0\n1!\n#2500\n0!\n#5000\n")
        << firstEight << qint64(0) << qint64(0) << a << QList<QByteArray>{QByteArray(20, '1') + QByteArray(20, '0')}
        << qint64(12'500) << 0 << QStringList();
    // 1 MHz means 1 µs per sample, so the level lasts four samples; the distance of the changes
    // alone would give a period of 4 µs.
    QTest::newRow("sigrok's comment names the rate")
        << QByteArray("$comment\n  Acquisition with 1/8 channels at 1 MHz\n$end\n$timescale 1 us $end\n"
                      "$var wire 1 ! a $end\n$enddefinitions $end\n#0 1!\n#4 0!\n#8\n")
        << firstEight << qint64(0) << qint64(0) << a << QList<QByteArray>{"11110000"} << qint64(1'000'000) << 0
        << QStringList();
    // The change at 3 ns is no multiple of 2 ns, so keeping the named period would move an edge.
    // The import uses the 3 ns step and says so in a note.
    QTest::newRow("a named period the changes do not lie on gives way to their grid")
        << QByteArray("$comment Samplezeit: 2000 ps $end\n") + oneWire("#0 1!\n#3 0!\n#6\n") << firstEight << qint64(0)
        << qint64(0) << a << QList<QByteArray>{"10"} << qint64(3000) << 0
        << QStringList{"Die Wertänderungen liegen nicht auf der Samplezeit 2 ns, die die Datei nennt; verwendet ist "
                       "ihr eigenes Raster."};
    // The changes inside `$dumpoff` still count: the x at #1 replaces the 0 just written and is
    // read as 0, which is what causes the note.
    QTest::newRow("other writers' sections and a comment among the changes are passed over")
        << QByteArray("$date today $end\n$version GTKWave $end\n$attrbegin misc 07 /tmp/x 1 $end\n")
               + oneWire("#0\n1!\n$comment\n  changes follow\n$end\n#1\n0!\n$dumpoff\nx!\n$end\n#2\n")
        << firstEight << qint64(0) << qint64(0) << a << QList<QByteArray>{"10"} << qint64(1000) << 0
        << QStringList{"Pegel x und z als 0 gelesen: a"};
    QTest::newRow("changes on the timestamp's line, as sigrok writes them")
        << QByteArray("$timescale 1 ns $end\n$var wire 1 ! a $end\n$var wire 1 \" b $end\n$enddefinitions $end\n"
                      "#0 1! 0\"\n#1 0! 1\"\n#2\n")
        << firstEight << qint64(0) << qint64(0) << QStringList{"a", "b"} << QList<QByteArray>{"10", "01"}
        << qint64(1000) << 0 << QStringList();
    // #1 changes only the real variable. If it counted, the step would be 1 ns with two samples;
    // instead one sample of 2 ns remains.
    QTest::newRow("real variables are left out, their changes make no samples")
        << QByteArray("$timescale 1 ns $end\n$var real 64 % temperature $end\n$var wire 1 ! a $end\n"
                      "$enddefinitions $end\n#0\nr21.5 %\n1!\n#1\nr22 %\n#2\n")
        << firstEight << qint64(0) << qint64(0) << a << QList<QByteArray>{"1"} << qint64(2000) << 0
        << QStringList{"Ohne Pegel und nicht importiert: temperature"};
    // A change of "!" has to reach both channels, since the identifier stands for one signal seen
    // from two scopes.
    QTest::newRow("two names for one identifier")
        << QByteArray("$timescale 1 ns $end\n$scope module top $end\n$var wire 1 ! clk $end\n"
                      "$scope module sub $end\n$var wire 1 ! c $end\n$upscope $end\n$upscope $end\n"
                      "$enddefinitions $end\n#0 1!\n#1 0!\n#2\n")
        << firstEight << qint64(0) << qint64(0) << QStringList{"clk", "sub.c"} << QList<QByteArray>{"10", "10"}
        << qint64(1000) << 0 << QStringList();

    // Ten wires w0 to w9 with the identifiers a to j. Only w9 is 1, so the levels show whether the
    // tenth channel was taken.
    QByteArray tenWires = "$timescale 1 ns $end\n";
    QByteArray tenValues = "#0";
    QStringList tenNames;
    for (int k = 0; k < 10; ++k) {
        tenWires += "$var wire 1 " + QByteArray(1, char('a' + k)) + " w" + QByteArray::number(k) + " $end\n";
        tenValues += ' ' + QByteArray(k == 9 ? "1" : "0") + char('a' + k);
        tenNames.append(QStringLiteral("w%1").arg(k));
    }
    const QByteArray ten = tenWires + "$enddefinitions $end\n" + tenValues + "\n#1\n";
    QTest::newRow("the tenth channel chosen before the first")
        << ten << std::vector<int>{9, 0} << qint64(0) << qint64(0) << tenNames << QList<QByteArray>{"1", "0"}
        << qint64(1000) << 0 << QStringList();
    // Eight strings of "0" prove that w9, the only wire at 1, is not among the imported channels.
    QTest::newRow("ten channels: the first eight, with a note")
        << ten << firstEight << qint64(0) << qint64(0) << tenNames << QList<QByteArray>(8, "0") << qint64(1000) << 0
        << QStringList{"Die Datei hat 10 Kanäle; importiert sind die ersten 8."};
    // The file has the samples 0, 1, 0, 1, 0, 0. Three from sample 2 on are 0, 1, 0, and the
    // trigger at 3 moves to 3 − 2 = 1.
    QTest::newRow("a window of the samples moves the trigger")
        << QByteArray("$comment Triggersample 3 $end\n") + oneWire("#0 0!\n#1 1!\n#2 0!\n#3 1!\n#4 0!\n#6\n")
        << firstEight << qint64(2) << qint64(3) << a << QList<QByteArray>{"010"} << qint64(1000) << 1 << QStringList();
    // The four samples are 0, 1, 0, 0, so only three are left from sample 1 on. Asking for ten is
    // no error: the import is shortened and a note tells it.
    QTest::newRow("a window beyond the file ends with it")
        << oneWire("#0 0!\n#1 1!\n#2 0!\n#4\n") << firstEight << qint64(1) << qint64(10) << a
        << QList<QByteArray>{"100"} << qint64(1000) << 0
        << QStringList{"Der Ausschnitt endet mit der Datei nach 3 statt 10 Samples."};
    // The limit applies to the window and not to the file, which has 3,000,000,001 samples. Its
    // last three read 0, 0, 1. The start exceeds 32 bits, so positions have to be 64 bits wide.
    QTest::newRow("a window of a file beyond the sample limit")
        << oneWire("#0 1!\n#1 0!\n#3000000000 1!\n") << firstEight << qint64(2'999'999'998) << qint64(3) << a
        << QList<QByteArray>{"001"} << qint64(1000) << 0 << QStringList();
    // Counted from the window's start the trigger would be 1 − 2 = −1, which is no sample, so it
    // falls back to 0.
    QTest::newRow("a trigger outside the window is sample 0, with a note")
        << QByteArray("$comment Triggersample 1 $end\n") + oneWire("#0 0!\n#1 1!\n#2 0!\n#4\n") << firstEight
        << qint64(2) << qint64(0) << a << QList<QByteArray>{"00"} << qint64(1000) << 0
        << QStringList{"Das Triggersample 1 liegt nicht im importierten Ausschnitt; als Trigger gilt Sample 0."};
    // Within one timestamp the last value counts, so the 1 at #1 is gone and sample 1 is 0.
    QTest::newRow("one timestamp repeated continues it")
        << oneWire("#0 0!\n#1 1!\n#1 0!\n#2 1!\n#3\n") << firstEight << qint64(0) << qint64(0) << a
        << QList<QByteArray>{"001"} << qint64(1000) << 0 << QStringList();
    QTest::newRow("values before the first timestamp are its levels")
        << oneWire("$dumpvars 1! $end\n#0\n#5\n0!\n#10\n") << firstEight << qint64(0) << qint64(0) << a
        << QList<QByteArray>{"10"} << qint64(5000) << 0 << QStringList();
    // The step is measured from the first timestamp, so 100 becomes sample 0 and no samples are
    // made up for the time before it.
    QTest::newRow("a file starting after 0 starts at its first timestamp")
        << oneWire("#100 1!\n#110 0!\n#120\n") << firstEight << qint64(0) << qint64(0) << a << QList<QByteArray>{"10"}
        << qint64(10'000) << 0 << QStringList();
    // A single timestamp has no distance to a next one, so the period can only come from the
    // timescale.
    QTest::newRow("one timestamp is one sample of the timescale")
        << oneWire("#0 1!\n") << firstEight << qint64(0) << qint64(0) << a << QList<QByteArray>{"1"} << qint64(1000)
        << 0 << QStringList();
    QTest::newRow("without a timescale 1 ns, with a note")
        << QByteArray("$var wire 1 ! a $end\n$enddefinitions $end\n#0 1!\n#2 0!\n#4\n") << firstEight << qint64(0)
        << qint64(0) << a << QList<QByteArray>{"10"} << qint64(2000) << 0
        << QStringList{"Die Datei nennt keine Zeitskala ($timescale); angenommen ist 1 ns."};
    // oneWire() ends its own lines with LF alone. The replacement turns them into CR LF, so that
    // the header and the body are alike.
    QTest::newRow("CR LF line ends") << oneWire("#0\r\n1!\r\n#1\r\n0!\r\n#2\r\n").replace("$end\n", "$end\r\n")
                                     << firstEight << qint64(0) << qint64(0) << a << QList<QByteArray>{"10"}
                                     << qint64(1000) << 0 << QStringList();
}

// Applies the row's selection and checks levels, length, period, trigger and notes of the result.
// `levels` needs at least one entry, since the expected sample count is the length of its first
// string.
void TestVcdImport::writersFeatures()
{
    QFETCH(QByteArray, vcd);
    QFETCH(std::vector<int>, channels);
    QFETCH(qint64, firstSample);
    QFETCH(qint64, sampleCount);
    QFETCH(QStringList, fileChannels);
    QFETCH(QList<QByteArray>, levels);
    QFETCH(qint64, periodPs);
    QFETCH(int, trigger);
    QFETCH(QStringList, notes);

    ImportOptions options;
    options.channels = channels;
    options.firstSample = firstSample;
    options.sampleCount = sampleCount;
    const ImportResult result = importText(vcd, options);
    // Stops the row with the import's own message; the lines below dereference `imported`.
    QVERIFY2(result.imported, qPrintable(result.error));
    QCOMPARE(result.imported->fileChannels, fileChannels);
    const Capture& capture = result.imported->capture;
    QCOMPARE(channelLevels(capture, int(levels.size())), levels);
    QCOMPARE(capture.Sample_Anzahl, int(levels.first().size()));
    // An imported capture is always completely filled: the buffer size has to equal the number of
    // samples.
    QCOMPARE(capture.Puffer_Groesse, capture.Sample_Anzahl);
    QCOMPARE(capture.samplePeriodPs(), periodPs);
    QCOMPARE(capture.Trigger_Pos, trigger);
    QVERIFY(capture.Flag_Daten);
    QCOMPARE(result.imported->notes, notes);
}

// The whole message is compared, including its line number, so a changed wording or a shifted line
// has to be followed here. Errors that concern the file as a whole, such as an excessive sample
// count, have no line number.
void TestVcdImport::brokenFilesAreNamed_data()
{
    QTest::addColumn<QByteArray>("vcd");
    QTest::addColumn<std::vector<int>>("channels");
    QTest::addColumn<QString>("message");

    const std::vector<int> firstEight;
    QTest::newRow("empty") << QByteArray() << firstEight << "Die Datei ist leer.";
    QTest::newRow("blank lines only") << QByteArray("\n \n\t\n") << firstEight << "Die Datei ist leer.";
    QTest::newRow("no VCD at all")
        << QByteArray("PK\x03\x04 binary") << firstEight
        << "Zeile 1: Die Datei ist keine VCD-Datei: Sie beginnt nicht mit einem Abschnitt wie $date, $timescale "
           "oder $var.";
    QTest::newRow("garbage among the declarations")
        << QByteArray("$timescale 1ns $end\nhello\n") << firstEight
        << "Zeile 2: „hello“ gehört nicht zu den Erklärungen einer VCD-Datei.";
    QTest::newRow("unknown identifier") << oneWire("#0\n1!\n#1\n1?\n") << firstEight
                                        << "Zeile 9: Der Bezeichner „?“ ist mit keinem $var erklärt.";
    QTest::newRow("unknown identifier of a vector")
        << oneWire("#0\nb1 %\n") << firstEight << "Zeile 7: Der Bezeichner „%“ ist mit keinem $var erklärt.";
    // The message quotes the first word that does not fit, not the complete line.
    QTest::newRow("garbage line among the changes")
        << oneWire("#0\n1!\nhello world\n") << firstEight << "Zeile 8: „hello“ ist weder Zeitmarke noch Wertänderung.";
    // Only a smaller time is an error. The same time again is accepted, as a row of
    // writersFeatures_data() shows.
    QTest::newRow("time going back") << oneWire("#0\n1!\n#5\n0!\n#3\n1!\n") << firstEight
                                     << "Zeile 10: Die Zeitmarke #3 liegt vor der vorigen #5.";
    QTest::newRow("timestamp that is no number")
        << oneWire("#0\n#12a\n") << firstEight << "Zeile 7: „#12a“ ist keine Zeitmarke.";
    QTest::newRow("timestamp beyond 64 bits") << oneWire("#0\n#99999999999999999999\n") << firstEight
                                              << "Zeile 7: „#99999999999999999999“ ist keine Zeitmarke.";
    QTest::newRow("value with a foreign character")
        << oneWire("#0\nq!\n") << firstEight << "Zeile 7: „q!“ ist weder Zeitmarke noch Wertänderung.";
    QTest::newRow("vector value with a foreign character")
        << QByteArray("$var reg 4 # d $end\n$enddefinitions $end\n#0\nb10q1 #\n") << firstEight
        << "Zeile 4: „10q1“ ist kein Wert aus 0, 1, x und z.";
    // Only too many digits are refused; a value with fewer digits than the variable is extended.
    QTest::newRow("vector value wider than its variable")
        << QByteArray("$var reg 4 # d $end\n$enddefinitions $end\n#0\nb10101 #\n") << firstEight
        << "Zeile 4: Der Wert „10101“ hat 5 Bits, die Variable „#“ nur 4.";
    // The file also lacks the rest of its declarations, but the timescale is judged as soon as it
    // is read, so its message comes first.
    QTest::newRow("timescale of 3 ns")
        << QByteArray("$timescale 3 ns $end\n") << firstEight
        << "Zeile 1: Die Zeitskala „3 ns“ gibt es nicht (1, 10 oder 100 s, ms, us, ns, ps oder fs).";
    QTest::newRow("timescale in kiloseconds")
        << QByteArray("$timescale 1 ks $end\n") << firstEight
        << "Zeile 1: Die Zeitskala „1 ks“ gibt es nicht (1, 10 oder 100 s, ms, us, ns, ps oder fs).";
    // The change at #1 forces a step of 1 ns, and the last timestamp has a change and counts as a
    // sample: 3,000,000,000 + 1. The length is computed and refused with a hint to choose a
    // window.
    QTest::newRow("a grid of three billion steps")
        << oneWire("#0 1!\n#1 0!\n#3000000000 1!\n") << firstEight
        << "Die Datei ergibt 3.000.000.001 Samples zu 1 ns; importiert werden können höchstens 50.000.000. Wählen "
           "Sie einen Ausschnitt (Beginn und Länge).";
    QTest::newRow("periods under 1 ps")
        << QByteArray("$timescale 100 fs $end\n$var wire 1 ! a $end\n$enddefinitions $end\n#0 1!\n#1 0!\n#2\n")
        << firstEight << "Die Zeitmarken liegen 100 fs auseinander; Samplezeiten unter 1 ps werden nicht importiert.";
    // 20 steps of 100 s are 2000 s, above the limit of 1000 s.
    QTest::newRow("periods over 1000 s")
        << QByteArray("$timescale 100 s $end\n$var wire 1 ! a $end\n$enddefinitions $end\n#0 1!\n#20 0!\n#40\n")
        << firstEight << "Die Zeitmarken liegen mehr als 1000 s auseinander; das ist keine Samplezeit.";
    QTest::newRow("no timestamp") << oneWire("$dumpvars\n1!\n$end\n") << firstEight
                                  << "Die Datei enthält keine Zeitmarke (#…) und damit keine Samples.";
    QTest::newRow("a comment that never ends")
        << QByteArray("$comment\nnever\nends\n") << firstEight << "Zeile 3: Die Datei endet in $comment ohne $end.";
    QTest::newRow("declarations that never end") << QByteArray("$timescale 1 ns $end\n$var wire 1 ! a $end\n")
                                                 << firstEight << "Zeile 2: Die Datei endet vor $enddefinitions.";
    QTest::newRow("variable of width 0") << QByteArray("$var wire 0 ! a $end\n") << firstEight
                                         << "Zeile 1: Die Breite „0“ ist keine Zahl von 1 bis 65536.";
    QTest::newRow("variable without a name") << QByteArray("$var wire 1 ! $end\n") << firstEight
                                             << "Zeile 1: $var braucht Art, Breite, Bezeichner und Namen.";
    QTest::newRow("more channels than any file needs")
        << QByteArray("$var wire 65536 ! a $end\n$var wire 1 \" b $end\n") << firstEight
        << "Zeile 2: Die Datei erklärt mehr als 65536 Kanäle.";
    QTest::newRow("identifier declared again with another width")
        << QByteArray("$var wire 1 ! a $end\n$var wire 2 ! b $end\n") << firstEight
        << "Zeile 2: Der Bezeichner „!“ ist schon für eine andere Variable erklärt.";
    QTest::newRow("$upscope without $scope")
        << QByteArray("$upscope $end\n") << firstEight << "Zeile 1: $upscope ohne $scope.";
    QTest::newRow("only real variables") << QByteArray("$var real 64 ! r $end\n$enddefinitions $end\n#0\nr1 !\n")
                                         << firstEight << "Die Datei enthält keinen digitalen Kanal.";
    QTest::newRow("a channel the file does not have")
        << oneWire("#0 1!\n") << std::vector<int>{5} << "Einen Kanal 5 hat die Datei nicht (Kanäle 0 bis 0).";
    QTest::newRow("a channel chosen twice")
        << oneWire("#0 1!\n") << std::vector<int>{0, 0} << "Kanal 0 ist zweimal gewählt.";
    // The nine entries are all channel 0, yet the message is about their number: the count is
    // checked before duplicates.
    QTest::newRow("nine channels chosen") << oneWire("#0 1!\n") << std::vector<int>(9, 0)
                                          << "Es können höchstens 8 Kanäle importiert werden, gewählt sind 9.";
    // 2 << 20 is 2 MiB without a blank, so the word passes the limit of 1 MiB before its end is
    // found.
    QTest::newRow("a word longer than 1 MiB") << oneWire("#0\n" + QByteArray(2 << 20, '1') + "\n") << firstEight
                                              << "Zeile 7: Ein Eintrag ist länger als 1 MiB.";
    // The line is about 1.5 MB long but its words have two characters. The limit applies to a word
    // and not to a line, so reading goes on up to the bad change at the very end.
    QTest::newRow("a long line of short words is fine, a bad one in it is named")
        << oneWire("#0" + QByteArray(" 1!").repeated(500'000) + " 1?\n") << firstEight
        << "Zeile 6: Der Bezeichner „?“ ist mit keinem $var erklärt.";
}

void TestVcdImport::brokenFilesAreNamed()
{
    QFETCH(QByteArray, vcd);
    QFETCH(std::vector<int>, channels);
    QFETCH(QString, message);

    ImportOptions options;
    options.channels = channels;
    // outcome() reduces the result to one string, so each row needs only a single comparison.
    QCOMPARE(outcome(importText(vcd, options)), message);
}

// Listing the channels must stop at `$enddefinitions`: the word after it would be an error for a
// full import. The names follow the same rules as there, with the shared scope `top` left out and
// the vector split from its lowest bit.
void TestVcdImport::channelsComeFromTheDeclarations()
{
    // The changes are broken; the declarations alone name the channels.
    QBuffer buffer;
    buffer.setData("$scope module top $end\n$var wire 1 ! clk $end\n$var reg 2 \" state [1:0] $end\n"
                   "$upscope $end\n$enddefinitions $end\ngarbage\n");
    buffer.open(QIODevice::ReadOnly);
    const ImportChannels channels = vcdChannels(buffer);
    QCOMPARE(channels.error, QString());
    QCOMPARE(channels.names, (QStringList{"clk", "state[0]", "state[1]"}));
}

// Creates a QCoreApplication for the run but no GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TestVcdImport)
#include "tst_vcdimport.moc"
