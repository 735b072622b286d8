#pragma once

#include "analysis/WordSearch.h"
#include "decode/BusDecoding.h"
#include "history/HistoryEntry.h"

#include <QString>

#include <functional>
#include <span>
#include <vector>

class HistoryStore;

/// One capture of a history in which a query found something.
struct CaptureWithHits {
    CaptureNumber number = 0;
    QDateTime arrivedAt;
    int hitCount = 0;

    friend bool operator==(const CaptureWithHits&, const CaptureWithHits&) = default;
};

/// What a search over a history hands over for each capture with hits: the
/// capture as read, its words decoded with the search's options, and the hits.
using CaptureHitsVisitor = std::function<void(const HistoryEntry& entry, const Capture& capture,
                                              std::span<const DecodedWord> words, const WordSearchResult& found)>;

/// Decodes every capture of `store` with `options` and searches its words
/// with `query`, oldest first, and hands each capture with at least one hit
/// to `visit`. Returns an empty text, or why the search stopped (a capture
/// that cannot be read, in German).
QString searchHistory(const HistoryStore& store, const BusOptions& options, const WordQuery& query,
                      const CaptureHitsVisitor& visit);

/// The captures of `store` in which `query` finds something, with their
/// times and hit counts, oldest first; `error` says why the list ends early.
std::vector<CaptureWithHits> capturesWithHits(const HistoryStore& store, const BusOptions& options,
                                              const WordQuery& query, QString& error);
