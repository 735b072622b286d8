// The receive side of the conversation with the module: identification, input
// tests, test pattern and captures of every memory size (both 32k halves),
// Stop and auto repeat, with the answers of the virtual module (and its
// faults) arriving in arbitrary chunks between line noise and receive errors.
//
// Input: the module's options, then up to 64 steps of the user, the module
// and the line (FuzzedDataProvider takes step choices from the end of the
// input and line noise from its front).
#include "ModuleChoice.h"
#include "ReceivingProgram.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const vmodule::ModuleOptions options = chosenModuleOptions(input);
    vmodule::ModuleSession module(options);
    ReceivingProgram program(module, input);
    program.reset();
    for (int step = 0; step < 64 && input.remaining_bytes() > 0; ++step) {
        switch (input.ConsumeIntegralInRange(0, 11)) {
        case 0:
            program.reset();
            break;
        case 1:
            program.inputTest(input.ConsumeIntegralInRange(1, 2));
            break;
        case 2:
            program.testPattern();
            break;
        case 3:
            program.start();
            break;
        case 4:
            program.stop();
            break;
        case 5:
            program.setAutoRepeat(input.ConsumeBool());
            break;
        case 6: {
            const size_t length = input.ConsumeIntegralInRange<size_t>(1, 64);
            program.arrive(QByteArray::fromStdString(input.ConsumeBytesAsString(length)));
            break;
        }
        case 7:
            program.receiveError(input.ConsumeBool());
            break;
        default:
            // Most steps let the module answer: time passes, bytes go over the line.
            program.passTime(input.PickValueInArray({0, 1, 10, 300}));
            program.moduleSpeaks(input.PickValueInArray<size_t>({1, 7, 54, 4096, 16384, 40000}));
            break;
        }
    }
    return 0;
}
