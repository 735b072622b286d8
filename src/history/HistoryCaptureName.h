#pragma once

#include "history/HistoryEntry.h"

#include <QString>

#include <optional>

/// A capture in a history file as the command line names it: "FILE#N".
struct HistoryCaptureName {
    QString path;              ///< the history file
    CaptureNumber number = 0;  ///< the capture's number, 1 or more

    friend bool operator==(const HistoryCaptureName&, const HistoryCaptureName&) = default;
};

/// "runs.sqlite#42" as the file runs.sqlite and capture 42. Nothing when the
/// text does not end in "#" and a number of 1 or more after a file name: a
/// plain file name (which may hold a "#" of its own, "a#b.qnd").
std::optional<HistoryCaptureName> parseHistoryCaptureName(const QString& text);
