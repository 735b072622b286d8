/*
 * Tests the import of sigrok sessions, which are ZIP archives of a version, a metadata entry and
 * chunks of sample bytes. Sessions recorded from sigrok-cli's demo device must give the samples
 * that sigrok-cli itself reads from them. Other sessions are built in memory by archiveOf and
 * session, so a test can set each entry and break one thing at a time. They go to the importer as
 * bytes or as a file in the shared temporary directory. The result is either a capture with names
 * and notes or an error text, and the exact wording is compared.
 */
#include "files/CaptureImport.h"
#include "files/SigrokImport.h"
#include "files/SigrokSessionFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

#include "ExportReaders.h"
#include "ImportCases.h"

// Lets the channel choice travel as a test column; Qt does not know this vector type by itself.
Q_DECLARE_METATYPE(std::vector<int>)

/// sigrok session import: our own export read back, sessions of sigrok-cli's
/// demo device as sigrok-cli reads them, and every kind of broken session.
class TestSigrokImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void demoSessionsGiveSigroksSamples_data();
    void demoSessionsGiveSigroksSamples();
    void choiceAndWindow_data();
    void choiceAndWindow();
    void fiftyMillionSamplesImport();
    void brokenSessionsAreNamed_data();
    void brokenSessionsAreNamed();
    void channelsComeFromTheMetadata();

private:
    QTemporaryDir dir;
};

namespace {

struct Entry {
    QByteArray name;
    QByteArray bytes;
    bool stored = false;  ///< uncompressed, so that a test can damage its bytes
};

/// A ZIP archive of `entries`.
QByteArray archiveOf(const QList<Entry>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    // Starts with no data; libzip lets the source grow when the archive is written to it.
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (archive == nullptr)
        qFatal("no archive");
    // The archive owns the source once it is opened and gives up its reference in zip_close. This
    // extra reference keeps the written bytes alive until they are read below.
    zip_source_keep(memory);
    for (const Entry& entry : entries) {
        // The last argument 0 leaves the bytes with the caller. libzip reads them only in
        // zip_close, so `entries` has to stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.constData(), zip_uint64_t(entry.bytes.size()), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.constData(), source, 0);
        if (entry.stored)
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    // Entries are compressed and written here; before this call the memory source holds no
    // archive, so its size can be asked for only afterwards.
    if (zip_close(archive) < 0)
        qFatal("archive not closed");
    zip_stat_t stat;
    zip_source_stat(memory, &stat);
    zip_source_open(memory);
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    zip_source_read(memory, bytes.data(), stat.size);
    zip_source_close(memory);
    // Gives back the reference taken by zip_source_keep.
    zip_source_free(memory);
    return bytes;
}

// The text ends inside the group [device 1], so `device` has to consist of key lines, each with
// its own line end.
QByteArray metadata(const QByteArray& device)
{
    return "[global]\nsigrok version=0.5.2\n\n[device 1]\n" + device;
}

// A complete, valid device with one byte per sample, the base of the rows that break something
// outside the device lines.
const QByteArray twoProbes = "capturefile=logic-1\ntotal probes=2\nsamplerate=1 MHz\nprobe1=A\nprobe2=B\nunitsize=1\n";

/// A session of `device` (the lines of [device 1]) with the chunk `logic-1-1`.
QByteArray session(const QByteArray& device, const QByteArray& logic = QByteArray("\x01\x02\x03", 3))
{
    return archiveOf({{"version", "2"}, {"metadata", metadata(device)}, {"logic-1-1", logic}});
}

}  // namespace

// The demo sessions are both recorded and read with sigrok-cli, so the tests cannot start without
// it.
void TestSigrokImport::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY2(missingReaders().isEmpty(),
             qPrintable(missingReaders().join(' ') + QStringLiteral(" missing: run scripts/install-deps.sh")));
}

void TestSigrokImport::demoSessionsGiveSigroksSamples_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("channels");
    QTest::addColumn<int>("samples");
    QTest::addColumn<QString>("sampleRate");
    QTest::addColumn<QStringList>("notes");

    const QString demo = QStringLiteral("demo");
    const QString sixteen = QStringLiteral("demo:logic_channels=16");
    QTest::newRow("eight channels, 1 MHz") << demo << "D0,D1,D2,D3,D4,D5,D6,D7" << 1000 << "1m" << QStringList();
    QTest::newRow("two of eight, 200 kHz, many chunks") << demo << "D2,D5" << 300000 << "200k" << QStringList();
    // D9 and D15 lie in the second byte of a sample, so this row fails if only the first byte is
    // looked at or if gaps between the chosen probes are closed up wrongly.
    QTest::newRow("four of sixteen in two bytes, 12,5 MHz")
        << sixteen << "D0,D3,D9,D15" << 5000 << "12500000" << QStringList();
    // An empty channel list selects none by name, and the session then has all sixteen. A capture
    // takes eight, so the rest, and the analog channels, must be reported in the notes.
    QTest::newRow("sixteen channels: the first eight")
        << sixteen << "" << 2000 << "1g"
        << QStringList{"Die Datei hat 16 Kanäle; importiert sind die ersten 8.",
                       "5 analoge Kanäle sind nicht importiert."};
    QTest::newRow("a rate sigrok writes with a fraction, 3,333333 MHz")
        << demo << "D0,D1" << 3000 << "3333333" << QStringList();
}

void TestSigrokImport::demoSessionsGiveSigroksSamples()
{
    QFETCH(QString, device);
    QFETCH(QString, channels);
    QFETCH(int, samples);
    QFETCH(QString, sampleRate);
    QFETCH(QStringList, notes);

    const QString path = demoSession(dir.path(), device, channels, samples, sampleRate);
    // What sigrok-cli reads from the same file is the reference for names, levels and rate; its
    // own error is checked first, so a failed reading is not mistaken for a wrong import.
    const SigrokBits bits = sigrokBits(path);
    QVERIFY2(bits.error.isEmpty(), qPrintable(bits.error));
    const ImportResult result = importCaptureFile(path);
    QVERIFY2(result.imported, qPrintable(result.error));
    // The file's channel list is compared in full, even where only eight channels are imported.
    QCOMPARE(result.imported->fileChannels, bits.names);
    const Capture& capture = result.imported->capture;
    // Limits the comparisons below to channels that hold data: 8 for the session with sixteen, 2
    // for one with two.
    const int shown = std::min<int>(8, int(bits.names.size()));
    QCOMPARE(capture.Sample_Anzahl, samples);
    // Picoseconds per second divided by the rate in hertz: 12.5 MHz gives 80'000 ps, 200 kHz gives
    // 5'000'000 ps.
    QCOMPARE(capture.samplePeriodPs(), 1'000'000'000'000 / bits.sampleRate);
    QCOMPARE(channelLevels(capture, shown), bits.levels.mid(0, shown));
    QCOMPARE(QStringList(result.imported->channelNames.begin(), result.imported->channelNames.begin() + shown),
             bits.names.mid(0, shown));
    QCOMPARE(result.imported->notes, notes);
}

void TestSigrokImport::choiceAndWindow_data()
{
    QTest::addColumn<std::vector<int>>("channels");
    QTest::addColumn<qint64>("firstSample");
    QTest::addColumn<qint64>("sampleCount");
    QTest::addColumn<QByteArray>("samples");
    QTest::addColumn<int>("trigger");

    // Ten probes in two bytes a sample, probe 10 the highest bit used;
    // probe 5 absent (disabled), so the file has nine channels.
    QTest::newRow("the first eight of nine")
        << std::vector<int>() << qint64(0) << qint64(0) << QByteArray("\x01\x80\xFF", 3) << 2;
    // The numbers are positions in the file's channel list, not probe numbers: 8 is probe 10 and 0
    // is probe 1. The order chosen sets the bits, so probe 10 lands in bit 0 and probe 1 in bit 1.
    // Sample 0 has both high and gives 3, sample 1 has neither and gives 0.
    QTest::newRow("probe 10 first, then probe 1")
        << std::vector<int>{8, 0} << qint64(0) << qint64(0) << QByteArray("\x03\x00\x03", 3) << 2;
    // The trigger moves with the window: sample 2 of the file is sample 1 of a window that begins
    // at 1. In the other rows a count of 0 means up to the end of the file.
    QTest::newRow("a window of two from the second sample")
        << std::vector<int>() << qint64(1) << qint64(2) << QByteArray("\x80\xFF", 2) << 1;
}

void TestSigrokImport::choiceAndWindow()
{
    QFETCH(std::vector<int>, channels);
    QFETCH(qint64, firstSample);
    QFETCH(qint64, sampleCount);
    QFETCH(QByteArray, samples);
    QFETCH(int, trigger);

    // The comment is the source of the expected trigger position 2. Ten probes need ten bits,
    // hence a unitsize of 2.
    QByteArray device = "capturefile=logic-1\ntotal probes=10\nsamplerate=80 MHz\nunitsize=2\n"
                        "comment=Triggersample 2, Pretrigger 0,0%\n";
    // Without probe 5 the later channels move up by one in the list but keep their bits in the
    // file: probe 6 is channel 4, yet still bit 5. The low byte comes first, so 01 02 is 0x0201,
    // bits 0 and 9, which are probes 1 and 10.
    for (const int probe : {1, 2, 3, 4, 6, 7, 8, 9, 10})
        device += "probe" + QByteArray::number(probe) + "=P" + QByteArray::number(probe) + '\n';
    // Sample 0: probe 1 and 10; sample 1: probe 9 (channel 7); sample 2: all.
    const QByteArray logic("\x01\x02"
                           "\x00\x01"
                           "\xFF\x03",
                           6);
    ImportOptions options;
    options.channels = channels;
    options.firstSample = firstSample;
    options.sampleCount = sampleCount;
    const ImportResult result = importSigrokSessionBytes(session(device, logic), options);
    QVERIFY2(result.imported, qPrintable(result.error));
    const Capture& capture = result.imported->capture;
    QCOMPARE(
        QByteArray(reinterpret_cast<const char*>(capture.Sample_Daten.data()), qsizetype(capture.Sample_Daten.size())),
        samples);
    // 80 MHz is 12.5 ns per sample, a period that whole nanoseconds could not hold.
    QCOMPARE(capture.samplePeriodPs(), 12'500);
    QCOMPARE(capture.Trigger_Pos, trigger);
    // The list names the nine channels of the file whatever the options choose.
    QCOMPARE(result.imported->fileChannels, (QStringList{"P1", "P2", "P3", "P4", "P6", "P7", "P8", "P9", "P10"}));
}

// Imports exactly the largest permitted number of samples, then one more. Two chunks of 25'000'000
// one-byte samples make 50'000'000; a third chunk with a single byte takes the file over the
// limit.
void TestSigrokImport::fiftyMillionSamplesImport()
{
    // The chunks hold zeros but for a mark at the end: they pack small.
    QByteArray logic(25'000'000, '\0');
    // Only the second chunk carries the mark, as its last byte. It must end up at index
    // 49'999'999, which shows that the chunks are joined in order and none is cut short.
    QByteArray last = logic;
    last[last.size() - 1] = '\x01';
    const QByteArray device = "capturefile=logic-1\ntotal probes=1\nsamplerate=50 MHz\nprobe1=D0\nunitsize=1\n";
    const QString path = fileWith(
        dir.path(), QStringLiteral("fifty.sr"),
        archiveOf({{"version", "2"}, {"metadata", metadata(device)}, {"logic-1-1", logic}, {"logic-1-2", last}}));
    const ImportResult result = importCaptureFile(path);
    QVERIFY2(result.imported, qPrintable(result.error));
    QCOMPARE(result.imported->capture.Sample_Anzahl, 50'000'000);
    QCOMPARE(result.imported->capture.Sample_Daten.back(), uint8_t(1));
    QCOMPARE(result.imported->capture.Sample_Daten[49'999'998], uint8_t(0));

    // The same session plus one sample must be refused as a whole, with the actual count, the
    // sample period (50 MHz is 20 ns) and the limit in the message, not cut to fit.
    const QString beyond = fileWith(dir.path(), QStringLiteral("beyond.sr"),
                                    archiveOf({{"version", "2"},
                                               {"metadata", metadata(device)},
                                               {"logic-1-1", logic},
                                               {"logic-1-2", last},
                                               {"logic-1-3", "\x01"}}));
    QCOMPARE(outcome(importCaptureFile(beyond)),
             QStringLiteral("Die Datei ergibt 50.000.001 Samples zu 20 ns; importiert werden können höchstens "
                            "50.000.000. Wählen Sie einen Ausschnitt (Beginn und Länge)."));
}

// Each row leaves the importer one reason to refuse and expects the message to name the entry and,
// where there is one, the key or line at fault. The rows run from the outside in: the archive, the
// version, the metadata, then the sample chunks.
void TestSigrokImport::brokenSessionsAreNamed_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");

    const QByteArray good = session(twoProbes);
    QTest::newRow("empty") << QByteArray() << "Die Datei ist leer.";
    QTest::newRow("no ZIP archive") << QByteArray("[device 1]\nsamplerate=1 MHz\n")
                                    << "Die Datei ist keine sigrok-Sitzung: Sie ist kein ZIP-Archiv.";
    // Both cut files still begin like a ZIP archive, so they must be called damaged and not, as in
    // the row above, no archive at all.
    QTest::newRow("cut off in the middle")
        << good.left(good.size() / 2) << "Das ZIP-Archiv der sigrok-Sitzung ist beschädigt oder abgeschnitten.";
    // Ten bytes are less than the record that closes a ZIP archive, so the entries are still whole
    // but the directory can no longer be found.
    QTest::newRow("cut off in the directory")
        << good.left(good.size() - 10) << "Das ZIP-Archiv der sigrok-Sitzung ist beschädigt oder abgeschnitten.";
    QTest::newRow("without version") << archiveOf({{"metadata", metadata(twoProbes)}, {"logic-1-1", "\x01"}})
                                     << "Eintrag „version“: Er fehlt; die Datei ist keine sigrok-Sitzung.";
    // This archive has no sample chunk either; the version is expected to be judged first.
    QTest::newRow("version 3") << archiveOf({{"version", "3"}, {"metadata", metadata(twoProbes)}})
                               << "Eintrag „version“: Die Version „3“ wird nicht gelesen, nur Version 2.";
    QTest::newRow("without metadata") << archiveOf({{"version", "2"}, {"logic-1-1", "\x01"}})
                                      << "Eintrag „metadata“: Er fehlt; die Datei ist keine sigrok-Sitzung.";
    QTest::newRow("metadata of another kind")
        << archiveOf({{"version", "2"}, {"metadata", "[global]\ngarbage here\n"}})
        << "Eintrag „metadata“: Zeile 2: „garbage here“ ist weder [Gruppe] noch Schlüssel=Wert.";
    // Here the lines are well formed, so reading them succeeds and only the search for the device
    // group fails.
    QTest::newRow("metadata without a device") << archiveOf({{"version", "2"}, {"metadata", "[global]\nx=1\n"}})
                                               << "Eintrag „metadata“: Er nennt kein Gerät ([device 1]).";
    QTest::newRow("without capturefile") << session("total probes=1\nprobe1=A\n")
                                         << "Eintrag „metadata“: Der Schlüssel „capturefile“ fehlt in [device 1].";
    QTest::newRow("a capture file's name with a NUL")
        << session(QByteArray("capturefile=logic-1\0x\ntotal probes=1\nprobe1=A\n", 44))
        << "Eintrag „metadata“: capturefile=logic-1?x: kein Name eines Eintrags";
    QTest::newRow("without total probes") << session("capturefile=logic-1\nprobe1=A\n")
                                          << "Eintrag „metadata“: Der Schlüssel „total probes“ fehlt in [device 1].";
    QTest::newRow("no probes") << session("capturefile=logic-1\ntotal probes=0\n")
                               << "Eintrag „metadata“: total probes=0: keine Zahl von 1 bis 512";
    QTest::newRow("a probe beyond total probes")
        << session("capturefile=logic-1\ntotal probes=2\nprobe3=C\n")
        << "Eintrag „metadata“: probe3=C: Die Probe liegt außerhalb von „total probes“ (2).";
    QTest::newRow("samplerate 0") << session("capturefile=logic-1\ntotal probes=1\nprobe1=A\nsamplerate=0 Hz\n")
                                  << "Eintrag „metadata“: samplerate=0 Hz: Eine Samplerate von 0 Hz gibt es nicht.";
    // A sign is not part of a rate, so the text as a whole is rejected, unlike 0 Hz above, which
    // is readable but impossible.
    QTest::newRow("negative samplerate") << session(
        "capturefile=logic-1\ntotal probes=1\nprobe1=A\nsamplerate=-5 MHz\n")
                                         << "Eintrag „metadata“: samplerate=-5 MHz: keine Samplerate wie „1 MHz“";
    QTest::newRow("samplerate beyond 10 GHz")
        << session("capturefile=logic-1\ntotal probes=1\nprobe1=A\nsamplerate=20 GHz\n")
        << "Eintrag „metadata“: samplerate=20 GHz: Die Samplerate ist höher als 10 GHz.";
    QTest::newRow("samplerate in words") << session("capturefile=logic-1\ntotal probes=1\nprobe1=A\nsamplerate=fast\n")
                                         << "Eintrag „metadata“: samplerate=fast: keine Samplerate wie „1 MHz“";
    // Sixteen probes need two bytes per sample; a unitsize of 1 has room for eight. The value of
    // total probes counts, although only probe1 is named.
    QTest::newRow("unitsize too small for the probes")
        << session("capturefile=logic-1\ntotal probes=16\nprobe1=A\nunitsize=1\n")
        << "Eintrag „metadata“: unitsize=1: zu klein für 16 Probes";
    // An absent first chunk and an empty one are told apart: here the entry is missing, in the
    // next row it exists with no bytes.
    QTest::newRow("without samples") << archiveOf({{"version", "2"}, {"metadata", metadata(twoProbes)}})
                                     << "Eintrag „logic-1-1“: Er fehlt; die Sitzung enthält keine Samples.";
    QTest::newRow("an empty chunk") << session(twoProbes, QByteArray())
                                    << "Eintrag „logic-1-1“: Die Sitzung enthält keine Samples.";
    // Three bytes at two per sample leave one over, which is reported rather than dropped.
    QTest::newRow("a chunk of half samples")
        << session("capturefile=logic-1\ntotal probes=9\nprobe1=A\nunitsize=2\n", "\x01\x02\x03")
        << "Eintrag „logic-1-1“: 3 Bytes sind keine ganzen Samples zu 2 Bytes (unitsize).";

    // Stored without compression, the sample text appears literally in the archive, where the
    // replacement below can find it.
    QByteArray damaged
        = archiveOf({{"version", "2"}, {"metadata", metadata(twoProbes)}, {"logic-1-1", "SAMPLESAMPLESAMPLE", true}});
    // The new text has the same length, so sizes and offsets in the archive still fit. One changed
    // letter leaves only the stored checksum to reveal the damage.
    damaged.replace("SAMPLESAMPLE", "SAMPLESAMPLX");
    QTest::newRow("a chunk whose bytes were changed")
        << damaged << "Eintrag „logic-1-1“: Der Inhalt ist beschädigt (CRC error).";
}

void TestSigrokImport::brokenSessionsAreNamed()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);

    // The importer must give the same text whether it gets the bytes directly or goes through a
    // file, where the kind of file has to be recognised first. The file is overwritten by each
    // row.
    QCOMPARE(outcome(importSigrokSessionBytes(file)), message);
    // The same from a file.
    QCOMPARE(outcome(importCaptureFile(fileWith(dir.path(), QStringLiteral("broken.sr"), file))), message);
}

// Asks only for the channel names, as needed to offer a choice before an import. They are expected
// in probe order, with an empty error text.
void TestSigrokImport::channelsComeFromTheMetadata()
{
    const QString path
        = fileWith(dir.path(), QStringLiteral("names.sr"), session(twoProbes, QByteArray("\x01\x02", 2)));
    const ImportChannels channels = importChannels(path);
    QCOMPARE(channels.error, QString());
    QCOMPARE(channels.names, (QStringList{"A", "B"}));
}

QTEST_GUILESS_MAIN(TestSigrokImport)
#include "tst_sigrokimport.moc"
