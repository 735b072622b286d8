// A long run of auto mode: the real window, session and serial port against
// the virtual module at 500000 baud with 32000 samples. Reports captures per
// minute and the resident memory, and fails when a capture was lost or
// counted twice (captures shown, trigger events counted, frames the module
// answered and captures the history file holds must agree, the history's in
// order), a message appeared, or the memory grew by over 1 MiB.
#include "RecordingDialogs.h"
#include "VirtualModuleProcess.h"

#include "history/HistoryStore.h"
#include "session/CaptureSession.h"
#include "session/QtSerialComm.h"
#include "view/TraceView.h"
#include "window/Start.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

/// Resident memory of this process in KiB, from /proc.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

/// Capture frames the module received, from its log.
int captureFrames(const QByteArray& received)
{
    // Every frame of auto mode: code 11, pattern 255, mask 255 (all "X").
    return int(received.count(QByteArray("\x0b\xff\xff", 3)));
}

/// Whether the window's history holds `captures` captures, numbered 1 … N in
/// the order they arrived; says what is wrong otherwise.
bool historyHoldsEach(int captures)
{
    HistoryStore store;
    const QString error = store.open(QStringLiteral("Quennix-Verlauf.sqlite"), HistoryStore::Access::ReadOnly);
    if (!error.isEmpty()) {
        std::printf("history: %s\n", qPrintable(error));
        return false;
    }
    const QList<HistoryEntry> entries = store.entries();
    std::printf("captures in the history: %lld\n", static_cast<long long>(entries.size()));
    if (entries.size() != captures)
        return false;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].number != i + 1 || (i > 0 && entries[i].arrivedAt < entries[i - 1].arrivedAt)) {
            std::printf("history: capture %lld out of order\n", static_cast<long long>(entries[i].number));
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QUENNIX_VMODULE", QUENNIX_VMODULE_PATH);
    QApplication app(argc, argv);
    const int wanted
        = qEnvironmentVariableIsSet("SOAK_CAPTURES") ? qEnvironmentVariableIntValue("SOAK_CAPTURES") : 2000;
    const int baseline = std::min(100, wanted / 2);

    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    VirtualModuleProcess module(folder.path());
    if (module
            .start(
                {QStringLiteral("--memory"), QStringLiteral("32k"), QStringLiteral("--baud"), QStringLiteral("500000")})
            .isEmpty()) {
        std::fprintf(stderr, "soak: %s\n", qPrintable(module.errorText()));
        return 1;
    }

    CaptureSession session(std::make_unique<QtSerialComm>());
    RecordingDialogs dialogs;
    Start window(session, dialogs);
    if (!QTest::qWaitFor([&] { return session.identity().Sample_Anzahl == 32000; }, 10000)) {
        std::fprintf(stderr, "soak: the module was not identified\n");
        return 1;
    }
    dialogs.messages.clear();

    int captures = 0;
    long rssAtBaseline = 0;
    QElapsedTimer clock;
    QObject::connect(&session, &CaptureSession::captureReady, &session, [&] {
        if (++captures == baseline) {
            rssAtBaseline = residentKiB();
            clock.start();
        }
        if (captures % 100 == 0)
            std::fprintf(stderr, "\rsoak: %d of %d captures", captures, wanted);
    });

    window.findChild<QCheckBox*>(QStringLiteral("B_Auto"))->click();
    window.findChild<QPushButton*>(QStringLiteral("B_Start"))->click();
    const bool finished = QTest::qWaitFor([&] { return captures >= wanted || !dialogs.messages.isEmpty(); },
                                          std::max(60000, wanted * 5000));
    // Read before Stop, which starts a new count.
    const int counted = window.findChild<TraceView*>(QStringLiteral("TraceView"))->viewState().Trigger_Anzahl;
    const long rssAtEnd = residentKiB();
    const double minutes = clock.elapsed() / 60000.0;
    window.findChild<QPushButton*>(QStringLiteral("B_Stop"))->click();
    QTest::qWait(500);
    const int frames = captureFrames(module.receivedBytes());

    std::printf("\ncaptures: %d (wanted %d)\n", captures, wanted);
    std::printf("captures per minute: %.1f\n", minutes > 0 ? (captures - baseline) / minutes : 0.0);
    std::printf("resident memory after %d captures: %ld KiB, at the end: %ld KiB, growth: %ld KiB\n", baseline,
                rssAtBaseline, rssAtEnd, rssAtEnd - rssAtBaseline);
    std::printf("capture frames sent: %d, trigger events counted: %d\n", frames, counted);
    for (const QString& text : dialogs.messages)
        std::printf("message: %s\n", qPrintable(text));

    // The frame in flight when Stop came is answered but not read.
    const bool ok = finished && dialogs.messages.isEmpty() && counted == captures
                    && (frames == captures || frames == captures + 1) && rssAtEnd - rssAtBaseline <= 1024
                    && historyHoldsEach(captures);
    std::printf("%s\n", ok ? "soak passed" : "soak FAILED");
    return ok ? 0 : 1;
}
