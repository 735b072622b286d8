// The receive side of the conversation with the module, run by the program's
// own capture session: identification, input tests, test pattern and captures
// of every memory size (both 32k halves), Stop and auto repeat, with the
// answers of the virtual module (and its faults) arriving in arbitrary chunks
// between line noise and receive errors; each capture then goes through the
// view (a redraw and a few of the user's steps; fuzz_capture_view takes the
// user's steps further on captures of any shape).
//
// Input: the module's options, then up to 16 steps of the user, the module
// and the line (FuzzedDataProvider takes step choices from the end of the
// input and line noise from its front). Sixteen steps hold a few captures
// with their halves, Stop and auto repeat; every step more costs each input
// the module's and the session's work on up to 32768 bytes.
#include "ModuleChoice.h"
#include "ModuleLine.h"
#include "ViewWalk.h"

#include "session/CaptureSession.h"
#include "view/TraceView.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

CaptureSetup chosenSetup(FuzzedDataProvider& input)
{
    CaptureSetup setup;
    for (int& index : setup.triggerIndexes)
        index = input.ConsumeIntegralInRange(0, 2);
    setup.sampleTimeCode = input.ConsumeIntegralInRange<uint8_t>(0, 15);
    setup.pretriggerCode = input.ConsumeIntegralInRange<uint8_t>(1, 8);
    return setup;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The session's timers want an application; the target fires them itself.
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const vmodule::ModuleOptions options = chosenModuleOptions(input);
    vmodule::ModuleSession module(options);
    auto ownedLine = std::make_unique<ModuleLine>(module);
    ModuleLine& line = *ownedLine;
    CaptureSession session(std::move(ownedLine));
    auto* nextAutoCapture = session.findChild<QTimer*>(QStringLiteral("Timer_Auto"));
    // The window's view of the session's capture: a start resets it, every
    // capture is walked through it.
    TraceView view(session.capture());
    QObject::connect(&session, &CaptureSession::startPrepared, &view, &TraceView::resetForStart);
    QObject::connect(&session, &CaptureSession::captureReady, [&] {
        ChannelSelection shown;
        shown.fill(true);
        walkView(view, shown, input, 4);
        session.viewRedrawn();
    });

    session.reset(chosenSetup(input));
    for (int step = 0; step < 16 && input.remaining_bytes() > 0; ++step) {
        switch (input.ConsumeIntegralInRange(0, 11)) {
        case 0:
            session.reset(chosenSetup(input));
            break;
        case 1:
            session.startInputTest(input.ConsumeIntegralInRange(1, 2));
            break;
        case 2:
            session.startTestPattern();
            break;
        case 3:
            session.start(chosenSetup(input));
            break;
        case 4:
            session.stop();
            break;
        case 5:
            session.setAutoRepeat(input.ConsumeBool());
            break;
        case 6: {
            const size_t length = input.ConsumeIntegralInRange<size_t>(1, 64);
            line.arrive(QByteArray::fromStdString(input.ConsumeBytesAsString(length)));
            break;
        }
        case 7:
            line.lineError(input.ConsumeBool());
            break;
        default: {
            // Most steps let the module answer: time passes, bytes go over the line.
            const int ms = input.PickValueInArray({0, 1, 10, 300});
            line.passTime(ms);
            if (ms >= nextAutoCapture->interval() && nextAutoCapture->isActive())
                QMetaObject::invokeMethod(nextAutoCapture, "timeout");
            line.moduleSpeaks(input.PickValueInArray<size_t>({1, 7, 54, 4096, 16384, 40000}));
            break;
        }
        }
    }
    return 0;
}
