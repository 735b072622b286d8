/*
 * Computes edges, pulse widths, periods, duty cycle and basic statistics with direct loops. The
 * ReferenceMeasurement constructor collects edges in one pass, then derives widths from
 * neighbouring edges, and periods and duty cycle from neighbouring rising edges. Its width lists
 * can be handed to referenceStatistics.
 */
#pragma once

#include "core/Capture.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

/// The measurements worked out the plain way, sample by sample, to hold the
/// component against: no shared code with it.
struct ReferenceStatistics {
    int count = 0;
    double min = 0;
    double mean = 0;
    double max = 0;
    double sd = 0;
};

inline std::optional<ReferenceStatistics> referenceStatistics(const std::vector<int>& values)
{
    // An empty list has no minimum to dereference, and its mean would divide by zero.
    if (values.empty())
        return std::nullopt;
    ReferenceStatistics s;
    s.count = int(values.size());
    s.min = *std::min_element(values.begin(), values.end());
    s.max = *std::max_element(values.begin(), values.end());
    s.mean = std::accumulate(values.begin(), values.end(), 0.0) / s.count;
    double squares = 0;
    for (const int value : values)
        squares += (value - s.mean) * (value - s.mean);
    // Population deviation, divided by count and not by count − 1: {1, 3} has mean 2, squares 2
    // and sd 1.
    s.sd = std::sqrt(squares / s.count);
    return s;
}

/// One channel over `from` … `to` (clamped to the capture).
struct ReferenceMeasurement {
    std::vector<int> edges;
    int rising = 0;
    int falling = 0;
    std::vector<int> highWidths;
    std::vector<int> lowWidths;
    std::vector<int> periods;
    std::optional<double> duty;

    ReferenceMeasurement(const Capture& capture, int channel, int from, int to)
    {
        from = std::max(from, 0);
        to = std::min(to, capture.Sample_Anzahl - 1);
        const auto level = [&](int i) { return (capture.shownSample(i) >> channel & 1) == 1; };
        std::vector<int> risingEdges;
        // Sample i is compared with i − 1 even if that lies before `from`, so an edge on the first
        // sample of the range counts. Sample 0 has no predecessor.
        for (int i = std::max(from, 1); i <= to; ++i) {
            if (level(i) != level(i - 1)) {
                edges.push_back(i);
                if (level(i)) {
                    ++rising;
                    risingEdges.push_back(i);
                } else {
                    ++falling;
                }
            }
        }
        // Runs cut by the range lack one of their edges and drop out. Writing size() - 1 instead
        // would wrap round for an empty list.
        for (size_t k = 0; k + 1 < edges.size(); ++k)
            (level(edges[k]) ? highWidths : lowWidths).push_back(edges[k + 1] - edges[k]);
        int highSamples = 0;
        int periodSamples = 0;
        for (size_t k = 0; k + 1 < risingEdges.size(); ++k) {
            periods.push_back(risingEdges[k + 1] - risingEdges[k]);
            for (int i = risingEdges[k]; i < risingEdges[k + 1]; ++i)
                highSamples += level(i) ? 1 : 0;
            periodSamples += risingEdges[k + 1] - risingEdges[k];
        }
        if (periodSamples > 0)
            duty = double(highSamples) / periodSamples;
    }
};
