#pragma once

#include "core/Capture.h"

#include <cstdint>
#include <vector>

/// Which channels change within blocks of a long capture's samples, at every
/// block size from 2^firstLevel samples up, so that a redraw asks it per
/// pixel column in O(levels) rather than reading every sample the column
/// covers.
///
/// The edge of sample i (1 ≤ i < Sample_Anzahl) is shownSample(i) XOR
/// shownSample(i − 1): the channels that change from the sample before.
/// Block j of level k holds the OR of the edges of samples j·2^k … (j+1)·2^k − 1.
/// Built once in one pass (about 1/8 byte per sample); it belongs to the
/// capture it was built from, which `summarises` recognises.
class EdgeSummary {
public:
    /// Levels below this are read from the samples: 16 edges cost less than a block look-up.
    static constexpr int firstLevel = 4;

    explicit EdgeSummary(const Capture& capture);

    /// Whether this summary was built from `capture` (the same buffer, unchanged in size and placement).
    bool summarises(const Capture& capture) const;

    /// The OR of the edges of samples `from` … `to` − 1 of `capture` (the one
    /// it was built from); 0 for an empty range. Sample indexes below 1 or
    /// from Sample_Anzahl on have no edge here.
    uint8_t changesWithin(const Capture& capture, long long from, long long to) const;

private:
    /// The OR of the edges from `from` to `to` − 1, read sample by sample.
    static uint8_t readChanges(const Capture& capture, long long from, long long to);

    std::vector<std::vector<uint8_t>> levels;  ///< levels[n] is level firstLevel + n
    const uint8_t* data = nullptr;
    size_t size = 0;
    int32_t offset = 0;
    int32_t sampleCount = 0;
    QDateTime arrivedAt;
};

/// Whether a redraw of `capture` is worth a summary: captures far longer
/// than a module's, whose full redraw reads millions of samples.
bool worthSummarising(const Capture& capture);
