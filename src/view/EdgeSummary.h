#pragma once

#include "core/Capture.h"
#include "core/CaptureKey.h"

#include <cstdint>
#include <vector>

/// Which channels change within any range of a long capture's samples, from
/// two entries of a table whatever the range's length, so that a redraw asks
/// it in O(1) per pixel column rather than reading every sample the column
/// covers (50 million samples at zoom 1 put 57,000 into each column).
///
/// The edge of sample i (1 ≤ i < Sample_Anzahl) is shownSample(i) XOR
/// shownSample(i − 1): the channels that change from the sample before.
/// Block j holds the OR of the edges of samples j·blockSize … (j+1)·blockSize − 1;
/// row k of the table holds, for every j, the OR of the 2^k blocks from j on.
/// A range of whole blocks is then the OR of two overlapping runs of one row
/// (an OR does not mind counting a block twice); its ragged ends, less than a
/// block each, are read from the samples beside the column's last sample.
/// About (log2(blocks) − 1) / blockSize bytes per sample: 0.6 at 50 million.
/// Built once in one pass over the samples; it belongs to the capture it was
/// built from, which `summarises` recognises.
class EdgeSummary {
public:
    /// Samples per block: a range's ends are read up to the next block boundary.
    static constexpr int blockSize = 32;

    explicit EdgeSummary(const Capture& capture);

    /// Whether this summary was built from `capture` (the same buffer, unchanged in size and placement).
    bool summarises(const Capture& capture) const;

    /// The OR of the edges of samples `from` … `to` − 1 of `capture` (the one
    /// it was built from); 0 for an empty range. Sample indexes below 1 or
    /// from Sample_Anzahl on are not in the table: their edges are read from
    /// the samples.
    uint8_t changesWithin(const Capture& capture, long long from, long long to) const;

    /// `changesWithin` for neighbouring ranges, as a redraw's columns lie:
    /// changes[i] for samples bounds[i] … bounds[i + 1] − 1, for every i below
    /// bounds.size() − 1 (0 where bounds[i + 1] ≤ bounds[i]). The block around
    /// each boundary is read once, for the ranges on both sides, and without
    /// a branch on where in it the boundary lies.
    void changesBetween(const Capture& capture, const std::vector<long long>& bounds, uint8_t* changes) const;

    /// The bytes the table takes.
    size_t byteCount() const { return table.size(); }

private:
    /// The OR of the edges from `from` to `to` − 1, read sample by sample.
    static uint8_t readChanges(const Capture& capture, long long from, long long to);
    /// Row k of the table: entry j is the OR of blocks j … j + 2^k − 1.
    const uint8_t* row(int k) const { return table.data() + rowStarts[static_cast<size_t>(k)]; }

    std::vector<uint8_t> table;     ///< the rows one after the other, from row 0 (the blocks)
    std::vector<size_t> rowStarts;  ///< where each row begins in `table`
    CaptureKey key;                 ///< of the capture summarised
};

/// Whether a redraw of `capture` is worth a summary: captures longer than a
/// module's, whose full redraw would otherwise read far more samples than
/// the surface has pixels.
bool worthSummarising(const Capture& capture);
