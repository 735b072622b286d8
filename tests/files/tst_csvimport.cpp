/*
 * Runs CSV texts through importCsv from memory and compares channel names, levels, sample period,
 * trigger and notes, or the exact error message. Two layouts are covered: a time series with a
 * line per change, where the import has to find a sample grid that fits the times, and the
 * program's own layout with numbered samples. The _data methods hold the cases, and the two test
 * methods only fetch a row, pass on its channel choice and compare.
 */
#include "files/CaptureImport.h"
#include "files/CsvImport.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

#include "ImportCases.h"

// Lets a vector of channel numbers be a test column that addColumn and QFETCH can carry.
Q_DECLARE_METATYPE(std::vector<int>)

/// CSV import: our own export read back sample by sample, time series as
/// logic analysers' software exports them, and every kind of broken file.
class TestCsvImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readsFiles_data();
    void readsFiles();
    void brokenFilesAreNamed_data();
    void brokenFilesAreNamed();

private:
    QTemporaryDir dir;
};

namespace {

// Imports from a buffer, so neither a file nor its extension plays a part. The data must be set
// before open, since an open QBuffer refuses setData.
ImportResult importText(const QByteArray& text, const ImportOptions& options = {})
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return importCsv(buffer, options);
}

}  // namespace

void TestCsvImport::initTestCase()
{
    QVERIFY(dir.isValid());
}

void TestCsvImport::readsFiles_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<std::vector<int>>("channels");
    // The names of all channels in the file, even those that are not imported; levels holds only
    // the imported ones, a string for each channel and a character for each sample.
    QTest::addColumn<QStringList>("fileChannels");
    QTest::addColumn<QList<QByteArray>>("levels");
    QTest::addColumn<qint64>("periodPs");
    QTest::addColumn<int>("trigger");
    QTest::addColumn<QStringList>("notes");

    // An empty choice leaves the selection to the import, which then takes the first eight
    // channels.
    const std::vector<int> firstEight;
    // The times 0, 2, 3 and 5 µs share a step of 1 µs, which gives six samples. Each level holds
    // until the next line, so Channel 0 reads 1 at 0 and 1 µs, 0 from 2 to 4 µs and 1 at 5 µs.
    QTest::newRow("a time series of changes from 0 on, the last line the last sample")
        << QByteArray("Time [s],Channel 0,Channel 1\n0.000000000000000,1,0\n0.000002000000000,0,0\n"
                      "0.000003000000000,0,1\n0.000005000000000,1,1\n")
        << firstEight << QStringList{"Channel 0", "Channel 1"} << QList<QByteArray>{"110001", "000111"}
        << qint64(1'000'000) << 0 << QStringList();
    // The grid starts at the first time, -40 ns, in steps of 20 ns, so time 0 is sample 2 and 60
    // ns is sample 5.
    QTest::newRow("negative times before the trigger at 0")
        << QByteArray("Time [s],CLK,DATA\n-0.000000040000000,0,1\n-0.000000020000000,1,1\n0.000000000000000,0,0\n"
                      "0.000000060000000,1,0\n")
        << firstEight << QStringList{"CLK", "DATA"} << QList<QByteArray>{"010001", "110000"} << qint64(20'000) << 2
        << QStringList();
    // The two lines are 50 ns apart, but time 0 has to be a sample as well. 30 ns before and 20 ns
    // after it share a step of 10 ns, which puts the trigger at sample 3.
    QTest::newRow("the trigger between two lines lies on the grid too")
        << QByteArray("Time [s],A\n-0.000000030,1\n0.000000020,0\n") << firstEight << QStringList{"A"}
        << QList<QByteArray>{"111110"} << qint64(10'000) << 3 << QStringList();
    QTest::newRow("seconds with exponents")
        << QByteArray("Time [s],D0\n0,0\n2.5e-08,1\n5E-8,0\n1.0e-7,1\n") << firstEight << QStringList{"D0"}
        << QList<QByteArray>{"01001"} << qint64(25'000) << 0 << QStringList();
    QTest::newRow("blanks after the commas")
        << QByteArray("Time[s], Channel 0, Channel 1\n0.000000000, 1, 0\n0.000000500, 0, 1\n") << firstEight
        << QStringList{"Channel 0", "Channel 1"} << QList<QByteArray>{"10", "01"} << qint64(500'000) << 0
        << QStringList();
    // Both channels have an X, and one note names them together.
    QTest::newRow("X reads as 0, with a note")
        << QByteArray("Time [s],A,B\n0,X,1\n1e-6,1,X\n") << firstEight << QStringList{"A", "B"}
        << QList<QByteArray>{"01", "10"} << qint64(1'000'000) << 0 << QStringList{"Pegel X als 0 gelesen: A, B"};
    // Neither the mark before Time nor the CR at the line ends may become part of a name or a
    // level.
    QTest::newRow("CR LF and a byte order mark")
        << QByteArray("\xEF\xBB\xBFTime [s],A\r\n0,1\r\n1e-6,0\r\n") << firstEight << QStringList{"A"}
        << QList<QByteArray>{"10"} << qint64(1'000'000) << 0 << QStringList();
    QTest::newRow("a quoted name with a comma")
        << QByteArray("Time [s],\"SPI, MOSI\",\"say \"\"hi\"\"\"\n0,1,0\n1e-6,0,1\n") << firstEight
        << QStringList{"SPI, MOSI", "say \"hi\""} << QList<QByteArray>{"10", "01"} << qint64(1'000'000) << 0
        << QStringList();
    // Channel 0 changes at 4 and 8 µs only, so a step of 4 µs and three samples are enough. With
    // fast chosen as well, the step would have to be 1 µs.
    QTest::newRow("only the chosen channels' changes make the grid")
        << QByteArray("Time [s],slow,fast\n0,0,0\n1e-6,0,1\n2e-6,0,0\n3e-6,0,1\n4e-6,1,0\n5e-6,1,1\n6e-6,1,0\n"
                      "7e-6,1,1\n8e-6,0,0\n")
        << std::vector<int>{0} << QStringList{"slow", "fast"} << QList<QByteArray>{"010"} << qint64(4'000'000) << 0
        << QStringList();
    // At 1 µs the line with 0 replaces the one with 1, so equal times are allowed here and the
    // sample reads 0.
    QTest::newRow("two lines of one time: the later holds")
        << QByteArray("Time [s],A\n0,0\n1e-6,1\n1e-6,0\n2e-6,1\n") << firstEight << QStringList{"A"}
        << QList<QByteArray>{"001"} << qint64(1'000'000) << 0 << QStringList();
    // A single time gives no distance to measure, so the period is 0, which stands for unknown,
    // and the note says so.
    QTest::newRow("one line: one sample of unknown period")
        << QByteArray("Time [s],A\n0.5,1\n") << firstEight << QStringList{"A"} << QList<QByteArray>{"1"} << qint64(0)
        << 0 << QStringList{"Die Datei hat nur ein Sample; die Samplezeit ist unbekannt."};

    // A 12 MHz capture: 83,333… ns a sample, written with 15 digits.
    QByteArray twelve = "Time [s],A\n";
    // The first two changes lie two samples apart, the next one sample: the grid refines.
    QList<int> changes{0, 2, 3, 7, 12, 100, 101, 640, 999, 1000};
    // The period is no whole number of picoseconds. Changes 2 and 3 lie at 166,667 and 250,000 ps,
    // whose exact common divisor is 1 ps, so the import has to allow for rounding to find 83,333
    // ps. Sample 1000 lies at 83,333,333 ps, 333 ps past 1000 such steps, and must still be sample
    // 1000.
    for (int k = 0; k < changes.size(); ++k)
        twelve += QByteArray::number(changes[k] / 12e6, 'f', 15) + ',' + (k % 2 == 0 ? "1" : "0") + '\n';
    QByteArray twelveLevels;
    // Builds the expected levels from the last change at or before each sample; changes with an
    // even index set 1. Sample 5 follows the change at 3, index 2, and reads 1. The loop includes
    // 1000 because the last change is itself a sample.
    for (int i = 0; i <= 1000; ++i) {
        int before = 0;
        while (before + 1 < changes.size() && changes[before + 1] <= i)
            ++before;
        twelveLevels += before % 2 == 0 ? '1' : '0';
    }
    QTest::newRow("12 MHz: times rounded to picoseconds still on the grid")
        << twelve << firstEight << QStringList{"A"} << QList<QByteArray>{twelveLevels} << qint64(83'333) << 0
        << QStringList();

    QByteArray wide = "Time [s]";
    QByteArray wideValues = "0";
    QStringList wideNames;
    for (int k = 0; k < 10; ++k) {
        wide += ",C" + QByteArray::number(k);
        // Only C9 is 1 in the first line and all ten are 1 in the second, so C9 reads 11 and the
        // others 01. That tells C9 apart when channels are chosen.
        wideValues += k == 9 ? ",1" : ",0";
        wideNames.append(QStringLiteral("C%1").arg(k));
    }
    const QByteArray ten = wide + '\n' + wideValues + "\n1e-6" + QByteArray(",1").repeated(10) + '\n';
    QTest::newRow("ten channels: the first eight, with a note")
        << ten << firstEight << wideNames << QList<QByteArray>(8, "01") << qint64(1'000'000) << 0
        << QStringList{"Die Datei hat 10 Kanäle; importiert sind die ersten 8."};
    // The order of the choice is kept: channel 9 comes first in the capture and channel 0 second.
    // An explicit choice brings no note about channels left out.
    QTest::newRow("ten channels: the last and the first")
        << ten << std::vector<int>{9, 0} << wideNames << QList<QByteArray>{"11", "01"} << qint64(1'000'000) << 0
        << QStringList();

    QTest::newRow("ours without comments: the period from the times")
        << QByteArray("Sample,Zeit_s,A,B\n0,0,1,0\n1,0.0000000125,0,0\n2,0.000000025,1,1\n") << firstEight
        << QStringList{"A", "B"} << QList<QByteArray>{"101", "001"} << qint64(12'500) << 0 << QStringList();
    // The comment gives 1,250,000,000 ps, which agrees with the 1.25 ms between the times. The
    // trigger can come only from its comment, as no time here is negative.
    QTest::newRow("ours with its comments: period and trigger")
        << QByteArray("; Quennix 1.2\n; Samplezeit: 1250000000 ps\n; Triggersample: 1\n; Pretrigger: 12,5%\n"
                      "Sample,Zeit_s,A\n0,0,1\n1,0.00125,0\n2,0.0025,1\n")
        << firstEight << QStringList{"A"} << QList<QByteArray>{"101"} << qint64(1'250'000'000) << 1 << QStringList();
    // The sample numbers still place both levels, so the import succeeds and only the period is
    // unknown.
    QTest::newRow("ours with one time for all samples: no period")
        << QByteArray("Sample,Zeit_s,A\n0,0,1\n1,0,0\n") << firstEight << QStringList{"A"} << QList<QByteArray>{"10"}
        << qint64(0) << 0 << QStringList{"Die Zeiten der Datei ergeben keine Samplezeit; sie ist unbekannt."};
    // Numbers 0, 3 and 4 make five samples. Samples 1 and 2 repeat the 1 of sample 0.
    QTest::newRow("ours with samples left out: they keep the level before")
        << QByteArray("; Samplezeit: 20000 ps\nSample,Zeit_s,A\n0,0,1\n3,0.00000006,0\n4,0.00000008,1\n") << firstEight
        << QStringList{"A"} << QList<QByteArray>{"11101"} << qint64(20'000) << 0 << QStringList();
}

void TestCsvImport::readsFiles()
{
    QFETCH(QByteArray, csv);
    QFETCH(std::vector<int>, channels);
    QFETCH(QStringList, fileChannels);
    QFETCH(QList<QByteArray>, levels);
    QFETCH(qint64, periodPs);
    QFETCH(int, trigger);
    QFETCH(QStringList, notes);

    ImportOptions options;
    options.channels = channels;
    const ImportResult result = importText(csv, options);
    // Has to come before the first use of result.imported, which is empty when the import failed.
    // The import's own message then explains the failure.
    QVERIFY2(result.imported, qPrintable(result.error));
    QCOMPARE(result.imported->fileChannels, fileChannels);
    const Capture& capture = result.imported->capture;
    QCOMPARE(channelLevels(capture, int(levels.size())), levels);
    // Takes the length from the first string, so every row needs at least one expected channel.
    QCOMPARE(capture.Sample_Anzahl, int(levels.first().size()));
    QCOMPARE(capture.samplePeriodPs(), periodPs);
    QCOMPARE(capture.Trigger_Pos, trigger);
    QCOMPARE(result.imported->notes, notes);
}

void TestCsvImport::brokenFilesAreNamed_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<std::vector<int>>("channels");
    QTest::addColumn<QString>("message");

    const std::vector<int> firstEight;
    QTest::newRow("empty") << QByteArray() << firstEight << "Die Datei ist leer.";
    QTest::newRow("comments only") << QByteArray("; Quennix\n\n") << firstEight << "Die Datei hat keine Kopfzeile.";
    QTest::newRow("a header of another kind")
        << QByteArray("a,b,c\n1,2,3\n") << firstEight
        << "Zeile 1: Die Kopfzeile „a,b,c“ ist weder die unseres CSV-Exports (Sample,Zeit_s,…) noch die einer "
           "Zeitreihe (Time [s],…).";
    // The first line ends at the CR LF after PNG. Byte 0x89 is not valid UTF-8 there, so the
    // message shows the replacement character U+FFFD in its place.
    QTest::newRow("binary garbage")
        << QByteArray("\x89PNG\r\n\x1a\n", 8) << firstEight
        << "Zeile 1: Die Kopfzeile „\uFFFDPNG“ ist weder die unseres CSV-Exports (Sample,Zeit_s,…) noch die einer "
           "Zeitreihe (Time [s],…).";
    QTest::newRow("a quote never closed") << QByteArray("Time [s],\"A\n") << firstEight
                                          << "Zeile 1: Ein Anführungszeichen der Kopfzeile ist nicht geschlossen.";
    QTest::newRow("no channel") << QByteArray("Time [s]\n0\n") << firstEight
                                << "Die Datei enthält keinen digitalen Kanal.";
    QTest::newRow("no line of values") << QByteArray("Time [s],A\n\n") << firstEight
                                       << "Die Datei hat keine Zeile mit Werten.";
    // The time counts as a field, so two channels make three. A short line is reported with its
    // own count, a long one only as having more than the header.
    QTest::newRow("a field too few") << QByteArray("Time [s],A,B\n0,1,0\n1e-6,1\n") << firstEight
                                     << "Zeile 3: 2 Felder statt 3 wie in der Kopfzeile.";
    QTest::newRow("a field too many") << QByteArray("Time [s],A\n0,1,0\n") << firstEight
                                      << "Zeile 2: Mehr Felder als die 2 der Kopfzeile.";
    QTest::newRow("a level that is none") << QByteArray("Time [s],A\n0,2\n") << firstEight
                                          << "Zeile 2: „2“ in der Spalte „A“ ist kein Pegel (0, 1 oder X).";
    QTest::newRow("a time that is none") << QByteArray("Time [s],A\n0,1\nsoon,0\n") << firstEight
                                         << "Zeile 3: „soon“ ist keine Zeit in Sekunden.";
    QTest::newRow("a time beyond a million seconds")
        << QByteArray("Time [s],A\n0,1\n2e6,0\n") << firstEight << "Zeile 3: „2e6“ ist keine Zeit in Sekunden.";
    // Only a step back is an error; equal times are accepted in a time series.
    QTest::newRow("time going back") << QByteArray("Time [s],A\n0,1\n2e-6,0\n1e-6,1\n") << firstEight
                                     << "Zeile 4: Die Zeit liegt vor der der vorigen Zeile.";
    // Unlike times, sample numbers must strictly increase, so a repeated 1 is refused.
    QTest::newRow("sample numbers not increasing") << QByteArray("Sample,Zeit_s,A\n0,0,1\n1,0.1,0\n1,0.2,1\n")
                                                   << firstEight << "Zeile 4: Die Samplenummer 1 folgt nicht auf 1.";
    QTest::newRow("our layout with times going back")
        << QByteArray("Sample,Zeit_s,A\n0,4,1\n1,0.0000000125,0\n") << firstEight
        << "Zeile 3: Die Zeit liegt vor der der vorigen Zeile.";
    QTest::newRow("a sample number that is none")
        << QByteArray("Sample,Zeit_s,A\n-1,0,1\n") << firstEight << "Zeile 2: „-1“ ist keine Samplenummer.";
    // Steps of 1 ps up to 10 s make 10,000,000,000,000 steps and one sample more. The count has to
    // be checked against the limit before the samples are laid out, or this row would ask for
    // terabytes.
    QTest::newRow("a grid of ten trillion steps")
        << QByteArray("Time [s],A\n0,1\n1e-12,0\n10,1\n") << firstEight
        << "Die Datei ergibt 10.000.000.000.001 Samples zu 1 ps; importiert werden können höchstens 50.000.000. "
           "Wählen Sie einen Ausschnitt (Beginn und Länge).";
    // The count comes from the highest sample number plus one, though the file has only two lines.
    // The period is 1 s divided by 60,000,000, shown as 16,667 ns.
    QTest::newRow("our layout with a sample number beyond the limit")
        << QByteArray("Sample,Zeit_s,A\n0,0,1\n60000000,1,0\n") << firstEight
        << "Die Datei ergibt 60.000.001 Samples zu 16,667 ns; importiert werden können höchstens 50.000.000. "
           "Wählen Sie einen Ausschnitt (Beginn und Länge).";
    QTest::newRow("a channel the file does not have") << QByteArray("Time [s],A\n0,1\n") << std::vector<int>{1}
                                                      << "Einen Kanal 1 hat die Datei nicht (Kanäle 0 bis 0).";
    // 2 << 20 is 2 MiB of digits, well over the limit, so the length is reported rather than the
    // bad level.
    QTest::newRow("a line longer than 1 MiB") << QByteArray("Time [s],A\n0," + QByteArray(2 << 20, '1') + "\n")
                                              << firstEight << "Zeile 2: Die Zeile ist länger als 1 MiB.";
}

void TestCsvImport::brokenFilesAreNamed()
{
    QFETCH(QByteArray, csv);
    QFETCH(std::vector<int>, channels);
    QFETCH(QString, message);

    ImportOptions options;
    options.channels = channels;
    // Compares the text of the whole outcome, so an import that wrongly succeeds fails the row
    // too.
    QCOMPARE(outcome(importText(csv, options)), message);
}

QTEST_GUILESS_MAIN(TestCsvImport)
#include "tst_csvimport.moc"
