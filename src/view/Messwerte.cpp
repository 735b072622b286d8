#include "view/Messwerte.h"
#include "core/Rounding.h"

#include "view/Bin.h"
#include "view/MeasurementFormat.h"
#include "view/TraceMapping.h"

#include <cmath>
#include <cstdlib>

namespace {

/// Half the width of a mark's box on the overview strip, in samples.
constexpr int MarkBoxReach = 4;

/// The pair of marks whose distance is measured, and that distance in samples.
struct MeasuredPair {
    QString name;
    int distance = 0;  ///< in samples
};

MeasuredPair measuredPair(const Capture& capture, const ViewState& view)
{
    const int m1 = view.Marker1_Pos;
    const int m2 = view.Marker2_Pos;
    const int t = capture.Trigger_Pos;
    if (m1 != 0 && m2 != 0)
        return {QStringLiteral("M1 - M2"), std::abs(m1 - m2)};
    if (m1 != 0)
        return {QStringLiteral("T - M1"), std::abs(m1 - t)};
    if (m2 != 0)
        return {QStringLiteral("T - M2"), std::abs(m2 - t)};
    return {};
}

MarkReadout markReadout(const Capture& capture, int position)
{
    MarkReadout readout;
    readout.Pos = QString::number(position);
    if (const auto value = capture.sampleAt(position)) {
        readout.Dez = QString::number(*value);
        readout.Hex = Hex(*value);
        readout.Bin = Bin(*value);
    }
    return readout;
}

/// A marker below 1 is not placed: its boxes are empty.
MarkReadout markerReadout(const Capture& capture, int position)
{
    return position < 1 ? MarkReadout{} : markReadout(capture, position);
}

std::vector<OverviewBox> overviewBoxes(const Capture& capture, const ViewState& view)
{
    const TraceMapping mapping = TraceMapping::of(capture, view);
    const int windowEnd = view.Anzeige_Pos + mapping.b / 2;
    std::vector<OverviewBox> boxes{{mapping.W, windowEnd, ViewColour::Yellow}};
    const auto addMark = [&](int position, ViewColour colour) {
        boxes.push_back({position - MarkBoxReach, position + MarkBoxReach, colour});
    };
    addMark(capture.Trigger_Pos, ViewColour::Red);
    if (view.Marker1_Pos != 0)
        addMark(view.Marker1_Pos, ViewColour::Green);
    if (view.Marker2_Pos != 0)
        addMark(view.Marker2_Pos, ViewColour::Cyan);
    return boxes;
}

}  // namespace

Messwerte readoutTexts(const Capture& capture, const ViewState& view, bool autoRepeat, const QLocale& locale)
{
    Messwerte readouts;
    readouts.overviewWidth = capture.Sample_Anzahl;
    if (capture.Sample_Anzahl != 0 && capture.Flag_Daten)
        readouts.overviewBoxes = overviewBoxes(capture, view);

    const MeasuredPair pair = measuredPair(capture, view);
    readouts.Position = pair.name;
    readouts.Takte = QString::number(pair.distance);

    // t is a single-precision number of nanoseconds, in the capture's own sample period.
    const float time = float(pair.distance * capture.Takt_Zeit);
    double frequency = 0;
    if (pair.distance > 0) {
        // 10^7 / D is the frequency in Hz of a period of D × 100 ns; the
        // divider is the sample period in units of 100 ns (the exact division
        // gives the same number as the time table's entry, 0.2, 0.125 ...).
        frequency = 10'000'000.0 / pair.distance;
        if (const double divider = capture.Takt_Zeit / 100.0; divider != 0)
            frequency /= divider;
    }
    const bool markerPlaced = view.Marker1_Pos != 0 || view.Marker2_Pos != 0;
    if (time > 0 && markerPlaced) {
        const ScaledValue scaledTime = scaleTime(time);
        readouts.Delta_Einheit = scaledTime.unit;
        readouts.Delta = formatMeasurement(scaledTime.value, locale);
        const ScaledValue scaledFrequency = scaleFrequency(frequency);
        readouts.Frequenz_Einheit = scaledFrequency.unit;
        readouts.Frequenz = formatMeasurement(scaledFrequency.value, locale);
    } else {
        readouts.Takte.clear();
    }

    readouts.T = markReadout(capture, capture.Trigger_Pos);
    readouts.C_1 = markerReadout(capture, view.Marker1_Pos);
    readouts.C_2 = markerReadout(capture, view.Marker2_Pos);

    if (autoRepeat)
        readouts.Trigger_Anzahl = clampToInt16(view.Trigger_Anzahl + 1LL);
    return readouts;
}
