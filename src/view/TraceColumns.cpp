#include "view/TraceColumns.h"
#include "core/Rounding.h"

#include "view/PositionRounding.h"
#include "view/SampleChanges.h"
#include "view/TraceMapping.h"

#include <algorithm>
#include <cmath>

namespace {

/// The bytes of the samples `first` to `last` (inclusive) as the traces show
/// them: a sample outside the buffer is not read and counts as 0, drawn low
/// on every channel (as `traceSegments` draws it).
std::vector<uint8_t> drawnBytes(const Capture& capture, long long first, long long last)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(last - first + 1), 0);
    const long long offset = capture.Daten_Offset;
    const long long from = std::max(first + offset, 0LL);
    const long long to = std::min(last + offset, static_cast<long long>(capture.Sample_Daten.size()) - 1);
    if (from <= to)
        std::copy(capture.Sample_Daten.begin() + from, capture.Sample_Daten.begin() + to + 1,
                  bytes.begin() + (from - offset - first));
    return bytes;
}

/// The first whole x (in samples from the window start) of each pixel
/// column in turn, from a column on: the least x with x * P / U >= column,
/// that is x = ceil(column * U / P), for U samples across P pixels.
///
/// Kept as quotient and remainder and stepped without dividing. For a whole U
/// this is exactly where the surface's mapping floor(x * P / U) in doubles
/// puts the boundary: x * P is exact, and a quotient that is not whole lies at
/// least 1/U from the next whole number, far more than the rounding of the
/// division (x * P stays far below 2^53).
class ColumnStarts {
public:
    ColumnStarts(long long samplesAcross, long long pixels, int column)
        : m_pixels(pixels)
        , m_stepQuotient(samplesAcross / pixels)
        , m_stepRemainder(samplesAcross % pixels)
        , m_quotient(column * samplesAcross / pixels)
        , m_remainder(column * samplesAcross % pixels)
    {
    }

    /// x at which the current column begins.
    long long x() const { return m_quotient + (m_remainder > 0 ? 1 : 0); }

    void nextColumn()
    {
        m_quotient += m_stepQuotient;
        m_remainder += m_stepRemainder;
        if (m_remainder >= m_pixels) {
            m_remainder -= m_pixels;
            ++m_quotient;
        }
    }

private:
    long long m_pixels;
    long long m_stepQuotient;
    long long m_stepRemainder;
    long long m_quotient;
    long long m_remainder;
};

}  // namespace

TraceColumns traceColumns(const Capture& capture, const ViewState& view, int X_Anfang, int X_Ende,
                          const SurfaceScale& scale, const EdgeSummary* summary)
{
    TraceColumns columns;
    const auto samplesAcross = static_cast<long long>(std::llround(scale.userWidth));
    if (X_Anfang > X_Ende || scale.pixelWidth <= 0 || samplesAcross <= 0)
        return columns;
    const long long W = TraceMapping::of(capture, view).W;
    const long long first = X_Anfang;
    const long long last = X_Ende;

    // The level line of sample i covers the columns of x = i - W to x = i - W + 1, both included.
    const double leftmost = std::max(scale.columnOf(static_cast<double>(first - W)), 0.0);
    const double rightmost = std::min(scale.columnOf(static_cast<double>(last - W + 1)), scale.pixelWidth - 1.0);
    if (leftmost > rightmost)
        return columns;
    const int firstColumn = static_cast<int>(leftmost);
    const int lastColumn = static_cast<int>(rightmost);

    // The first sample of the range whose left boundary lies in the current
    // column of `starts` or right of it; X_Ende + 1 when none does.
    ColumnStarts starts(samplesAcross, scale.pixelWidth, firstColumn);
    const auto firstSample = [&] { return std::clamp(starts.x() + W, first, last + 1); };
    const long long begin = firstSample();
    const long long lowest = std::max(first, begin - 1);  // the sample before the first edge candidate
    ColumnStarts beyond(samplesAcross, scale.pixelWidth, lastColumn + 1);
    const long long highest = std::clamp(beyond.x() + W, first, last + 1) - 1;
    if (summary && !summary->summarises(capture))
        summary = nullptr;
    // Without a summary the samples are copied once and every column reads its own.
    const std::vector<uint8_t> bytes = summary ? std::vector<uint8_t>() : drawnBytes(capture, lowest, highest);

    columns.firstColumn = firstColumn;
    const auto count = static_cast<size_t>(lastColumn - firstColumn + 1);
    // Samples bounds[c] to bounds[c + 1] - 1 begin in column c and draw their
    // edges there; the last sample reaching into it is bounds[c + 1] - 1 (it
    // may have begun further left). The first sample of the range has no edge.
    std::vector<long long> bounds(count + 1);
    bounds[0] = std::max(begin, first + 1);
    for (size_t c = 1; c <= count; ++c) {
        starts.nextColumn();
        bounds[c] = firstSample();
    }
    columns.lastSample.resize(count);
    columns.edges.resize(count);
    if (summary) {
        summary->changesBetween(capture, bounds, columns.edges.data());
        for (size_t c = 0; c < count; ++c)
            columns.lastSample[c] = capture.shownSample(bounds[c + 1] - 1);
        return columns;
    }
    for (size_t c = 0; c < count; ++c) {
        const long long from = bounds[c];
        const long long to = bounds[c + 1];
        columns.edges[c] = from < to ? changesAlong(&bytes[static_cast<size_t>(from - 1 - lowest)],
                                                    static_cast<size_t>(to - from + 1))
                                     : 0;
        columns.lastSample[c] = bytes[static_cast<size_t>(to - 1 - lowest)];
    }
    return columns;
}

TraceColumns shownColumns(const Capture& capture, const ViewState& view, int X_Anfang, int X_Ende,
                          const SurfaceScale& scale, const EdgeSummary* summary)
{
    const auto samplesAcross = static_cast<long long>(std::llround(scale.userWidth));
    if (!hasLongPositions(capture) || X_Anfang > X_Ende || scale.pixelWidth <= 0 || samplesAcross <= 0)
        return traceColumns(capture, view, X_Anfang, X_Ende, scale, summary);
    const TraceMapping mapping = TraceMapping::of(capture, view);
    const long long W = mapping.W;
    const double leftmost = std::max(scale.columnOf(static_cast<double>(X_Anfang - W)), 0.0);
    const double rightmost = std::min(scale.columnOf(static_cast<double>(X_Ende - W + 1)), scale.pixelWidth - 1.0);
    if (leftmost > rightmost)
        return {};
    const int firstColumn = static_cast<int>(leftmost);
    const int lastColumn = static_cast<int>(rightmost);
    // From the sample before the first one in the first column (whose edge
    // the column shows) to the last one in the last column, within the window.
    const long long first = std::max(ColumnStarts(samplesAcross, scale.pixelWidth, firstColumn).x() + W - 1, W);
    const long long last
        = std::min(ColumnStarts(samplesAcross, scale.pixelWidth, lastColumn + 1).x() + W - 1, W + mapping.b - 1);
    TraceColumns columns = traceColumns(capture, view, static_cast<int>(first), static_cast<int>(last), scale, summary);
    // The sample before the first column and the line of the last sample reach into columns beside them.
    const int before = std::clamp(firstColumn - columns.firstColumn, 0, columns.columnCount());
    const int kept = std::clamp(lastColumn - firstColumn + 1, 0, columns.columnCount() - before);
    columns.lastSample
        = std::vector<uint8_t>(columns.lastSample.begin() + before, columns.lastSample.begin() + before + kept);
    columns.edges = std::vector<uint8_t>(columns.edges.begin() + before, columns.edges.begin() + before + kept);
    columns.firstColumn += before;
    return columns;
}
