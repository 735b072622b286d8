#pragma once

#include "analysis/Rules.h"
#include "core/Parsed.h"

#include <QByteArray>
#include <QString>

/// Why a rule file was refused, and where.
struct RuleFileError {
    int line = 0;     ///< from 1; 0 when the file could not be read at all
    int column = 0;   ///< from 1, in characters; 0 when unknown
    QString message;  ///< German, naming the rule and key

    /// "Zeile 4, Spalte 9: …", or the message alone without a line.
    QString text() const;
};

/// Reads a rule file (UTF-8 JSON, the schema in docs/rules.md). A file with
/// any fault is refused whole, with the line and column of the fault (of the
/// key or element that is wrong, or of the object a key is missing from):
/// broken JSON, an unknown or repeated key, a value of the wrong kind or out
/// of range, a rule name used twice, a wrong decoder set-up or query.
Parsed<RuleSet, RuleFileError> parseRuleFile(const QByteArray& utf8);

/// Reads the rule file at `path` as parseRuleFile does.
Parsed<RuleSet, RuleFileError> loadRuleFile(const QString& path);

/// The rules as a rule file, UTF-8, indented; parseRuleFile reads it back to
/// the same rules, and writing those gives the same bytes.
QByteArray ruleFileText(const RuleSet& rules);

/// Writes the rules to `path`, the old file replaced only when the new one
/// was written whole; false when it could not be written.
bool saveRuleFile(const QString& path, const RuleSet& rules);
