#include "history/HistorySearch.h"

#include "history/HistoryStore.h"

QString searchHistory(const HistoryStore& store, const BusOptions& options, const WordQuery& query,
                      const CaptureHitsVisitor& visit)
{
    const QList<HistoryEntry> entries = store.entries();
    if (!store.lastError().isEmpty())
        return store.lastError();
    for (const HistoryEntry& entry : entries) {
        const std::optional<Capture> capture = store.read(entry.number);
        if (!capture)
            return store.lastError();
        const std::vector<DecodedWord> words = decodeBus(*capture, options);
        const WordSearchResult found = query.find(words);
        if (!found.hits.empty())
            visit(entry, *capture, words, found);
    }
    return {};
}

std::vector<CaptureWithHits> capturesWithHits(const HistoryStore& store, const BusOptions& options,
                                              const WordQuery& query, QString& error)
{
    std::vector<CaptureWithHits> found;
    error = searchHistory(store, options, query,
                          [&found](const HistoryEntry& entry, const Capture&, std::span<const DecodedWord>,
                                   const WordSearchResult& result) {
                              found.push_back({entry.number, entry.arrivedAt, static_cast<int>(result.hits.size())});
                          });
    return found;
}
