#pragma once

#include "core/Capture.h"
#include "view/ViewColour.h"
#include "view/ViewState.h"

#include <array>
#include <vector>

/// Which of the eight channels the trace area shows (the Kanal check boxes),
/// indexed by channel number.
using ChannelSelection = std::array<bool, 8>;

/// The samples X_Anfang to X_Ende, both inclusive, that one `Draw_Daten` call
/// draws.
struct DrawRange {
    int X_Anfang = 0;
    int X_Ende = 0;

    friend bool operator==(const DrawRange&, const DrawRange&) = default;
};

/// One line of a trace, in the trace area's user coordinates (TraceMapping).
struct TraceSegment {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    ViewColour colour = ViewColour::White;

    friend bool operator==(const TraceSegment&, const TraceSegment&) = default;
};

/// The lines `Draw_Daten` draws for the samples X_Anfang to X_Ende (inclusive),
/// in drawing order: samples ascending; within a sample channels 0 to 7; within
/// a channel the edge before the level. Each sample gives every shown channel a
/// level line one sample wide (yellow high, white low), and a channel whose
/// level differs from the previous sample's gets a vertical edge at the left
/// boundary of that sample (yellow rising, white falling). The first sample of
/// the range never gets an edge. X_Anfang above X_Ende gives nothing.
///
/// This is the literal per-sample drawing: the reference that the window's
/// drawing (TraceColumns, TracePixels) is tested and measured against.
std::vector<TraceSegment> traceSegments(const Capture& capture, const ViewState& view, const ChannelSelection& shown,
                                        int X_Anfang, int X_Ende);
