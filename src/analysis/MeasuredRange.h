#pragma once

#include "analysis/ChannelEdges.h"

struct Capture;
struct ViewState;

/// The samples the measurements of the window cover.
struct MeasuredRange {
    SampleRange samples;
    bool betweenMarkers = false;  ///< between the two markers, else the whole capture
};

/// Between the two markers, both included and in either order, when both are
/// placed (a position of 0 is no marker); else the whole capture.
MeasuredRange measuredRange(const Capture& capture, const ViewState& view);
