#pragma once

#include "core/Capture.h"
#include "view/EdgeSummary.h"
#include "view/MarkerPlan.h"
#include "view/ViewState.h"

#include <QObject>

#include <optional>

/// The view of the trace area without its widgets: the capture it shows, the
/// state of what it shows of it (`ViewState`) and the changes a start and a
/// marker click make to that. The window owns one (objectName "TraceView")
/// and draws what it says.
class TraceView : public QObject {
    Q_OBJECT
public:
    /// Shows `live`, the capture session's own capture, which must outlive the view.
    explicit TraceView(const Capture& live, QObject* parent = nullptr);

    /// The capture shown: the session's, or one held instead (from the history).
    const Capture& capture() const { return held ? *held : *live; }
    /// Shows `capture` in the place of the session's, until `showLive`.
    void showCapture(Capture capture) { held = std::move(capture); }
    /// Shows the session's capture again.
    void showLive() { held.reset(); }
    bool showsLive() const { return !held; }
    ViewState& viewState() { return view; }
    const ViewState& viewState() const { return view; }

    /// A start clears the capture: zoom 1, both markers removed, and the
    /// traces may be drawn again.
    void resetForStart() { view.resetForStart(); }

    /// Moves marker `Nummer` (1 or 2) from the line `old_Marker` (0 = none) to
    /// `new_Marker` (0 = keep its place) as `markerPlan` decides, and keeps its
    /// new position. Returns the plan, for the caller to draw.
    MarkerPlan placeMarker(int32_t old_Marker, int32_t new_Marker, uint8_t Nummer);

    /// The edge summary of the capture shown, for its redraws, when it is
    /// long enough to be worth one (`worthSummarising`); made on first use
    /// after the capture changed. Nothing for other captures.
    const EdgeSummary* edgeSummary();

private:
    const Capture* live;
    std::optional<Capture> held;
    ViewState view;
    std::optional<EdgeSummary> summary;
};
