/*
 * Tests saving and loading of capture files against golden files, hand-built damaged files and a
 * 32k capture. Most loading tests begin with a state full of recognisable values, so that what the
 * file replaced can be told from what was kept. The expected layout is a profile block, six view
 * numbers and then one line per sample byte. The buffer of a loaded small capture is expected to
 * hold Puffer_Groesse bytes and one more, which is 0.
 */
#include "ViewedCapture.h"
#include "core/Protocol.h"
#include "files/CaptureFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "FileSizeLimit.h"
#include "TestFiles.h"

namespace {

QByteArray crlfLines(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

QByteArray bufferOf(const ViewedCapture& state)
{
    return QByteArray(reinterpret_cast<const char*>(state.capture.Sample_Daten.data()),
                      qsizetype(state.capture.Sample_Daten.size()));
}

// The order is that of the six lines in the file, so the result can be compared directly with
// goldenViewNumbers.
QList<int> viewNumbersOf(const ViewedCapture& state)
{
    return {state.capture.Trigger_Pos, state.view.Marker1_Pos,     state.view.Marker2_Pos,
            state.view.Zoom,           state.capture.Daten_Offset, state.view.Anzeige_Pos};
}

// The same six values as text and as numbers, matching what smallCapture sets. Change all three
// together, along with small.qnd.
const QList<QByteArray> goldenViewLines{"-5", "12", "0", "2", "3", "-1"};
const QList<int> goldenViewNumbers{-5, 12, 0, 2, 3, -1};
const ProfileListSizes sizes80MHz{16, 8, 3};

/// The capture of small.qnd: an input buffer of 6 bytes and one byte more in
/// the buffer, which the file does not hold.
ViewedCapture smallCapture()
{
    ViewedCapture state;
    state.capture.Puffer_Groesse = 6;
    state.capture.Sample_Anzahl = 4;
    // With Puffer_Groesse at 6, the values 0 … 64 go into the file and the seventh, 99, does not.
    // After loading, a 0 is expected in its place.
    state.capture.Sample_Daten = {0, 1, 255, 128, 7, 64, 99};
    state.capture.Trigger_Pos = -5;
    state.view.Marker1_Pos = 12;
    state.view.Marker2_Pos = 0;
    state.view.Zoom = 2;
    state.capture.Daten_Offset = 3;
    state.view.Anzeige_Pos = -1;
    return state;
}

/// A state whose view numbers differ from every file's, so that kept ones show.
ViewedCapture stateBeforeLoading(int pufferGroesse)
{
    ViewedCapture state;
    state.capture.Puffer_Groesse = static_cast<int16_t>(pufferGroesse);
    // Longer than the buffers the small cases expect and filled with 0xAA, so leftover bytes or an
    // unchanged size would show up after loading.
    state.capture.Sample_Daten.assign(20000, 0xAA);
    state.capture.Trigger_Pos = 100;
    state.view.Marker1_Pos = 101;
    state.view.Marker2_Pos = 102;
    state.view.Zoom = 3;
    state.capture.Daten_Offset = 104;
    state.view.Anzeige_Pos = 105;
    return state;
}

}  // namespace

/// Capture files: exact layout, round trips, damaged and foreign files, 32k
/// captures and saving without losing the old file.
class TestCaptureFile : public QObject {
    Q_OBJECT
private slots:
    void savedCaptureIsTheGoldenFile();
    void loadAndSaveAgainGiveTheSameFile();
    void loadingReadsWhatItCanUse_data();
    void loadingReadsWhatItCanUse();
    void garbageLoadsWithinTheBuffer_data();
    void garbageLoadsWithinTheBuffer();
    void aFileThatCannotBeOpenedReadsAsEmpty();
    void a32kCaptureIsSavedAndLoadedWhole();
    void aFailedSaveKeepsTheOldFile_data();
    void aFailedSaveKeepsTheOldFile();

private:
    // Shared by the tests of this class, which therefore use different file names. No test may
    // create "missing.qnd" here, because one of them needs it to be absent.
    QTemporaryDir m_dir;
};

void TestCaptureFile::savedCaptureIsTheGoldenFile()
{
    const QString path = m_dir.filePath(QStringLiteral("small.qnd"));
    QVERIFY(saveCaptureFile(path, ProfileData::atStartup(), smallCapture().capture, smallCapture().view));
    QCOMPARE(contentsOf(path), golden(QStringLiteral("small.qnd")));
}

void TestCaptureFile::loadAndSaveAgainGiveTheSameFile()
{
    ViewedCapture state = stateBeforeLoading(6);
    ProfileData current = ProfileData::atStartup();
    // Differs from the name in the file, so the comparison with atStartup() below proves that the
    // profile came from the file and was not simply kept.
    current.Projekt_Name = QStringLiteral("anders");
    const ProfileRead read
        = loadCaptureFile(QFINDTESTDATA("data/small.qnd"), sizes80MHz, current, state.capture, state.view);

    QVERIFY(read.complete());
    QCOMPARE(read.data, ProfileData::atStartup());
    QCOMPARE(viewNumbersOf(state), goldenViewNumbers);
    QCOMPARE(bufferOf(state), bytesOf({0, 1, 255, 128, 7, 64, 0}));

    // Saves what was just loaded; equal bytes show that loading lost nothing the file holds.
    const QString path = m_dir.filePath(QStringLiteral("again.qnd"));
    QVERIFY(saveCaptureFile(path, read.data, state.capture, state.view));
    QCOMPARE(contentsOf(path), golden(QStringLiteral("small.qnd")));
}

void TestCaptureFile::loadingReadsWhatItCanUse_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("pufferGroesse");
    QTest::addColumn<int>("sampleTimes");
    QTest::addColumn<int>("itemsRead");
    QTest::addColumn<QList<int>>("viewNumbers");
    QTest::addColumn<QByteArray>("buffer");

    const QByteArray profile = golden(QStringLiteral("startup.qnp"));
    const QByteArray header = profile + crlfLines(goldenViewLines);
    const QList<int> unchanged{100, 101, 102, 3, 104, 105};
    const QByteArray megabytes(3 * 1024 * 1024, '1');

    QTest::newRow("fewer sample lines than the buffer leave zeros")
        << header + crlfLines({"9", "8", "7"}) << 6 << 16 << 27 << goldenViewNumbers << bytesOf({9, 8, 7, 0, 0, 0, 0});
    QTest::newRow("a file from a larger memory fills only the buffer")
        << header + crlfLines({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}) << 6 << 16 << 27 << goldenViewNumbers
        << bytesOf({1, 2, 3, 4, 5, 6, 0});
    // With a buffer size of 0 only the one additional byte is left, although the file has six
    // sample lines. Profile and view numbers are still expected in full.
    QTest::newRow("no module identified: no sample is read")
        << golden(QStringLiteral("small.qnd")) << 0 << 16 << 27 << goldenViewNumbers << bytesOf({0});
    QTest::newRow("a profile file as capture file: view kept, buffer zero")
        << profile << 4 << 16 << 27 << unchanged << bytesOf({0, 0, 0, 0, 0});
    // Each line uses up its position even when its value is unusable, so the 5 in the sixth line
    // lands in byte 5 and does not move forward.
    QTest::newRow("unusable sample lines leave their byte 0")
        << header + crlfLines({"256", "-1", "abc", "", "2.5", "5"}) << 6 << 16 << 27 << goldenViewNumbers
        << bytesOf({0, 0, 0, 0, 0, 5, 0});
    // The six lines are matched by position: "abc", 70000 (too large for 16 bits), the empty line,
    // the zoom 0 and the quoted text keep the old values, and only −7 is taken as Daten_Offset.
    // The 4 after them is already the first sample.
    QTest::newRow("unusable view numbers and a zoom below 1 leave their variables")
        << profile + crlfLines({"abc", "70000", "", "0", "-7", "\"Mitte\"", "4"}) << 2 << 16 << 27
        << QList<int>{100, 101, 102, 3, -7, 105} << bytesOf({4, 0, 0});
    // The second item becomes 15 while the list has only 15 sample times, 0 … 14. One item
    // therefore counts as read, yet the view numbers and samples are still expected from their
    // usual lines.
    QTest::newRow("after an unusable profile item reading goes on at line 28")
        << golden(QStringLiteral("small.qnd")).replace("\"Profil\"\r\n0\r\n", "\"Profil\"\r\n15\r\n") << 6 << 15 << 1
        << goldenViewNumbers << bytesOf({0, 1, 255, 128, 7, 64, 0});
    // mid(8) cuts off the old name, `"Profil"` with its two quotes, and the long one takes its
    // place on the first line.
    QTest::newRow("a profile name of megabytes")
        << '"' + megabytes + '"' + golden(QStringLiteral("small.qnd")).mid(8) << 6 << 16 << 27 << goldenViewNumbers
        << bytesOf({0, 1, 255, 128, 7, 64, 0});
    // The long number is no valid byte and leaves a 0, but it must count as a single line so that
    // the 7 reaches byte 1.
    QTest::newRow("a sample line of megabytes")
        << header + crlfLines({megabytes, "7"}) << 3 << 16 << 27 << goldenViewNumbers << bytesOf({0, 7, 0, 0});
    // chopped(1) removes the last LF, so the final sample ends with the file.
    QTest::newRow("lone LF line ends and no final line end")
        << golden(QStringLiteral("small.qnd")).replace("\r\n", "\n").chopped(1) << 6 << 16 << 27 << goldenViewNumbers
        << bytesOf({0, 1, 255, 128, 7, 64, 0});
}

void TestCaptureFile::loadingReadsWhatItCanUse()
{
    QFETCH(QByteArray, file);
    QFETCH(int, pufferGroesse);
    QFETCH(int, sampleTimes);
    QFETCH(int, itemsRead);
    QFETCH(QList<int>, viewNumbers);
    QFETCH(QByteArray, buffer);

    const QString path = m_dir.filePath(QStringLiteral("case.qnd"));
    writeFile(path, file);
    ViewedCapture state = stateBeforeLoading(pufferGroesse);
    const ProfileRead read = loadCaptureFile(path, ProfileListSizes{sampleTimes, 8, 3}, ProfileData::atStartup(),
                                             state.capture, state.view);

    QCOMPARE(read.itemsRead, itemsRead);
    QCOMPARE(viewNumbersOf(state), viewNumbers);
    QCOMPARE(bufferOf(state), buffer);
}

void TestCaptureFile::garbageLoadsWithinTheBuffer_data()
{
    QTest::addColumn<QByteArray>("file");

    QByteArray random(1024 * 1024, '\0');
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    QRandomGenerator generator(4711);
    for (char& byte : random)
        byte = static_cast<char>(generator.bounded(256));
    QTest::newRow("random bytes") << random;
    QTest::newRow("NUL bytes") << QByteArray(100000, '\0');
    QTest::newRow("one line of megabytes without line end") << QByteArray(4 * 1024 * 1024, '7');
    QTest::newRow("commas only") << QByteArray(100000, ',');
}

void TestCaptureFile::garbageLoadsWithinTheBuffer()
{
    QFETCH(QByteArray, file);

    const QString path = m_dir.filePath(QStringLiteral("garbage.qnd"));
    writeFile(path, file);
    ViewedCapture state = stateBeforeLoading(4200);
    loadCaptureFile(path, sizes80MHz, ProfileData::atStartup(), state.capture, state.view);
    // Whatever the file holds, the buffer must end up at 4200 + 1 bytes, down from the 20000 set
    // before, and the zoom must not fall below 1.
    QCOMPARE(state.capture.Sample_Daten.size(), size_t(4201));
    QVERIFY(state.view.Zoom >= 1);
}

void TestCaptureFile::aFileThatCannotBeOpenedReadsAsEmpty()
{
    ViewedCapture state = stateBeforeLoading(4);
    const ProfileData current = ProfileData::atStartup();
    const ProfileRead read = loadCaptureFile(m_dir.filePath(QStringLiteral("missing.qnd")), sizes80MHz, current,
                                             state.capture, state.view);

    QCOMPARE(read.itemsRead, 0);
    QCOMPARE(read.data, current);
    // Nothing can be read, so profile and view numbers stay as they were. The samples do not: the
    // buffer is still set to its new size and zeroed.
    QCOMPARE(viewNumbersOf(state), (QList<int>{100, 101, 102, 3, 104, 105}));
    QCOMPARE(bufferOf(state), bytesOf({0, 0, 0, 0, 0}));
}

void TestCaptureFile::a32kCaptureIsSavedAndLoadedWhole()
{
    ViewedCapture captured;
    captured.capture.Sample_Anzahl = 32000;
    // Smaller than the sample buffer on purpose: for this capture the whole buffer must reach the
    // file, not just the first Puffer_Groesse bytes.
    captured.capture.Puffer_Groesse = 16600;
    captured.capture.Daten_Offset = 20;
    captured.capture.Sample_Daten.resize(Protocol::TwoHalvesLength);
    // i * 7 alone would repeat every 256 bytes. Adding i / 256 makes the blocks differ, for
    // example 0 at index 0 but 1 at index 256, so swapped or repeated blocks are noticed.
    for (size_t i = 0; i < captured.capture.Sample_Daten.size(); ++i)
        captured.capture.Sample_Daten[i] = static_cast<uint8_t>(i * 7 + i / 256);

    const QString path = m_dir.filePath(QStringLiteral("32k.qnd"));
    QVERIFY(saveCaptureFile(path, ProfileData::atStartup(), captured.capture, captured.view));
    // Counts one line end per header line and per sample byte, 32768 of them.
    QCOMPARE(contentsOf(path).count('\n'), capture_file::headerLines + 32768);

    ViewedCapture loaded = captured;
    // Starts at 16600 + 1 bytes, so the loader has to enlarge the buffer to get the whole capture
    // in. The other fields remain as copied from `captured`.
    loaded.capture.Sample_Daten.assign(16601, 0);
    loadCaptureFile(path, sizes80MHz, ProfileData::atStartup(), loaded.capture, loaded.view);
    QCOMPARE(bufferOf(loaded), bufferOf(captured));

    const QString again = m_dir.filePath(QStringLiteral("32k-again.qnd"));
    QVERIFY(saveCaptureFile(again, ProfileData::atStartup(), loaded.capture, loaded.view));
    QCOMPARE(contentsOf(again), contentsOf(path));
}

void TestCaptureFile::aFailedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("profileFile");
    QTest::addColumn<bool>("folderMissing");
    QTest::newRow("capture file, the write fails midway") << false << false;
    QTest::newRow("profile file, the write fails midway") << true << false;
    QTest::newRow("capture file in a folder that does not exist") << false << true;
    QTest::newRow("profile file in a folder that does not exist") << true << true;
}

void TestCaptureFile::aFailedSaveKeepsTheOldFile()
{
    QFETCH(bool, profileFile);
    QFETCH(bool, folderMissing);

    // A fresh folder for every row, because the directory listing at the end must show this test's
    // files alone.
    QTemporaryDir dir;
    const QString folder = folderMissing ? dir.filePath(QStringLiteral("missing")) : dir.path();
    const QString path = folder + QStringLiteral("/old.qnd");
    const QByteArray old = "the old file\r\n";
    if (!folderMissing)
        writeFile(path, old);

    // Starts as true, so only a save that really reports failure passes the check below.
    bool saved = true;
    {
        // The profile block alone is about 230 bytes: cut every file before that.
        FileSizeLimit limit(100);
        // The limit applies just inside this block; it is lifted before the results are checked.
        saved = profileFile
                    ? saveProfileFile(path, ProfileData::atStartup())
                    : saveCaptureFile(path, ProfileData::atStartup(), smallCapture().capture, smallCapture().view);
    }
    QVERIFY(!saved);
    QCOMPARE(QFile::exists(path), !folderMissing);
    QCOMPARE(contentsOf(path), folderMissing ? QByteArray() : old);
    // The listing also proves that the failed save left no partial or temporary file beside the
    // old one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), folderMissing ? QStringList{} : QStringList{"old.qnd"});
}

// The tests run without an application object. The moc file must be included because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestCaptureFile)
#include "tst_capturefile.moc"
