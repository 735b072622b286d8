#include "view/EdgeSummary.h"

#include "view/SampleChanges.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

/// Captures of up to this many samples are drawn from their samples alone:
/// one pass over 64 K bytes costs a few microseconds, less than the pixels.
constexpr int32_t longestWithoutSummary = 1 << 16;

/// dest[j] = source[j] | source[j + distance] for j in 0 … count − 1, eight
/// bytes at a time: a row of the table from the one below it.
void orWithShifted(uint8_t* dest, const uint8_t* source, size_t distance, size_t count)
{
    size_t j = 0;
    for (; j + 8 <= count; j += 8) {
        uint64_t near = 0;
        uint64_t far = 0;
        std::memcpy(&near, source + j, sizeof near);
        std::memcpy(&far, source + j + distance, sizeof far);
        near |= far;
        std::memcpy(dest + j, &near, sizeof near);
    }
    for (; j < count; ++j)
        dest[j] = source[j] | source[j + distance];
}

/// load(ramp + 32 − p) gives bytes of 0xFF before byte p and of 0 from it on.
constexpr std::array<uint8_t, 64> ramp = [] {
    std::array<uint8_t, 64> bytes{};
    for (size_t i = 0; i < 32; ++i)
        bytes[i] = 0xFF;
    return bytes;
}();

uint64_t eightBytes(const uint8_t* at)
{
    uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

/// The OR of the eight bytes of a word, in its lowest byte.
uint8_t foldBytes(uint64_t word)
{
    for (int shift = 32; shift >= 8; shift /= 2)
        word |= word >> shift;
    return static_cast<uint8_t>(word);
}

/// Asks for the cache line at `at` ahead of its use.
void prefetch(const void* at)
{
#if defined(__GNUC__)
    __builtin_prefetch(at);
#else
    static_cast<void>(at);
#endif
}

}  // namespace

EdgeSummary::EdgeSummary(const Capture& capture)
    : key(CaptureKey::of(capture))
{
    const long long count = std::max<int32_t>(capture.Sample_Anzahl, 0);
    const size_t blocks = static_cast<size_t>(count / blockSize) + 1;
    // Row k has an entry wherever 2^k blocks from it fit: blocks − 2^k + 1.
    size_t total = 0;
    for (size_t run = 1; run <= blocks; run *= 2) {
        rowStarts.push_back(total);
        total += blocks - run + 1;
    }
    table.resize(total);
    // Row 0 from the samples, each further one from the row below.
    for (size_t block = 0; block < blocks; ++block) {
        const long long from = static_cast<long long>(block) * blockSize;
        table[block] = readChanges(capture, std::max(from, 1LL), std::min(from + blockSize, count));
    }
    for (size_t k = 1; k < rowStarts.size(); ++k) {
        const size_t half = size_t(1) << (k - 1);
        orWithShifted(table.data() + rowStarts[k], table.data() + rowStarts[k - 1], half, blocks - 2 * half + 1);
    }
}

bool EdgeSummary::summarises(const Capture& capture) const
{
    return CaptureKey::of(capture) == key;
}

uint8_t EdgeSummary::readChanges(const Capture& capture, long long from, long long to)
{
    if (from >= to)
        return 0;
    const long long first = capture.Daten_Offset + from - 1;
    const long long last = capture.Daten_Offset + to - 1;
    if (first >= 0 && last < static_cast<long long>(capture.Sample_Daten.size())) {
        // Inside the buffer (always, but for ranges beyond the capture): read it directly.
        return changesAlong(capture.Sample_Daten.data() + first, static_cast<size_t>(last - first + 1));
    }
    uint8_t changed = 0;
    uint8_t previous = capture.shownSample(from - 1);
    for (long long i = from; i < to; ++i) {
        const uint8_t current = capture.shownSample(i);
        changed |= current ^ previous;
        previous = current;
    }
    return changed;
}

uint8_t EdgeSummary::changesWithin(const Capture& capture, long long from, long long to) const
{
    // The table holds the edges of samples 1 … Sample_Anzahl − 1; any others
    // the range has are read from the samples.
    const long long lo = std::max(from, 1LL);
    const long long hi = std::min<long long>(to, key.sampleCount);
    if (hi - lo <= 2 * blockSize)
        return readChanges(capture, from, to);
    // The ragged ends from the samples, the whole blocks between (at least
    // one) from two runs of 2^k blocks that together cover them.
    const long long firstWhole = (lo + blockSize - 1) / blockSize * blockSize;
    const long long endWhole = hi / blockSize * blockSize;
    uint8_t changed = readChanges(capture, from, lo) | readChanges(capture, hi, to);
    changed |= readChanges(capture, lo, firstWhole) | readChanges(capture, endWhole, hi);
    const auto start = static_cast<size_t>(firstWhole / blockSize);
    const auto end = static_cast<size_t>(endWhole / blockSize);
    const int k = std::bit_width(end - start) - 1;
    const uint8_t* runs = row(k);
    return changed | runs[start] | runs[end - (size_t(1) << k)];
}

void EdgeSummary::changesBetween(const Capture& capture, const std::vector<long long>& bounds, uint8_t* changes) const
{
    // The block around a boundary, split there: the OR of its edges before
    // the boundary and of those from it on; `inside` when the block lies
    // inside the table and the buffer.
    struct Split {
        bool inside = false;
        uint8_t before = 0;
        uint8_t from = 0;
    };
    const auto splitAt = [&](long long boundary) {
        const long long base = boundary / blockSize * blockSize;
        const long long first = capture.Daten_Offset + base - 1;  // the sample before the block's first edge
        if (base < 1 || base + blockSize > key.sampleCount || first < 0
            || first + blockSize >= static_cast<long long>(capture.Sample_Daten.size()))
            return Split{};
        const uint8_t* bytes = capture.Sample_Daten.data() + first;
        const uint8_t* before = ramp.data() + blockSize - (boundary - base);
        uint64_t changedBefore = 0;
        uint64_t changedFrom = 0;
        for (int i = 0; i < blockSize; i += 8) {
            const uint64_t changed = eightBytes(bytes + i + 1) ^ eightBytes(bytes + i);
            const uint64_t mask = eightBytes(before + i);
            changedBefore |= changed & mask;
            changedFrom |= changed & ~mask;
        }
        return Split{true, foldBytes(changedBefore), foldBytes(changedFrom)};
    };
    // The two entries of one row of the table that cover the whole blocks
    // of a range wider than two blocks (at least one lies between its ends).
    struct Runs {
        const uint8_t* first;
        const uint8_t* second;
    };
    const auto runsOf = [this](long long lo, long long hi) {
        const auto start = static_cast<size_t>(lo / blockSize) + 1;
        const auto end = static_cast<size_t>(hi / blockSize);
        const int k = std::bit_width(end - start) - 1;
        return Runs{row(k) + start, row(k) + end - (size_t(1) << k)};
    };
    // The columns of a long capture lie far apart in its samples and in the
    // table, each a cache miss of its own: their lines are asked for this
    // many ranges ahead, so that many misses are under way at once.
    constexpr size_t ahead = 16;
    const uint8_t* const samples = capture.Sample_Daten.data();
    const long long bufferSize = static_cast<long long>(capture.Sample_Daten.size());
    // Only ranges of more than two blocks go to the table; the splits of
    // their boundaries are kept for the neighbour, narrower ones read their
    // samples whole.
    Split at;
    bool atKnown = false;
    for (size_t i = 0; i + 1 < bounds.size(); ++i) {
        if (i + ahead + 1 < bounds.size()) {
            const long long later = bounds[i + ahead + 1];
            const long long first = capture.Daten_Offset + later / blockSize * blockSize - 1;
            if (first >= 0 && first + blockSize < bufferSize) {
                prefetch(samples + first);
                prefetch(samples + first + blockSize);
            }
            if (later - bounds[i + ahead] > 2 * blockSize && bounds[i + ahead] >= 1 && later <= key.sampleCount) {
                const Runs runs = runsOf(bounds[i + ahead], later);
                prefetch(runs.first);
                prefetch(runs.second);
            }
        }
        const long long lo = bounds[i];
        const long long hi = bounds[i + 1];
        if (hi - lo <= 2 * blockSize) {
            changes[i] = hi > lo ? changesWithin(capture, lo, hi) : 0;
            atKnown = false;
            continue;
        }
        if (!atKnown)
            at = splitAt(lo);
        const Split next = splitAt(hi);
        if (at.inside && next.inside) {
            // The first block from the boundary on, the last up to it and,
            // between them, the whole blocks from the table.
            const Runs runs = runsOf(lo, hi);
            changes[i] = at.from | *runs.first | *runs.second | next.before;
        } else {
            changes[i] = changesWithin(capture, lo, hi);
        }
        at = next;
        atKnown = true;
    }
}

bool worthSummarising(const Capture& capture)
{
    return capture.Sample_Anzahl > longestWithoutSummary;
}
