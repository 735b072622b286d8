/*
 * Stores marker moves in the view state and lazily builds the edge summary of whichever capture is
 * shown.
 */
#include "view/TraceView.h"

TraceView::TraceView(const Capture& live, QObject* parent)
    : QObject(parent)
    , live(&live)
{
    setObjectName(QStringLiteral("TraceView"));
}

MarkerPlan TraceView::placeMarker(int32_t old_Marker, int32_t new_Marker, uint8_t Nummer)
{
    const MarkerPlan plan = markerPlan(capture(), view, old_Marker, new_Marker, Nummer);
    if (plan.storedPosition)
        (plan.Nummer == 1 ? view.Marker1_Pos : view.Marker2_Pos) = *plan.storedPosition;
    return plan;
}

const EdgeSummary* TraceView::edgeSummary()
{
    const Capture& shown = capture();
    if (!worthSummarising(shown)) {
        summary.reset();
        return nullptr;
    }
    // Repeated redraws reuse one summary; it is rebuilt only when it no longer matches the capture
    // shown.
    if (!summary || !summary->summarises(shown))
        summary.emplace(shown);
    return &*summary;
}
