#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

/// A step into a JSON document: a key of an object or an index of an array.
using JsonStep = std::variant<QString, int>;
using JsonPath = std::vector<JsonStep>;

/// A place in a text: line and column from 1, the column counted in characters.
struct TextPosition {
    int line = 1;
    int column = 1;

    friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

/// The position of byte `offset` in the UTF-8 text `utf8`.
TextPosition textPosition(const QByteArray& utf8, qsizetype offset);

/// Where the value at `path` is written in the valid JSON text `json`: for an
/// object's key the key itself, for an array's element the element. A path
/// that leaves the text gives the place of its last step that is there (the
/// document's start for none).
TextPosition jsonPosition(const QByteArray& json, const JsonPath& path);

/// A key that an object of the valid JSON text `json` holds twice: its path
/// (the second one) and where it is written; nothing when every key is unique.
struct DuplicateKey {
    JsonPath path;
    TextPosition position;
};
std::optional<DuplicateKey> firstDuplicateKey(const QByteArray& json);
