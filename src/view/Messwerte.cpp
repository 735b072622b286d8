#include "view/Messwerte.h"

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

MeasuredPair measuredPair(const CaptureState& state)
{
    const int m1 = state.Marker1_Pos;
    const int m2 = state.Marker2_Pos;
    const int t = state.Trigger_Pos;
    if (m1 != 0 && m2 != 0)
        return {QStringLiteral("M1 - M2"), std::abs(m1 - m2)};
    if (m1 != 0)
        return {QStringLiteral("T - M1"), std::abs(m1 - t)};
    if (m2 != 0)
        return {QStringLiteral("T - M2"), std::abs(m2 - t)};
    return {};
}

/// A time-table entry for the sample-time code; a code past the table counts as
/// an empty entry.
double tableEntry(const std::array<double, 16>& table, uint8_t code)
{
    return code < table.size() ? table[code] : 0.0;
}

MarkReadout markReadout(const CaptureState& state, int16_t position)
{
    MarkReadout readout;
    readout.Pos = QString::number(position);
    if (const auto value = state.sampleAt(position)) {
        readout.Dez = QString::number(*value);
        readout.Hex = Hex(*value);
        readout.Bin = Bin(*value);
    }
    return readout;
}

/// A marker below 1 is not placed: its boxes are empty.
MarkReadout markerReadout(const CaptureState& state, int16_t position)
{
    return position < 1 ? MarkReadout{} : markReadout(state, position);
}

std::vector<OverviewBox> overviewBoxes(const CaptureState& state)
{
    const TraceMapping mapping = TraceMapping::of(state);
    const int windowEnd = state.Anzeige_Pos + mapping.b / 2;
    std::vector<OverviewBox> boxes{{mapping.W, windowEnd, ViewColour::Yellow}};
    const auto addMark = [&](int position, ViewColour colour) {
        boxes.push_back({position - MarkBoxReach, position + MarkBoxReach, colour});
    };
    addMark(state.Trigger_Pos, ViewColour::Red);
    if (state.Marker1_Pos != 0)
        addMark(state.Marker1_Pos, ViewColour::Green);
    if (state.Marker2_Pos != 0)
        addMark(state.Marker2_Pos, ViewColour::Cyan);
    return boxes;
}

}  // namespace

Messwerte Show_Messwerte_Texts(const CaptureState& state, bool autoRepeat, const QLocale& locale)
{
    Messwerte readouts;
    readouts.overviewWidth = state.Sample_Anzahl;
    if (state.Sample_Anzahl != 0 && state.Flag_Daten)
        readouts.overviewBoxes = overviewBoxes(state);

    const MeasuredPair pair = measuredPair(state);
    readouts.Position = pair.name;
    readouts.Takte = QString::number(pair.distance);

    const uint8_t code = state.Befehl[3];
    // t is a single-precision number of nanoseconds.
    const float time = float(pair.distance * tableEntry(state.Takt_Zeit, code));
    double frequency = 0;
    if (pair.distance > 0) {
        // 10^7 / D is the frequency in Hz of a period of D × 100 ns; Takt_Teiler
        // is the sample period in units of 100 ns.
        frequency = 10'000'000.0 / pair.distance;
        if (const double divider = tableEntry(state.Takt_Teiler, code); divider != 0)
            frequency /= divider;
    }
    const bool markerPlaced = state.Marker1_Pos != 0 || state.Marker2_Pos != 0;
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

    readouts.T = markReadout(state, state.Trigger_Pos);
    readouts.C_1 = markerReadout(state, state.Marker1_Pos);
    readouts.C_2 = markerReadout(state, state.Marker2_Pos);

    if (autoRepeat)
        readouts.Trigger_Anzahl = clampToInt16(state.Trigger_Anzahl + 1LL);
    return readouts;
}
