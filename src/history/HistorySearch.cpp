/*
 * Searches a whole history by letting the store read its captures one after another, decoding each
 * and running the query over the words. `capturesWithHits` is the same search with a visitor that
 * keeps only number, time and hit count.
 */
#include "history/HistorySearch.h"

#include "history/HistoryStore.h"

QString searchHistory(const HistoryStore& store, const BusOptions& options, const WordQuery& query,
                      const CaptureHitsVisitor& visit)
{
    const bool read = store.readEach([&](const HistoryEntry& entry, const Capture& capture) {
        // The words live only for this one call, so a visitor that needs them later must copy
        // them.
        const std::vector<DecodedWord> words = decodeBus(capture, options);
        const WordSearchResult found = query.find(words);
        if (!found.hits.empty())
            visit(entry, capture, words, found);
    });
    return read ? QString() : store.lastError();
}

std::vector<CaptureWithHits> capturesWithHits(const HistoryStore& store, const BusOptions& options,
                                              const WordQuery& query, QString& error)
{
    std::vector<CaptureWithHits> found;
    // Captures found before a reading error stay in the list, so a caller has to look at `error`
    // to know whether it is complete.
    error = searchHistory(store, options, query,
                          [&found](const HistoryEntry& entry, const Capture&, std::span<const DecodedWord>,
                                   const WordSearchResult& result) {
                              found.push_back({entry.number, entry.arrivedAt, static_cast<int>(result.hits.size())});
                          });
    return found;
}
