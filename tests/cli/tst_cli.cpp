// quennix-cli against the virtual module over a pseudo-terminal, with no
// display; its capture files compared with the window's.
#include "RecordingDialogs.h"
#include "SigrokOracle.h"
#include "TestFiles.h"
#include "VirtualModuleProcess.h"
#include "WaitLimit.h"
#include "WindowControls.h"

#include "acquisition/TimeBase.h"
#include "cli/CommandTable.h"
#include "core/Protocol.h"
#include "decode/DecodeTable.h"
#include "decode/SpiDecoder.h"
#include "session/CaptureSession.h"
#include "session/QtSerialComm.h"
#include "view/TraceView.h"
#include "window/Start.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <sys/file.h>
#include <unistd.h>
#include <zip.h>

namespace {

// Starts quennix-cli as a child process and checks its exit code, its two output streams, the
// files it writes and the bytes a virtual module received. CliFixture owns the temporary folder
// and the module linked there, and runCli() returns one finished run as a CliRun. Where the window
// is the reference, WindowOnModule opens the real main window in the same folder and operates its
// controls by object name, and the results of both are compared. Command line and window share one
// port, so a run has ended before the window opens, and the module is stopped before runs that
// only read a file.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

/// The environment of a machine without a display.
QProcessEnvironment withoutDisplay()
{
    // Starts from the full environment, so that library paths and the like still reach the child.
    // QT_QPA_PLATFORM goes too: a platform set for the test program, which does show windows,
    // would otherwise hide that the command line needs a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

/// Runs quennix-cli with `arguments` in `folder`, without a display.
CliRun runCli(const QString& folder, const QStringList& arguments)
{
    // The program's path comes from the environment variable QUENNIX_CLI, which must be set for
    // the test run. The working directory matters as much as the arguments, because the COM links
    // are looked up in it.
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(withoutDisplay());
    process.start(qEnvironmentVariable("QUENNIX_CLI"), arguments);
    process.waitForFinished(WaitLimitMs);
    // A process ended by a signal gives -1. The tests expect 0, 1 or 2, so a crash cannot pass for
    // a reported failure.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

/// The virtual module linked as COM1 in a folder that is also the working
/// directory of every run of quennix-cli.
struct CliFixture {
    // The module is built on the folder's path, links itself there when started, and gets the
    // options of the test after the fixed baud rate. The constructor cannot report a failure to
    // the test, so it keeps the outcome in `linked`; a test checks that first and shows the
    // module's errorText() when it is false.
    explicit CliFixture(const QStringList& moduleOptions)
        : module(folder.path())
    {
        // start() returns an empty result when no link came about, so `linked` is true for a
        // non-empty one.
        linked
            = !module.start(QStringList{QStringLiteral("--baud"), QStringLiteral("4000000")} + moduleOptions).isEmpty();
    }

    // Starts the program without waiting for its end, for a test that must act while it is still
    // running. The caller owns the process. Folder and environment are the same as in runCli().
    void startCli(QProcess& process, const QStringList& arguments) const
    {
        process.setWorkingDirectory(folder.path());
        process.setProcessEnvironment(withoutDisplay());
        process.start(qEnvironmentVariable("QUENNIX_CLI"), arguments);
    }

    CliRun run(const QStringList& arguments) const { return runCli(folder.path(), arguments); }

    QString path(const QString& name) const { return folder.filePath(name); }

    /// Captures with no trigger condition into the file `name`; the exit status.
    int captureTo(const QString& name, int sampleTime, int pretrigger) const
    {
        // Eight times X leaves all channels out of the trigger, so the capture does not depend on
        // a level. The numbers are the module's codes, not times or percentages: sampleTime 4 is
        // 250 ns at 80 MHz, pretrigger 8 is 0 %.
        return run({"capture", "--trigger", "XXXXXXXX", "--sampletime", QString::number(sampleTime), "--pretrigger",
                    QString::number(pretrigger), "-o", path(name)})
            .exitCode;
    }

    // The folder must be declared before the module: members are built in this order, and the
    // module's constructor takes the folder's path. They are destroyed in reverse, so the module
    // goes before the folder that holds its link is deleted.
    QTemporaryDir folder;
    VirtualModuleProcess module;
    bool linked = false;
};

/// An export with the module it names replaced by "<Modul>": the window names
/// the module it identified, a capture file names none.
QByteArray withoutModule(const QByteArray& bytes)
{
    // Covers both wordings, that of an identified module and that of none, so that either side of
    // a comparison ends up with the same mark. The date is taken out first, since two exports made
    // one after the other may differ in it.
    static const QRegularExpression module(QStringLiteral("Kein AVR-Quennix-Modul erkannt|AVR-Quennix-Modul, Hardware "
                                                          "Version .*?, Software Version .*?, Speicher \\d+ Sample"));
    return QString::fromUtf8(withoutVcdDate(bytes)).replace(module, QStringLiteral("<Modul>")).toUtf8();
}

/// The entries of a ZIP archive by name, each without the module it names;
/// nothing when it cannot be read.
QMap<QString, QByteArray> zipEntriesWithoutModule(const QString& path)
{
    QMap<QString, QByteArray> entries;
    // The map is also empty when the archive cannot be opened, so two unreadable archives compare
    // as equal. A caller has to make sure in another way that there was something to read.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (!archive)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !file)
            continue;
        // The buffer has the unpacked size from the entry's header and is filled by zip_fread()
        // right after, so it needs no initial value.
        QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
        zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        entries.insert(QString::fromUtf8(stat.name), withoutModule(bytes));
    }
    zip_close(archive);
    return entries;
}

/// The main window on the real port in `folder`, identified.
struct WindowOnModule {
    // Remembers the working directory before changing it. The window is created only after the
    // change, so that it finds the COM1 link of this folder and not something in the directory the
    // tests were started from.
    explicit WindowOnModule(const QString& folder)
        : previous(QDir::currentPath())
    {
        QDir::setCurrent(folder);
        window = std::make_unique<Start>(session, dialogs);
    }
    // Destroys the window while its folder is still the working directory, and only then goes
    // back. In a test this object is declared after the CliFixture, so it is also gone before the
    // module and the folder are.
    ~WindowOnModule()
    {
        window.reset();
        QDir::setCurrent(previous);
    }
    // Finds a control by its object name and type. The result is null when either does not match,
    // and the callers use it without a check, so a renamed control shows up as a crash of the
    // test.
    template <typename T> T* child(const QString& name) const { return window->findChild<T*>(name); }

    /// Waits for the identification and loads the capture file at `path`.
    void load(const QString& path)
    {
        // The first message tells that the identification is over. Loading must wait for it, since
        // the window works with the module it identified.
        QTRY_VERIFY_WITH_TIMEOUT(!dialogs.messages.isEmpty(), WaitLimitMs);
        // Drops the identification's message, so that a test which later expects no messages sees
        // just those of its own steps.
        dialogs.messages.clear();
        // The file name is queued before the action is triggered, because the action asks for it
        // while it runs.
        dialogs.fileAnswers << path;
        child<QAction>(QStringLiteral("LA_Load"))->trigger();
    }

    /// Opens the protocol list, makes the choices (pairs of a control's name
    /// and the text to choose, "x" for a check box), decodes and returns the table as CSV.
    QString protocolListCsv(const QStringList& choices)
    {
        // Works through the choices in list order and then reads the table's model. On a missing
        // list or control it returns a short text without a line break, which the callers
        // recognise because a real table has a header line and at least one row.
        child<QAction>(QStringLiteral("LA_Protokoll_Liste"))->trigger();
        QWidget* list = WindowControls::topLevel(QStringLiteral("Protokoll_Liste"));
        if (!list || !QTest::qWaitForWindowExposed(list))
            return QStringLiteral("no protocol list");
        // Goes through the list in pairs, so it must hold an even number of texts: {"B_Mode", "3"}
        // sets the control B_Mode to its entry "3". The callers name B_Protokoll first and the
        // settings of that protocol after it.
        for (int i = 0; i < choices.size(); i += 2) {
            QWidget* control = list->findChild<QWidget*>(choices[i]);
            if (!control)
                return QStringLiteral("no control ") + choices[i];
            // A combo box needs the entry's exact text, as in "gerade" or "Kanal 4": findText()
            // gives -1 for an unknown one, and the box is then left without a selection. For a
            // check box the text is not read; the click toggles it, so "x" ticks a box that was
            // clear before.
            if (auto* box = qobject_cast<QComboBox*>(control))
                box->setCurrentIndex(box->findText(choices[i + 1]));
            else if (auto* spin = qobject_cast<QSpinBox*>(control))
                spin->setValue(choices[i + 1].toInt());
            else if (auto* check = qobject_cast<QCheckBox*>(control))
                QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(check->height() / 2, check->height() / 2));
        }
        QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("B_Decode")), Qt::LeftButton);
        return static_cast<const DecodeTableModel*>(list->findChild<QTableView*>(QStringLiteral("Tabelle"))->model())
            ->csv();
    }

    // The window's own data, for tests that compute the expected result with the decoder directly
    // instead of reading it from a table.
    const Capture& capture() const { return session.capture(); }
    const ViewState& view() const { return child<TraceView>(QStringLiteral("TraceView"))->viewState(); }

    // The window is given references to session and dialogs, so it is declared after them and must
    // not outlive them.
    QString previous;
    CaptureSession session{std::make_unique<QtSerialComm>()};
    RecordingDialogs dialogs;
    std::unique_ptr<Start> window;
};

}  // namespace

// Qt Test runs the private slots in this order and calls a test once for each row of the function
// of the same name with _data. Each test builds its own temporary folder, and its own module where
// it needs one, so no files or received bytes pass from one test or row to the next.
class TestCli : public QObject {
    Q_OBJECT
private slots:
    void identifyPrintsTheModule_data();
    void identifyPrintsTheModule();
    void captureFileEqualsTheWindowsSave_data();
    void captureFileEqualsTheWindowsSave();
    void countRepeatsAsAutoMode();
    void decodeSpiReadsTheFileAsTheWindowDoes();
    void exportEqualsTheWindowsExport_data();
    void exportEqualsTheWindowsExport();
    void captureWritesByExtension();
    void decodeRowsEqualTheProtocolList_data();
    void decodeRowsEqualTheProtocolList();
    void uartFileAtAnySampleTimeDecodesAlike_data();
    void uartFileAtAnySampleTimeDecodesAlike();
    void failuresAreSaidClearly_data();
    void failuresAreSaidClearly();
    void portInUseByAnotherProgram();
    void terminationStopsTheCapture();
    void helpOfEveryCommand_data();
    void helpOfEveryCommand();
    void overview_data();
    void overview();
    void versionIsTheProjects();
    void identifyAsJson_data();
    void identifyAsJson();
    void decodeJsonEqualsTheCsv_data();
    void decodeJsonEqualsTheCsv();
    void sampleTimeByValue_data();
    void sampleTimeByValue();
    void sampleTimeNotOfferedAsksNoCapture();
    void comLinkOfTheWorkingDirectory();
    void unwritableOutputAsksNothingOfTheModule_data();
    void unwritableOutputAsksNothingOfTheModule();
};

// The sample count is the memory's number times 1000, not 1024: 32k gives 32000 samples.
void TestCli::identifyPrintsTheModule_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");
    QTest::newRow("80 MHz, 32k") << QStringList{"--clock", "80", "--memory", "32k", "--hw", "1.2", "--sw", "2.3"}
                                 << "Takt: 80MHz\nSpeicher: 32kB\nSamples: 32000\nHardware: 1.2\nFirmware: 2.3\n";
    QTest::newRow("50 MHz, 4k") << QStringList{"--clock", "50", "--memory", "4k", "--hw", "1.0", "--sw", "1.9"}
                                << "Takt: 50MHz\nSpeicher: 4kB\nSamples: 4000\nHardware: 1.0\nFirmware: 1.9\n";
}

void TestCli::identifyPrintsTheModule()
{
    // The error output is compared before the exit code, here and in the other tests, because a
    // failed comparison ends the test: the program's own message then appears in the log instead
    // of a bare number.
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    CliFixture f(options);
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    const CliRun run = f.run({QStringLiteral("identify")});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expected);
    // The settings file belongs to the window: the command line never makes it.
    QVERIFY(!QFile::exists(f.path(QStringLiteral("Quennix.ini"))));
}

void TestCli::captureFileEqualsTheWindowsSave_data()
{
    // The trigger text is read from the left as channel 7 down to 0: in "XXHXXXXX" the H stands at
    // index 2, which is channel 7 - 2 = 5. Pretrigger codes count down in steps of 12,5 %, so code
    // 4 is (8 - 4) * 12,5 = 50 % and code 7 is 12,5 %.
    QTest::addColumn<QString>("memory");
    QTest::addColumn<QString>("trigger");  // channel 7 first
    QTest::addColumn<int>("sampleTime");
    QTest::addColumn<int>("pretrigger");  // code: 8 = 0 %, 1 = 87,5 %
    QTest::newRow("4k, channel 5 high, 50 %") << "4k"
                                              << "XXHXXXXX" << 3 << 4;
    QTest::newRow("32k in two halves, channel 4 low, 12,5 %") << "32k"
                                                              << "XXXLXXXX" << 15 << 7;
}

// Makes the same capture twice, first by the command line and then in the window on the same
// module, and requires the two files to be equal byte for byte. The command line's run has to be
// over before the window opens, since the port serves one program at a time.
void TestCli::captureFileEqualsTheWindowsSave()
{
    QFETCH(QString, memory);
    QFETCH(QString, trigger);
    QFETCH(int, sampleTime);
    QFETCH(int, pretrigger);

    CliFixture f({QStringLiteral("--memory"), memory});
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    const CliRun run = f.run({"capture", "--trigger", trigger, "--sampletime", QString::number(sampleTime),
                              "--pretrigger", QString::number(pretrigger), "-o", f.path("cli.qnd")});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);

    // The same capture made in the window and saved there.
    WindowOnModule w(f.folder.path());
    // Waits as load() does, but loads nothing: the capture here is to come from the module.
    QTRY_VERIFY_WITH_TIMEOUT(!w.dialogs.messages.isEmpty(), WaitLimitMs);
    w.dialogs.messages.clear();
    // Carries the trigger text over to the eight combo boxes. For "XXHXXXXX" the pass with i = 2
    // sets T_Kanal(5) to index 1, because the boxes list X, H and L in the order of the text
    // "XHL".
    for (int i = 0; i < 8; ++i)
        w.child<QComboBox>(QStringLiteral("T_Kanal(%1)").arg(7 - i))
            ->setCurrentIndex(QStringLiteral("XHL").indexOf(trigger[i]));
    w.child<QComboBox>(QStringLiteral("B_Sampletime"))->setCurrentIndex(sampleTime);
    // The list runs from 0 % upwards while the codes run downwards, hence the subtraction: code 7,
    // 12,5 %, is entry 1.
    w.child<QComboBox>(QStringLiteral("B_Pretrigger"))->setCurrentIndex(8 - pretrigger);
    auto* start = w.child<QPushButton>(QStringLiteral("B_Start"));
    QTest::mouseClick(start, Qt::LeftButton);
    // The start button is enabled again when the capture is over, so this waits for its end. The
    // check for messages after it makes sure that it did not end in one.
    QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), WaitLimitMs);
    QVERIFY(w.dialogs.messages.isEmpty());
    w.dialogs.fileAnswers << f.path(QStringLiteral("window.qnd"));
    w.child<QAction>(QStringLiteral("LA_Save"))->trigger();

    // The window's file must have content first, so that two empty results cannot count as equal.
    const QByteArray saved = contentsOf(f.path(QStringLiteral("window.qnd")));
    QVERIFY(!saved.isEmpty());
    QCOMPARE(contentsOf(f.path(QStringLiteral("cli.qnd"))), saved);
}

// With --count the name given after -o serves as a pattern: run.qnd becomes run-1.qnd to
// run-3.qnd, and no file of the plain name is written. The test then compares what was sent to the
// module.
void TestCli::countRepeatsAsAutoMode()
{
    CliFixture f({QStringLiteral("--memory"), QStringLiteral("32k")});
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    const CliRun run = f.run({"capture", "--trigger", "XXXXXXXX", "--sampletime", "0", "--pretrigger", "8", "-o",
                              f.path("run.qnd"), "--count", "3"});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    for (int i = 1; i <= 3; ++i)
        QVERIFY(QFile::exists(f.path(QStringLiteral("run-%1.qnd").arg(i))));
    QVERIFY(!QFile::exists(f.path(QStringLiteral("run.qnd"))));
    // Reset and identify, then three capture frames, each followed by "*" for its second half.
    const QByteArray frame("\x0b\xff\xff\x00\x08\x00\x00*", 8);
    // The received bytes hold everything since the module started, so the reset and the
    // identification frame are cut off. What remains must be exactly 3 * 8 = 24 bytes: nothing may
    // be sent between the captures or after the last one. Bytes 3 and 4 of a frame are the
    // sample-time code 0 and the pretrigger code 8 from the command line. The frame contains zero
    // bytes, which is why its length is given explicitly.
    QCOMPARE(f.module.receivedBytes().mid(Protocol::ResetByteCount + int(Protocol::FrameLength)),
             frame + frame + frame);
}

// The expected text comes from calling decodeSpi() on the capture the window has loaded, with the
// window's markers. The command line decodes the same file and must print that text and a line
// break, nothing else.
void TestCli::decodeSpiReadsTheFileAsTheWindowDoes()
{
    CliFixture f({QStringLiteral("--memory"), QStringLiteral("16k")});
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    QCOMPARE(
        f.run({"capture", "--trigger", "XXXXXHXX", "--sampletime", "4", "--pretrigger", "6", "-o", f.path("spi.qnd")})
            .exitCode,
        0);

    // The window, identified by the 16k module that made the file, loads it.
    WindowOnModule w(f.folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(!w.dialogs.messages.isEmpty(), WaitLimitMs);
    w.dialogs.fileAnswers << f.path(QStringLiteral("spi.qnd"));
    w.child<QAction>(QStringLiteral("LA_Load"))->trigger();
    // The masks stand in the order clock, MOSI, MISO, and have to match --sck 2, --mosi 1 and
    // --miso 0 below. The capture's trigger, "XXXXXHXX", is a high level on channel 2, the clock
    // line.
    SpiRequest request;
    request.masks = {spiChannelMask(2), spiChannelMask(1), spiChannelMask(0)};
    const QString shown = decodeSpi(w.capture(), {w.view().Marker1_Pos, w.view().Marker2_Pos}, request).constLast();
    // The last line must be decoded data. Without this check, a message from the decoder could be
    // taken as the expected output.
    QVERIFY2(shown.startsWith(QStringLiteral("In: ")), qPrintable(shown));

    f.module.stop();  // decoding a file needs no port
    const CliRun run
        = f.run({"decode", "spi", f.path("spi.qnd"), "--sck", "2", "--mosi", "1", "--miso", "0", "--from", "T"});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, shown + QStringLiteral("\n"));
}

void TestCli::exportEqualsTheWindowsExport_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("entry");  // the window's menu entry
    QTest::newRow("capture file") << ".qnd"
                                  << "LA_Save";
    QTest::newRow("VCD") << ".vcd"
                         << "LA_Export_VCD";
    QTest::newRow("sigrok session") << ".sr"
                                    << "LA_Export_SR";
    QTest::newRow("CSV") << ".csv"
                         << "LA_Export_CSV";
}

void TestCli::exportEqualsTheWindowsExport()
{
    QFETCH(QString, extension);
    QFETCH(QString, entry);
    // The clock is set to 50 MHz and named again for the export, because a capture file does not
    // name its module and the same sample-time code means different times: code 1 is 50 ns at 50
    // MHz and 25 ns at 80 MHz.
    CliFixture f({QStringLiteral("--memory"), QStringLiteral("4k"), QStringLiteral("--clock"), QStringLiteral("50")});
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    QCOMPARE(f.captureTo(QStringLiteral("cli.qnd"), 3, 4), 0);

    // The window loads the capture, hides channel 2 and saves it so: its file
    // is the one the command line exports.
    WindowOnModule w(f.folder.path());
    w.load(f.path(QStringLiteral("cli.qnd")));
    // A hidden channel makes the export depend on what the file says about the view, not just on
    // the samples.
    QTest::mouseClick(w.child<QCheckBox>(QStringLiteral("Kanal(2)")), Qt::LeftButton);
    w.dialogs.fileAnswers << f.path(QStringLiteral("hidden.qnd"));
    w.child<QAction>(QStringLiteral("LA_Save"))->trigger();
    w.dialogs.fileAnswers << f.path(QStringLiteral("window") + extension);
    w.child<QAction>(entry)->trigger();
    QCOMPARE(w.dialogs.messages, QStringList());

    f.module.stop();  // exporting a file needs no port
    // For the extension .qnd the output is cli.qnd, the name of the capture made at the start.
    // That row therefore also has the export replace an existing file, whose old content still
    // showed channel 2.
    const CliRun run = f.run({"export", f.path("hidden.qnd"), "-o", f.path("cli") + extension, "--clock", "50"});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    const QString windowPath = f.path(QStringLiteral("window") + extension);
    const QString cliPath = f.path(QStringLiteral("cli") + extension);
    QVERIFY(!contentsOf(windowPath).isEmpty());
    // ZIP archives record times and other details of their making, so two with the same content
    // need not be equal as files. The entries are compared instead, by name and unpacked content.
    if (extension == QLatin1String(".sr"))
        QCOMPARE(zipEntriesWithoutModule(cliPath), zipEntriesWithoutModule(windowPath));
    else
        QCOMPARE(withoutModule(contentsOf(cliPath)), withoutModule(contentsOf(windowPath)));
}

void TestCli::captureWritesByExtension()
{
    CliFixture f({QStringLiteral("--memory"), QStringLiteral("8k")});
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    // Ends with "-o", so that the loop just has to append the file name. The channels are given
    // out of order on purpose: the CSV header checked at the end must list them as 0, 3, 5.
    const QStringList capture{"capture",      "--trigger", "XXXXXHXX",   "--sampletime", "2",
                              "--pretrigger", "6",         "--channels", "5,0,3",        "-o"};
    for (const QString& name : {QStringLiteral("capture.qnd"), QStringLiteral("capture.sr")}) {
        const CliRun run = f.run(capture + QStringList{f.path(name)});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
    }
    // The module's signals repeat, so the same set-up captures the same samples.
    QCOMPARE(f.run({"export", f.path("capture.qnd"), "-o", f.path("export.sr")}).exitCode, 0);
    const QMap<QString, QByteArray> captured = zipEntriesWithoutModule(f.path(QStringLiteral("capture.sr")));
    // An archive that cannot be read gives an empty map, and two empty maps are equal. Asking for
    // the sample data by its entry name rules that out before the comparison.
    QVERIFY(captured.contains(QStringLiteral("logic-1-1")));
    QCOMPARE(captured, zipEntriesWithoutModule(f.path(QStringLiteral("export.sr"))));
    QCOMPARE(f.run({"export", f.path("capture.qnd"), "-o", f.path("export.csv")}).exitCode, 0);
    QVERIFY(contentsOf(f.path(QStringLiteral("export.csv"))).contains("Sample,Zeit_s,Kanal 0,Kanal 3,Kanal 5\n"));
}

// A row describes the same settings twice, as options and as choices in the window. Options and
// choices left out are tested as well: the row with mode 3 names no clock or data channel on
// either side, so it passes only if both have equivalent defaults. The baud rate 41667 follows
// from 96 samples per bit at 250 ns, which is 24 µs.
void TestCli::decodeRowsEqualTheProtocolList_data()
{
    QTest::addColumn<QStringList>("moduleOptions");
    QTest::addColumn<QStringList>("arguments");  // after "decode"
    QTest::addColumn<QStringList>("choices");    // list, entry, … in the protocol list
    QTest::newRow("SPI mode 0") << QStringList{}
                                << QStringList{"spi", "--sck", "2", "--mosi", "1", "--miso", "0", "--mode", "0"}
                                << QStringList{"B_Protokoll", "SPI",    "B_SCK",   "Kanal 2", "B_MOSI",
                                               "Kanal 1",     "B_MISO", "Kanal 0", "B_Mode",  "0"};
    QTest::newRow("SPI mode 3, LSB first, CS on channel 4")
        << QStringList{} << QStringList{"spi", "--mode", "3", "--cs", "4", "--lsb-first"}
        << QStringList{"B_Protokoll", "SPI", "B_CS", "Kanal 4", "B_Mode", "3", "B_LSB_First", "x"};
    QTest::newRow("UART 8N1") << QStringList{} << QStringList{"uart", "--rx", "3", "--baud", "41667"}
                              << QStringList{"B_Protokoll", "UART", "B_RX", "Kanal 3", "B_Baud", "41667"};
    QTest::newRow("UART, even parity, 2 stop bits, inverted")
        << QStringList{}
        << QStringList{"uart", "--baud", "41667", "--bits", "7", "--parity", "even", "--stop", "2", "--inverted"}
        << QStringList{"B_Protokoll", "UART",   "B_Baud", "41667", "B_Bits",     "7",
                       "B_Parity",    "gerade", "B_Stop", "2",     "B_Inverted", "x"};
    QTest::newRow("I²C") << QStringList{"--i2c"} << QStringList{"i2c", "--scl", "4", "--sda", "5"}
                         << QStringList{"B_Protokoll", "I²C", "B_SCL", "Kanal 4", "B_SDA", "Kanal 5"};
}

void TestCli::decodeRowsEqualTheProtocolList()
{
    // The file is captured once and decoded on both sides, so a difference in the output can come
    // from the decoding or the table alone and not from the samples.
    QFETCH(QStringList, moduleOptions);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, choices);
    CliFixture f(moduleOptions);
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    QCOMPARE(f.captureTo(QStringLiteral("bus.qnd"), 4, 6), 0);

    WindowOnModule w(f.folder.path());
    w.load(f.path(QStringLiteral("bus.qnd")));
    const QString listed = w.protocolListCsv(choices);
    // One line break belongs to the header, so more than one means that at least one row was
    // decoded. The texts protocolListCsv() returns when a control is missing fail here too.
    QVERIFY(listed.count(u'\n') > 1);

    f.module.stop();  // decoding a file needs no port
    // The file name goes between the protocol and its options: "decode spi bus.qnd --sck 2" and so
    // on.
    const CliRun run
        = f.run(QStringList{"decode"} + arguments.mid(0, 1) + QStringList{f.path("bus.qnd")} + arguments.mid(1));
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, listed);
}

void TestCli::uartFileAtAnySampleTimeDecodesAlike_data()
{
    // The baud rate follows from the sample time, as 1 / (96 * sample time): at 12,5 ns a bit
    // lasts 1,2 µs, which is 833333 baud, and at 1 µs it lasts 96 µs, which is 10417 baud. Codes
    // repeat between the clocks with other times, so a row must name both.
    QTest::addColumn<int>("clock");
    QTest::addColumn<int>("sampleTime");
    QTest::addColumn<int>("baud");

    // A bit of the module's serial line lasts 96 samples.
    QTest::newRow("80 MHz, 12,5 ns") << 80 << 0 << 833'333;
    QTest::newRow("80 MHz, 25 ns") << 80 << 1 << 416'667;
    QTest::newRow("80 MHz, 250 ns") << 80 << 4 << 41'667;
    QTest::newRow("80 MHz, 2,5 \u00B5s") << 80 << 7 << 4'167;
    QTest::newRow("80 MHz, 12,5 \u00B5s") << 80 << 9 << 833;
    QTest::newRow("50 MHz, 20 ns") << 50 << 0 << 520'833;
    QTest::newRow("50 MHz, 1 \u00B5s") << 50 << 5 << 10'417;
    QTest::newRow("50 MHz, 10 \u00B5s") << 50 << 8 << 1'042;
}

void TestCli::uartFileAtAnySampleTimeDecodesAlike()
{
    QFETCH(int, clock);
    QFETCH(int, sampleTime);
    QFETCH(int, baud);
    CliFixture f({QStringLiteral("--clock"), QString::number(clock), QStringLiteral("--memory"), QStringLiteral("8k")});
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    const QString file = f.path(QStringLiteral("uart.qnd"));
    // Pretrigger code 8 puts the whole memory after the trigger. The 8000 samples of the 8k module
    // hold about 83 bits of 96 samples, enough for the three characters required further down.
    QCOMPARE(f.captureTo(QStringLiteral("uart.qnd"), sampleTime, 8), 0);

    WindowOnModule w(f.folder.path());
    w.load(file);
    // This table is the reference twice: the command line's output must equal it, and the
    // characters sigrok-cli reads must agree with its value column.
    const QString listed
        = w.protocolListCsv({"B_Protokoll", "UART", "B_RX", "Kanal 3", "B_Baud", QString::number(baud)});

    f.module.stop();
    const QStringList clockOption{QStringLiteral("--clock"), QString::number(clock)};
    const CliRun decoded
        = f.run(QStringList{"decode", "uart", file, "--rx", "3", "--baud", QString::number(baud)} + clockOption);
    QCOMPARE(decoded.err, QString());
    QCOMPARE(decoded.out, listed);

    // sigrok-cli reads the same characters from our sigrok session of the
    // file, which carries the capture's sample rate.
    QStringList values;
    // Skips the header line and takes the third field, the value. Its leading "$" is dropped, so
    // "$A5" becomes "A5", the form in which sigrok's text is compared after toUpper().
    for (const QString& line : listed.split(u'\n', Qt::SkipEmptyParts).mid(1)) {
        const QString value = line.section(u',', 2, 2);
        if (!value.isEmpty())  // a character cut short by the capture's end has none
            values << value.mid(1);
    }
    QVERIFY2(values.size() >= 3, qPrintable(listed));
    const QString session = f.path(QStringLiteral("uart.sr"));
    QCOMPARE(f.run(QStringList{"export", file, "-o", session} + clockOption).exitCode, 0);
    // The channel is addressed by the name the session file gives it, so this also depends on the
    // export naming it "Kanal 3".
    const SigrokResult sigrok
        = sigrokDecodeFile(session, QStringLiteral("uart:rx=Kanal 3:baudrate=%1").arg(baud), QStringLiteral("rx-data"));
    QVERIFY2(sigrok.error.isEmpty(), qPrintable(sigrok.error));
    QStringList sigrokValues;
    for (const SigrokAnnotation& annotation : sigrok.annotations)
        sigrokValues << annotation.text.toUpper();
    // sigrok names the data bits of a character the capture ends in before
    // its stop bit; the list marks that one incomplete, without a value.
    QVERIFY(sigrokValues.size() - values.size() <= 1);
    // If sigrok found fewer characters than the list, mid() returns a shorter list and the
    // comparison fails, so a missing character is noticed as well as a wrong one.
    QCOMPARE(sigrokValues.mid(0, values.size()), values);
}

// The exit code separates two kinds of failure: 1 when the port or the module fails, 2 when the
// command line asks for something invalid. Sample-time code 15 counts as the second kind, although
// it takes the module's clock to know that the codes end at 14. The messages are fragments to be
// found in the error output; those with "Aufruf" also check which usage text follows the message.
void TestCli::failuresAreSaidClearly_data()
{
    QTest::addColumn<QStringList>("moduleOptions");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // The time-out of 1 s keeps the rows short in which the module does not answer. The file name
    // x.qnd is the one whose absence is checked after each row.
    const QStringList capture{"capture", "--trigger", "XXXXXXXX", "--sampletime", "0", "--pretrigger",
                              "8",       "-o",        "x.qnd",    "--timeout",    "1"};
    QTest::newRow("a port that does not exist") << QStringList{} << QStringList{"identify", "--port", "nowhere"} << 1
                                                << "Die Schnittstelle nowhere gibt es nicht";
    QTest::newRow("a reply not from the module")
        << QStringList{"--garbage"} << QStringList{"identify"} << 1 << "kommt nicht vom Modul";
    QTest::newRow("no capture within the time-out")
        << QStringList{"--no-reply"} << capture << 1 << "innerhalb von 1 s (Aufzeichnung 1)";
    QTest::newRow("the module vanishes") << QStringList{"--vanish-after", "100"} << capture << 1
                                         << "ist nicht mehr erreichbar";
    QTest::newRow("a sample-time code the 50 MHz module lacks")
        << QStringList{"--clock", "50"}
        << QStringList{"capture", "--trigger", "XXXXXXXX", "--sampletime", "15", "--pretrigger", "8", "-o", "x.qnd"}
        << 2 << "Abtastzeit-Codes 0 bis 14";
    QTest::newRow("a trigger pattern of 7 characters")
        << QStringList{} << QStringList{"capture", "--trigger", "XXXXXXX"} << 2 << "8 Zeichen";
    QTest::newRow("an unknown command") << QStringList{} << QStringList{"record"} << 2 << "Unbekannter Befehl";
    QTest::newRow("an output of another format")
        << QStringList{}
        << QStringList{"capture", "--trigger", "XXXXXXXX", "--sampletime", "0", "--pretrigger", "8", "-o", "x.txt"} << 2
        << ".qnd, .vcd, .sr oder .csv";
    QTest::newRow("an option without its value shows the command's usage")
        << QStringList{} << QStringList{"capture", "--count"} << 2
        << "Der Option --count fehlt ihr Wert.\n\nAufruf: quennix-cli capture";
    QTest::newRow("an option of another command shows that command's usage")
        << QStringList{} << QStringList{"identify", "--count", "2"} << 2 << "\n\nAufruf: quennix-cli identify";
    QTest::newRow("no command shows the overview")
        << QStringList{} << QStringList{} << 2 << "Kein Befehl angegeben.\n\nAufruf: quennix-cli BEFEHL";
    QTest::newRow("help for an unknown command")
        << QStringList{} << QStringList{"help", "record"} << 2 << "Unbekannter Befehl \"record\"";
    QTest::newRow("JSON where the command has none")
        << QStringList{} << QStringList{"export", "x.qnd", "-o", "y.csv", "--json"} << 2
        << "Unbekannte Option für \"export\": --json";
    QTest::newRow("a sample time that is neither code nor time")
        << QStringList{}
        << QStringList{"capture", "--trigger", "XXXXXXXX", "--sampletime", "fast", "--pretrigger", "8", "-o", "x.qnd"}
        << 2 << "oder eine Zeit wie 1us";
    QTest::newRow("a COM port above 9") << QStringList{} << QStringList{"identify", "--port", "COM10"} << 2
                                        << "COM1 bis COM9";
}

void TestCli::failuresAreSaidClearly()
{
    QFETCH(QStringList, moduleOptions);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    // The module is linked in all rows, also where the arguments are wrong, so that a failure
    // comes from the case described and not from a missing port.
    CliFixture f(moduleOptions);
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    const CliRun run = f.run(arguments);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(run.exitCode, exitCode);
    // Messages belong on the error output alone: a script that reads the standard output must not
    // take one for data. No capture file may be left behind either.
    QCOMPARE(run.out, QString());
    QVERIFY(!QFile::exists(f.path(QStringLiteral("x.qnd"))));
}

void TestCli::portInUseByAnotherProgram()
{
    CliFixture f({});
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    // Another program holds the terminal and its lock, as picocom does.
    QFile other(f.module.slavePath());
    QVERIFY(other.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
    // LOCK_NB makes the call fail at once instead of waiting if the lock is already taken. The
    // lock lasts as long as `other` is open, so the file must stay in scope until the run is over.
    QCOMPARE(::flock(other.handle(), LOCK_EX | LOCK_NB), 0);
    const CliRun run = f.run({QStringLiteral("identify")});
    QVERIFY2(run.err.contains(QStringLiteral("von einem anderen Programm benutzt")), qPrintable(run.err));
    QCOMPARE(run.exitCode, 1);
}

// Sends the terminate signal during a capture and checks both ends: the program must exit by
// itself with code 1 and a message, and the module must get the stop byte. The long time-out of 60
// s keeps the program waiting until the signal comes.
void TestCli::terminationStopsTheCapture()
{
    CliFixture f({QStringLiteral("--no-reply"), QStringLiteral("--memory"), QStringLiteral("4k")});
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    QProcess cli;
    f.startCli(cli, {"capture", "--trigger", "XXXXXXXX", "--sampletime", "0", "--pretrigger", "8", "-o",
                     f.path("x.qnd"), "--timeout", "60"});
    // The module first gets the reset, then the identification frame and the capture frame. With
    // --no-reply the identification is still answered, and the capture is not. Once this many
    // bytes have arrived, the program is waiting for samples, which is the moment to stop it.
    const int frameEnd = Protocol::ResetByteCount + 2 * int(Protocol::FrameLength);
    QTRY_VERIFY_WITH_TIMEOUT(f.module.receivedBytes().size() >= frameEnd, WaitLimitMs);
    cli.terminate();
    QVERIFY(cli.waitForFinished(WaitLimitMs));
    // A normal exit shows that the program handled the signal itself. If it had simply been
    // killed, the status would be a crash and the stop byte would not have been sent.
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 1);
    QVERIFY(QString::fromUtf8(cli.readAllStandardError()).contains(QStringLiteral("Abgebrochen")));
    // Waits, because the module may read the byte only after the program has ended. Exactly one
    // byte may follow the capture frame.
    QTRY_COMPARE_WITH_TIMEOUT(f.module.receivedBytes().mid(frameEnd), QByteArray(1, char(Protocol::StopByte)),
                              WaitLimitMs);
    QVERIFY(!QFile::exists(f.path(QStringLiteral("x.qnd"))));
}

void TestCli::helpOfEveryCommand_data()
{
    // The rows come from the program's own command table, so a command added there is tested for
    // its help without a change here.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("arguments");
    for (const CliCommand& command : cliCommands()) {
        const QString name = command.name;
        QTest::newRow(qPrintable(name + QStringLiteral(" --help"))) << name << QStringList{name, "--help"};
        QTest::newRow(qPrintable(name + QStringLiteral(" -h"))) << name << QStringList{name, "-h"};
        QTest::newRow(qPrintable(QStringLiteral("help ") + name)) << name << QStringList{"help", name};
        // The help wins over what else the line holds, complete or not.
        QTest::newRow(qPrintable(name + QStringLiteral(" with other words and --help")))
            << name << QStringList{name, "spi", "--json", "--help"};
    }
}

void TestCli::helpOfEveryCommand()
{
    QFETCH(QString, command);
    QFETCH(QStringList, arguments);
    QTemporaryDir folder;  // no module: help asks none
    const CliRun run = runCli(folder.path(), arguments);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith(QStringLiteral("Aufruf: quennix-cli ") + command + u' '), qPrintable(run.out));
    QVERIFY(run.out.endsWith(QStringLiteral("  -h, --help            zeigt diese Hilfe\n")));
    // All ways of asking must give the same text, with "help" and the command's name as the
    // reference.
    QCOMPARE(run.out, runCli(folder.path(), {"help", command}).out);

    // Every option the usage lines name is explained in the list below them.
    const QStringList blocks = run.out.split(QStringLiteral("\n\n"));
    // Blank lines separate the blocks of the help. The first holds the usage lines, the last the
    // list of options, which the check for the line on -h above has already found at the end.
    const QString usage = blocks.first();
    const QString explained = blocks.last();
    // The lookbehind keeps a hyphen inside a word from starting an option: without it,
    // "quennix-cli" would yield an option "-cli".
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])(--?[a-z][a-z0-9-]*)"));
    for (auto match = option.globalMatch(usage); match.hasNext();) {
        const QString name = match.next().captured(1);
        // An option counts as explained when it stands at the start of a list line, after two
        // spaces and perhaps another form: in "  -h, --help" the group takes "-h, ". The character
        // required after the name keeps a longer option that begins alike from passing for it.
        const QRegularExpression listed(QStringLiteral("^  (\\S*[/, ])?") + QRegularExpression::escape(name)
                                            + QStringLiteral("[ /,\\n]"),
                                        QRegularExpression::MultilineOption);
        QVERIFY2(listed.match(explained + u'\n').hasMatch(), qPrintable(name));
    }
    // Asking for help must not create a settings file or anything else in the working directory.
    QVERIFY(QDir(folder.path()).isEmpty());
}

void TestCli::overview_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--help") << QStringList{"--help"};
    QTest::newRow("-h") << QStringList{"-h"};
    QTest::newRow("help") << QStringList{"help"};
}

void TestCli::overview()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir folder;
    const CliRun run = runCli(folder.path(), arguments);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.startsWith(QStringLiteral("Aufruf: quennix-cli BEFEHL [OPTIONEN]\n")));
    for (const CliCommand& command : cliCommands()) {
        // The summary is escaped because its punctuation could have a meaning in a regular
        // expression. The number of spaces between name and summary is left open, as it depends on
        // the alignment of the column.
        const QRegularExpression line(QStringLiteral("\n  ") + command.name + QStringLiteral(" +")
                                      + QRegularExpression::escape(command.summary) + u'\n');
        QVERIFY2(line.match(run.out).hasMatch(), qPrintable(command.name));
    }
}

void TestCli::versionIsTheProjects()
{
    QTemporaryDir folder;
    const CliRun run = runCli(folder.path(), {"--version"});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    // QUENNIX_VERSION must be a string literal from the build, since it is joined with its
    // neighbours at compile time.
    QCOMPARE(run.out, QStringLiteral("quennix-cli " QUENNIX_VERSION "\n"));
}

void TestCli::identifyAsJson_data()
{
    QTest::addColumn<int>("clock");
    QTest::addColumn<QString>("memory");
    // All four memory sizes at both clocks, which makes eight rows.
    for (const int clock : {50, 80}) {
        for (const char* memory : {"4k", "8k", "16k", "32k"})
            QTest::newRow(qPrintable(QStringLiteral("%1 MHz, %2").arg(clock).arg(QLatin1String(memory))))
                << clock << QString::fromLatin1(memory);
    }
}

void TestCli::identifyAsJson()
{
    QFETCH(int, clock);
    QFETCH(QString, memory);
    CliFixture f({"--clock", QString::number(clock), "--memory", memory, "--hw", "1.7", "--sw", "3.1"});
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    const CliRun run = f.run({"identify", "--json"});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(document.isObject());
    const QJsonObject identity = document.object();
    // QJsonObject returns its keys in alphabetical order, so the expected list is sorted too.
    // Comparing the whole list also catches a key that was added.
    QCOMPARE(identity.keys(), (QStringList{"clock_mhz", "firmware", "hardware", "memory", "sample_times", "samples"}));
    QCOMPARE(identity.value("clock_mhz"), QJsonValue(clock));
    QCOMPARE(identity.value("memory"), QJsonValue(memory));
    // "32k" without its last character is 32, which gives 32000 samples, the count the plain text
    // output shows as well.
    QCOMPARE(identity.value("samples"), QJsonValue(memory.chopped(1).toInt() * 1000));
    QCOMPARE(identity.value("hardware"), QJsonValue("1.7"));
    QCOMPARE(identity.value("firmware"), QJsonValue("3.1"));

    // The sample times of the clock as the window's list has them.
    const TimeTable table = timeTable(clock == 50 ? ModuleClock::MHz50 : ModuleClock::MHz80);
    const QJsonArray sampleTimes = identity.value("sample_times").toArray();
    // The sizes are compared before the loop, which uses one index for both lists.
    QCOMPARE(sampleTimes.size(), table.entries.size());
    for (qsizetype i = 0; i < sampleTimes.size(); ++i) {
        const QJsonObject entry = sampleTimes[i].toObject();
        QCOMPARE(entry.keys(), (QStringList{"code", "period_s", "text"}));
        QCOMPARE(entry.value("code"), QJsonValue(int(i)));
        QCOMPARE(entry.value("text").toString(), table.entries[i].text.trimmed());
        // Compares whole picoseconds, so that rounding in the decimal text does not matter. The
        // JSON has seconds and the table nanoseconds: 12,5 ns is 1.25e-8 * 1e12 = 12500 on one
        // side and 12,5 * 1000 = 12500 on the other.
        QCOMPARE(std::llround(entry.value("period_s").toDouble() * 1e12), std::llround(table.Takt_Zeit[i] * 1000));
    }
}

namespace {

/// The CSV's time "-1.250 µs" in seconds; NaN for no time.
double csvSeconds(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok ? value : std::nan("");
}

/// A value of the JSON as the table writes it: "$A5"; empty for null.
QString hexOf(const QJsonValue& value, int digits)
{
    // Only null becomes an empty text. A key that is absent altogether would read as 0, which is
    // why the test compares the list of keys first.
    return value.isNull() ? QString() : hexText(unsigned(value.toInt()), digits);
}

/// The JSON's error list as the table names it.
QString errorTextOf(const QJsonValue& errors)
{
    // A null gives an empty array and so an empty text, like the empty cell of the table. An
    // unknown name is passed through unchanged, so that it appears in the failed comparison.
    const QMap<QString, QString> names{{"framing", "Rahmenfehler"},
                                       {"parity", "Paritätsfehler"},
                                       {"incomplete", "unvollständig"}};
    QStringList texts;
    for (const QJsonValue& error : errors.toArray())
        texts << names.value(error.toString(), error.toString());
    return texts.join(QStringLiteral(", "));
}

/// The I²C event of the JSON as the table names it.
QString eventTextOf(const QJsonValue& event)
{
    const QMap<QString, QString> names{{"start", "Start"},
                                       {"repeated_start", "Wiederholter Start"},
                                       {"address_write", "Adresse schreiben"},
                                       {"address_read", "Adresse lesen"},
                                       {"data_write", "Daten schreiben"},
                                       {"data_read", "Daten lesen"},
                                       {"ack", "ACK"},
                                       {"nack", "NACK"},
                                       {"stop", "Stopp"}};
    // An unknown event gets a question mark in front, so it cannot match a cell of the table even
    // if the two words are the same.
    return names.value(event.toString(), QStringLiteral("?") + event.toString());
}

/// The fields of a CSV line; the decoders' texts hold no comma but the error marks,
/// which stand last in double quotes.
QStringList csvFields(const QString& line)
{
    // Cuts the line at the first quote before splitting, since several error marks are joined by a
    // comma. From 7,0.5,$A5,"Rahmenfehler, Paritätsfehler" the part before the quote splits into
    // four fields, the last one empty; that one is then replaced by the quoted text without its
    // closing quote.
    const qsizetype quote = line.indexOf(u'"');
    QStringList fields = (quote < 0 ? line : line.left(quote)).split(u',');
    if (quote >= 0)
        fields.last() = line.mid(quote + 1).chopped(1);
    return fields;
}

}  // namespace

void TestCli::decodeJsonEqualsTheCsv_data()
{
    // The keys are listed in alphabetical order, as QJsonObject returns them. The protocols differ
    // in one: SPI has miso, I²C has event.
    QTest::addColumn<QStringList>("moduleOptions");
    QTest::addColumn<QStringList>("arguments");  // after "decode"; "FILE" stands for the capture
    QTest::addColumn<QString>("keys");           // of each word
    QTest::newRow("SPI mode 0") << QStringList{} << QStringList{"spi", "FILE"} << "error,miso,sample,time_s,value";
    QTest::newRow("SPI with CS, words cut short")
        << QStringList{} << QStringList{"spi", "FILE", "--cs", "4"} << "error,miso,sample,time_s,value";
    QTest::newRow("UART at the line's rate")
        << QStringList{} << QStringList{"uart", "FILE", "--baud", "41667"} << "error,sample,time_s,value";
    QTest::newRow("UART at a wrong rate: framing and parity errors")
        << QStringList{} << QStringList{"uart", "FILE", "--baud", "20000", "--parity", "even"}
        << "error,sample,time_s,value";
    QTest::newRow("I²C") << QStringList{"--i2c"} << QStringList{"i2c", "FILE"} << "error,event,sample,time_s,value";
}

// Decodes one file twice, as CSV and with --json, and compares row by row. The JSON's values are
// translated into the table's texts for this, never the other way round, so both forms have to
// carry the same information.
void TestCli::decodeJsonEqualsTheCsv()
{
    QFETCH(QStringList, moduleOptions);
    QFETCH(QStringList, arguments);
    QFETCH(QString, keys);
    CliFixture f(moduleOptions);
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    QCOMPARE(f.captureTo(QStringLiteral("bus.qnd"), 4, 6), 0);
    f.module.stop();
    arguments.replaceInStrings(QStringLiteral("FILE"), f.path(QStringLiteral("bus.qnd")));
    const CliRun csv = f.run(QStringList{"decode"} + arguments);
    const CliRun json = f.run(QStringList{"decode"} + arguments + QStringList{"--json"});
    QCOMPARE(json.err, QString());
    QCOMPARE(json.exitCode, 0);

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.out.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(document.isArray());
    const QJsonArray words = document.array();
    const QStringList rows = csv.out.split(u'\n', Qt::SkipEmptyParts).mid(1);
    // Requires several rows before anything is compared, so that an empty result on both sides
    // cannot pass.
    QVERIFY(rows.size() > 3);
    QCOMPARE(words.size(), rows.size());
    const bool i2c = arguments.first() == QLatin1String("i2c");
    bool anyError = false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonObject word = words[i].toObject();
        const QStringList row = csvFields(rows[i]);
        // Comes before the values, because reading an absent key would give a default instead of
        // an error.
        QCOMPARE(word.keys().join(u','), keys);
        QCOMPARE(QString::number(word.value("sample").toInt()), row[0]);
        // Both write the time from the trigger in seconds.
        QCOMPARE(word.value("time_s").toDouble(), csvSeconds(row[1]));
        if (i2c) {
            QCOMPARE(eventTextOf(word.value("event")), row[2]);
            QCOMPARE(hexOf(word.value("value"), 2), row[3]);
        } else {
            // The table's own width tells how many digits to expect: "$1A5" has four characters
            // and three digits, "$A5" three characters and two digits. An empty cell takes the
            // second branch, where the digits do not matter, as a null gives no text.
            const int digits = row[2].size() == 4 ? 3 : 2;  // 9 data bits show three
            QCOMPARE(hexOf(word.value("value"), digits), row[2]);
            if (word.contains("miso"))
                QCOMPARE(hexOf(word.value("miso"), 2), row[3]);
        }
        QCOMPARE(errorTextOf(word.value("error")), row.last());
        // Without an error the JSON must say null. The comparison before it would accept an empty
        // list too, as both turn into an empty text.
        QCOMPARE(word.value("error").isNull(), row.last().isEmpty());
        anyError = anyError || !row.last().isEmpty();
    }
    // In this row the comparison of error marks must have had something to compare. The text has
    // to be the same as the row's name above; if that is changed alone, the check no longer takes
    // place.
    if (QTest::currentDataTag() == QLatin1String("UART at a wrong rate: framing and parity errors"))
        QVERIFY(anyError);
}

void TestCli::sampleTimeByValue_data()
{
    QTest::addColumn<int>("clock");
    QTest::newRow("50 MHz") << 50;
    QTest::newRow("80 MHz") << 80;
}

void TestCli::sampleTimeByValue()
{
    QFETCH(int, clock);
    // With 4k the capture has no second half, so no "*" follows the frame as it does with 32k. The
    // check below relies on that when it takes the frame from the end of the received bytes.
    CliFixture f({"--clock", QString::number(clock), "--memory", "4k"});
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    // Every sample time the clock offers, written as its list shows it, goes
    // out as its code in byte 3 of the capture frame.
    const TimeTable table = timeTable(clock == 50 ? ModuleClock::MHz50 : ModuleClock::MHz80);
    for (const SampleTimeEntry& entry : table.entries) {
        const QString value = entry.text.trimmed();
        const CliRun run = f.run(
            {"capture", "--trigger", "XXXXXXXX", "--sampletime", value, "--pretrigger", "8", "-o", f.path("t.qnd")});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        // The module keeps all bytes since its start, including those of the earlier passes of
        // this loop, so the latest frame is taken from the end.
        const QByteArray frame = f.module.receivedBytes().right(int(Protocol::FrameLength));
        QVERIFY2(uint8_t(frame.at(3)) == entry.code, qPrintable(value));
    }
}

// The time 12,5 ns exists at 80 MHz but not at 50 MHz. The program can know this only after
// identifying the module, so the port is used, but the capture is not requested. The message must
// list all times of this clock, in the order of their codes.
void TestCli::sampleTimeNotOfferedAsksNoCapture()
{
    CliFixture f({"--clock", "50", "--memory", "4k"});
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    const CliRun run = f.run(
        {"capture", "--trigger", "XXXXXXXX", "--sampletime", "12,5ns", "--pretrigger", "8", "-o", f.path("t.qnd")});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith(QStringLiteral("quennix-cli: Das Modul (50 MHz) bietet die Abtastzeiten 20ns, 50ns, "
                                               "100ns, 200ns, 500ns, 1µs, 2µs, 5µs, 10µs, 20µs, 50µs, 100µs, 200µs, "
                                               "500µs, 1ms, nicht \"12,5ns\".\n")),
             qPrintable(run.err));
    // The reset and the identification, and no capture frame after them.
    QCOMPARE(f.module.receivedBytes().size(), Protocol::ResetByteCount + int(Protocol::FrameLength));
    QVERIFY(!QFile::exists(f.path(QStringLiteral("t.qnd"))));
}

void TestCli::comLinkOfTheWorkingDirectory()
{
    CliFixture f({"--clock", "50", "--memory", "16k"});
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    // COM1 is no device of the system but the link in the fixture's folder, so this succeeds only
    // if the name is resolved in the working directory.
    const CliRun run = f.run({"identify", "--port", "COM1"});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.startsWith(QStringLiteral("Takt: 50MHz\nSpeicher: 16kB\n")));

    // A link to a device that is gone: missing, not in use.
    QVERIFY(QFile::link(f.path(QStringLiteral("unplugged")), f.path(QStringLiteral("COM2"))));
    // The link COM2 exists, its target does not. The message must name the link, the name the user
    // knows, with its full path, and not the missing target.
    const CliRun gone = f.run({"identify", "--port", "COM2"});
    QCOMPARE(gone.exitCode, 1);
    QCOMPARE(gone.err, QStringLiteral("quennix-cli: Die Schnittstelle %1 gibt es nicht (Modul angeschlossen?).\n")
                           .arg(QFileInfo(f.path(QStringLiteral("COM2"))).absoluteFilePath()));
}

void TestCli::unwritableOutputAsksNothingOfTheModule_data()
{
    // DIR stands in the message as well as in the path, because the temporary folder is not known
    // until the test runs.
    QTest::addColumn<QString>("output");  // "DIR" stands for the working folder
    QTest::addColumn<QStringList>("more");
    QTest::addColumn<QString>("message");
    QTest::newRow("a folder that does not exist")
        << "DIR/nowhere/x.qnd" << QStringList{} << "Den Ordner DIR/nowhere gibt es nicht.";
    QTest::newRow("a folder as the name")
        << "DIR/folder.qnd" << QStringList{} << "DIR/folder.qnd ist ein Ordner, keine Datei.";
    QTest::newRow("a file as the folder") << "DIR/plain.qnd/x.qnd" << QStringList{} << "DIR/plain.qnd ist kein Ordner.";
    QTest::newRow("a folder that takes no file, even for root")
        << "/proc/self/x.qnd" << QStringList{} << "In den Ordner /proc/self kann nicht geschrieben werden.";
    // With --count the first file to be written is run-1.vcd, so the check must look at the
    // numbered name and not at the one given.
    QTest::newRow("the first numbered file of a run is a folder")
        << "DIR/run.vcd" << QStringList{"--count", "2"} << "DIR/run-1.vcd ist ein Ordner, keine Datei.";
    // Permissions bind everyone but root.
    if (::geteuid() != 0) {
        QTest::newRow("a write-protected file")
            << "DIR/locked.qnd" << QStringList{} << "Die Datei DIR/locked.qnd ist schreibgeschützt.";
        QTest::newRow("a write-protected folder")
            << "DIR/closed/x.qnd" << QStringList{} << "In den Ordner DIR/closed kann nicht geschrieben werden.";
    }
}

void TestCli::unwritableOutputAsksNothingOfTheModule()
{
    QFETCH(QString, output);
    QFETCH(QStringList, more);
    QFETCH(QString, message);
    CliFixture f({});
    QVERIFY2(f.linked, qPrintable(f.module.errorText()));
    // The messages name full paths, so the placeholder is replaced by the folder's absolute path
    // in both texts.
    const QString folder = QFileInfo(f.folder.path()).absoluteFilePath();
    QDir dir(folder);
    // Sets up the obstacles of all rows at once, whichever row is running. The permissions are
    // taken away afterwards, when the files have been written.
    QVERIFY(dir.mkdir(QStringLiteral("folder.qnd")) && dir.mkdir(QStringLiteral("run-1.vcd"))
            && dir.mkdir(QStringLiteral("closed")));
    writeFile(f.path(QStringLiteral("plain.qnd")), "x");
    writeFile(f.path(QStringLiteral("locked.qnd")), "x");
    QVERIFY(QFile::setPermissions(f.path(QStringLiteral("locked.qnd")), QFile::ReadOwner));
    QVERIFY(QFile::setPermissions(f.path(QStringLiteral("closed")), QFile::ReadOwner | QFile::ExeOwner));
    output.replace(QStringLiteral("DIR"), folder);
    message.replace(QStringLiteral("DIR"), folder);

    const CliRun run = f.run(
        QStringList{"capture", "--trigger", "XXXXXXXX", "--sampletime", "0", "--pretrigger", "8", "-o", output} + more);
    QCOMPARE(run.err, QStringLiteral("quennix-cli: ") + message + u'\n');
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    // Not even the reset may have been sent: the output is checked before the port is used, so
    // that no capture is made that could not be saved. The module must still be running, otherwise
    // the silence would prove nothing.
    QCOMPARE(f.module.receivedBytes(), QByteArray());
    QVERIFY(f.module.isRunning());
    QFile::setPermissions(f.path(QStringLiteral("closed")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The main function it creates has a QApplication, which the window needs. The test program thus
// requires a Qt platform, while the runs of quennix-cli it starts get none.
QTEST_MAIN(TestCli)
#include "tst_cli.moc"
