#pragma once

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

/// The steps a key takes through items ordered by their first sample
/// (`item.first`): the next one that begins after a sample, the previous one
/// that begins before it. Items that begin at one sample are one step.
template <typename Item> std::optional<Item> nextAfter(const std::vector<Item>& items, int sample)
{
    const auto after = std::upper_bound(items.begin(), items.end(), sample,
                                        [](int at, const Item& item) { return at < item.first; });
    if (after == items.end())
        return std::nullopt;
    return *after;
}

template <typename Item> std::optional<Item> previousBefore(const std::vector<Item>& items, int sample)
{
    const auto from = std::lower_bound(items.begin(), items.end(), sample,
                                       [](const Item& item, int at) { return item.first < at; });
    if (from == items.begin())
        return std::nullopt;
    return *std::prev(from);
}
