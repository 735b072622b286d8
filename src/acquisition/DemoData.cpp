#include "acquisition/DemoData.h"

#include "core/CaptureState.h"
#include "core/Protocol.h"
#include "core/Rounding.h"

#include <algorithm>

void Clear_Daten(Capture& capture)
{
    const int highestIndex = std::max<int>(capture.Puffer_Groesse, 0);
    capture.Sample_Daten.assign(static_cast<size_t>(highestIndex) + 1, 0);
}

void Make_Pattern(CaptureState& state)
{
    Clear_Daten(state.capture);
    // With 32000 samples the cleared buffer (16601 bytes) ends long before the
    // last sample shown (byte 32159).
    if (state.Flag_32k && state.capture.Sample_Daten.size() < Protocol::TwoHalvesLength)
        state.capture.Sample_Daten.resize(Protocol::TwoHalvesLength, 0);

    constexpr int BlockLength = 16;
    const int highestIndex = static_cast<int>(state.capture.Sample_Daten.size()) - 1;
    uint8_t value = 255;
    for (int first = 0; first <= highestIndex - (BlockLength + 1); first += BlockLength) {
        std::fill_n(state.capture.Sample_Daten.begin() + first, BlockLength, value);
        --value;  // 0 wraps to 255 on purpose: the counter runs round
    }
    state.capture.Flag_Daten = true;
}

int16_t demoDatenOffset(int16_t sampleAnzahl)
{
    return clampToInt16(roundHalfEven(sampleAnzahl / 200.0));
}
