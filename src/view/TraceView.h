#pragma once

#include "view/MarkerPlan.h"
#include "view/ViewState.h"

#include <QObject>

struct Capture;

/// The view of the trace area without its widgets: the capture it shows, the
/// state of what it shows of it (`ViewState`) and the changes a start and a
/// marker click make to that. The window owns one (objectName "TraceView")
/// and draws what it says.
class TraceView : public QObject {
    Q_OBJECT
public:
    /// Shows `shown`, the capture session's own capture, which must outlive the view.
    explicit TraceView(const Capture& shown, QObject* parent = nullptr);

    const Capture& capture() const { return *shown; }
    ViewState& state() { return view; }
    const ViewState& state() const { return view; }

    /// A start clears the capture: zoom 1, both markers removed, and the
    /// traces may be drawn again.
    void resetForStart() { view.resetForStart(); }

    /// Moves marker `Nummer` (1 or 2) from the line `old_Marker` (0 = none) to
    /// `new_Marker` (0 = keep its place) as `markerPlan` decides, and keeps its
    /// new position. Returns the plan, for the caller to draw.
    MarkerPlan placeMarker(int16_t old_Marker, int16_t new_Marker, uint8_t Nummer);

private:
    const Capture* shown;
    ViewState view;
};
