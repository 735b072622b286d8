/*
 * Puts received transfers into the capture buffer, either whole or as two halves joined over two
 * calls. Between those calls the progress is kept in Flag_32k_Teil2 and in the size of
 * Sample_Daten.
 */
#include "link/CaptureTransfer.h"

#include "core/CaptureState.h"
#include "link/AwaitedReply.h"

#include <algorithm>

namespace {

/// Copies up to Protocol::HalfTransferLength bytes of Sample_Daten2 to Sample_Daten from
/// element `firstIndex` on.
void copyHalf(CaptureState& state, size_t firstIndex)
{
    // A longer transfer is cut here, so a first half cannot spill into the second.
    const size_t count = std::min(state.Sample_Daten2.size(), Protocol::HalfTransferLength);
    std::copy_n(state.Sample_Daten2.begin(), count, state.capture.Sample_Daten.begin() + firstIndex);
}

}  // namespace

CaptureTransferResult takeCaptureTransfer(CaptureState& state, AwaitedReply& awaited, const QByteArray& transfer)
{
    if (!state.Flag_32k) {
        state.capture.Sample_Daten.assign(transfer.begin(), transfer.end());
        return CaptureTransferResult::Complete;
    }

    state.Sample_Daten2.assign(transfer.begin(), transfer.end());
    const bool firstHalfInPlace = state.capture.Sample_Daten.size() == Protocol::TwoHalvesLength;
    if (awaited.Flag_32k_Teil2 && firstHalfInPlace) {
        // A second half of 16000 bytes fills elements 16384 to 32383; 32384 to 32767 keep the
        // zeros set with the first half.
        copyHalf(state, Protocol::HalfTransferLength);
        awaited.Flag_32k_Teil2 = false;
        return CaptureTransferResult::Complete;
    }

    state.capture.Sample_Daten.assign(Protocol::TwoHalvesLength, 0);
    copyHalf(state, 0);
    awaited.Flag_32k_Teil2 = true;
    return CaptureTransferResult::FirstHalf;
}
