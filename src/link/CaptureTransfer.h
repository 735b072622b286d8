#pragma once

#include "core/Protocol.h"

#include <QByteArray>

#include <cstddef>

struct AwaitedReply;
struct CaptureState;

/// What the data branch does after a transfer has been taken.
enum class CaptureTransferResult {
    /// The capture is whole in Sample_Daten: go on with the trigger-event time,
    /// closing the port and aligning the capture.
    Complete,
    /// The first half of a 32000-sample capture has been taken: the caller sends
    /// Protocol::StopByte, leaves the port open and ends the branch.
    FirstHalf,
};

/// Takes a received transfer into Sample_Daten.
///
/// - Without Flag_32k the transfer becomes Sample_Daten as it is.
/// - With Flag_32k the transfer goes to Sample_Daten2. A first half makes
///   Sample_Daten 32768 zero bytes, copies the transfer's first 16384 bytes to
///   its start and sets Flag_32k_Teil2; the second half's first 16384 bytes go to
///   elements 16384 to 32767 and Flag_32k_Teil2 is cleared. A shorter transfer
///   copies what there is; the rest stays 0.
///
/// A second half needs the 32768-byte buffer of its first half. When Start or a
/// transfer error has cleared the buffer since, the transfer is taken as the
/// first half of a new capture, so nothing is written past the buffer.
CaptureTransferResult takeCaptureTransfer(CaptureState& state, AwaitedReply& awaited, const QByteArray& transfer);
