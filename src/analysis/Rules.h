#pragma once

#include "analysis/Duration.h"
#include "decode/BusDecoding.h"

#include <QFlags>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

/// What a rule does when it hits. Which of them the window or the command
/// line carries out, and how, is theirs to say.
enum class RuleAction : uint8_t {
    Flag = 1,    ///< "flag": mark the capture
    Pin = 2,     ///< "pin": keep it in the history
    Save = 4,    ///< "save": write it to a file, in the rule's saveFormat
    Stop = 8,    ///< "stop": end the auto repeat
    Sound = 16,  ///< "sound": give a signal
    Fail = 32,   ///< "fail": the capture fails the check
};
Q_DECLARE_FLAGS(RuleActions, RuleAction)
Q_DECLARE_OPERATORS_FOR_FLAGS(RuleActions)

/// The file format of "save": qnd (the program's own), vcd, sr (sigrok session), csv.
enum class SaveFormat { Qnd, Vcd, Sr, Csv };

/// The capture differs from a reference capture on one of the channels.
struct DiffersCondition {
    uint8_t channels = 0xFF;  ///< bit n: channel n is compared

    friend bool operator==(const DiffersCondition&, const DiffersCondition&) = default;
};

enum class PulseLevel { High, Low, Any };

/// A whole pulse on a channel at a level lasts shorter or longer than a limit.
struct PulseCondition {
    int channel = 0;  ///< 0 … 7
    PulseLevel level = PulseLevel::Any;
    bool shorter = true;  ///< shorter than `limit`; false: longer than it
    Duration limit;

    friend bool operator==(const PulseCondition&, const PulseCondition&) = default;
};

/// A channel keeps one level over the whole capture.
struct StuckCondition {
    int channel = 0;  ///< 0 … 7

    friend bool operator==(const StuckCondition&, const StuckCondition&) = default;
};

/// The words of a decoder hold a match of a query (or, with `absent`, none).
struct DecodedCondition {
    BusOptions decode;
    QString query;  ///< in the syntax of WordQuery, valid for the decoder's protocol
    bool absent = false;

    friend bool operator==(const DecodedCondition&, const DecodedCondition&) = default;
};

/// The number of words of a decoder (or of the hits of a query over them)
/// lies within bounds, both inclusive.
struct CountCondition {
    BusOptions decode;
    QString query;  ///< empty: every word counts
    std::optional<int> min;
    std::optional<int> max;  ///< at least one of the two is set; min ≤ max

    friend bool operator==(const CountCondition&, const CountCondition&) = default;
};

using RuleCondition = std::variant<DiffersCondition, PulseCondition, StuckCondition, DecodedCondition, CountCondition>;

/// One rule: when its condition holds for a capture, the rule hits and its actions apply.
struct Rule {
    QString name;  ///< unique within its set
    RuleCondition when;
    RuleActions then;
    SaveFormat saveFormat = SaveFormat::Qnd;  ///< the format of RuleAction::Save

    friend bool operator==(const Rule&, const Rule&) = default;
};

/// The rules of one rule file, in its order.
struct RuleSet {
    std::vector<Rule> rules;

    /// Whether a hit of `rule` fails a check: it says "fail", or no rule of the set does.
    bool failsCheck(const Rule& rule) const;

    friend bool operator==(const RuleSet&, const RuleSet&) = default;
};
