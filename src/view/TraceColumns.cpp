#include "view/TraceColumns.h"

#include "view/TraceMapping.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

/// The bytes of the samples `first` to `last` (inclusive) as the traces show
/// them: a sample outside the buffer is not read and counts as 0, drawn low
/// on every channel (as `Draw_Daten_Segments` draws it).
std::vector<uint8_t> drawnBytes(const CaptureState& state, long long first, long long last)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(last - first + 1), 0);
    const long long offset = state.Daten_Offset;
    const long long from = std::max(first + offset, 0LL);
    const long long to = std::min(last + offset, static_cast<long long>(state.Sample_Daten.size()) - 1);
    if (from <= to)
        std::copy(state.Sample_Daten.begin() + from, state.Sample_Daten.begin() + to + 1,
                  bytes.begin() + (from - offset - first));
    return bytes;
}

/// The channels that change from one byte to the next within bytes[from - 1]
/// to bytes[to - 1]: the OR of bytes[i] XOR bytes[i - 1] for i from `from` to
/// `to` - 1. Eight bytes at a time, as a capture at zoom 1 puts some forty
/// samples into every column.
uint8_t changesWithin(const std::vector<uint8_t>& bytes, size_t from, size_t to)
{
    uint64_t changed = 0;
    size_t i = from;
    for (; i + 8 <= to; i += 8) {
        uint64_t current = 0;
        uint64_t previous = 0;
        std::memcpy(&current, &bytes[i], sizeof current);
        std::memcpy(&previous, &bytes[i - 1], sizeof previous);
        changed |= current ^ previous;
    }
    for (; i < to; ++i)
        changed |= static_cast<uint64_t>(bytes[i] ^ bytes[i - 1]);
    for (int shift = 32; shift >= 8; shift /= 2)
        changed |= changed >> shift;
    return static_cast<uint8_t>(changed);
}

/// The first whole x (in samples from the window start) that lies in `column`
/// or right of it. Estimated by inverting the mapping, then settled with the
/// mapping itself, so that rounding in the estimate cannot move a boundary.
long long firstXFromColumn(const SurfaceScale& scale, int column)
{
    auto x = static_cast<long long>(std::ceil(column * scale.userWidth / scale.pixelWidth));
    while (scale.columnOf(static_cast<double>(x - 1)) >= column)
        --x;
    while (scale.columnOf(static_cast<double>(x)) < column)
        ++x;
    return x;
}

}  // namespace

TraceColumns traceColumns(const CaptureState& state, int X_Anfang, int X_Ende, const SurfaceScale& scale)
{
    TraceColumns columns;
    if (X_Anfang > X_Ende || scale.pixelWidth <= 0)
        return columns;
    const long long W = TraceMapping::of(state).W;
    const long long first = X_Anfang;
    const long long last = X_Ende;

    // The level line of sample i covers the columns of x = i - W to x = i - W + 1, both included.
    const double leftmost = std::max(scale.columnOf(static_cast<double>(first - W)), 0.0);
    const double rightmost = std::min(scale.columnOf(static_cast<double>(last - W + 1)), scale.pixelWidth - 1.0);
    if (leftmost > rightmost)
        return columns;
    const int firstColumn = static_cast<int>(leftmost);
    const int lastColumn = static_cast<int>(rightmost);

    // The first sample of the range whose left boundary lies in a column or
    // right of it; X_Ende + 1 when none does.
    const auto firstSampleFrom = [&](int column) {
        return std::clamp(firstXFromColumn(scale, column) + W, first, last + 1);
    };
    const long long begin = firstSampleFrom(firstColumn);
    const long long lowest = std::max(first, begin - 1);  // the sample before the first edge candidate
    const std::vector<uint8_t> bytes = drawnBytes(state, lowest, firstSampleFrom(lastColumn + 1) - 1);

    columns.firstColumn = firstColumn;
    columns.lastSample.resize(static_cast<size_t>(lastColumn - firstColumn + 1));
    columns.edges.resize(columns.lastSample.size());
    long long start = begin;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        // Samples start to end - 1 begin in this column and draw their edges
        // here; the last sample reaching into it is end - 1 (it may have begun
        // further left). The first sample of the range has no edge.
        const long long end = firstSampleFrom(column + 1);
        const auto slot = static_cast<size_t>(column - firstColumn);
        const long long firstEdge = std::max(start, first + 1);
        columns.edges[slot] = firstEdge < end ? changesWithin(bytes, static_cast<size_t>(firstEdge - lowest),
                                                              static_cast<size_t>(end - lowest))
                                              : 0;
        columns.lastSample[slot] = bytes[static_cast<size_t>(end - 1 - lowest)];
        start = end;
    }
    return columns;
}
