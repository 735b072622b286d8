#pragma once

#include "analysis/RuleEvaluator.h"

#include <QString>

struct Capture;

/// The facts that rules need beyond a capture itself (RuleFacts), measured on
/// it: its whole pulses from its edges, and where it first differs from a
/// reference capture (CaptureDiff, aligned on the triggers). Lives beside the
/// comparison, which it needs; the window and the command line both use it.
struct CaptureFacts {
    RuleFacts facts;
    /// Why the reference could not be compared (another sample period or
    /// length); empty when it was, or when there is none. `differs` then stays
    /// unchecked.
    QString referenceNote;
};

/// The facts for `capture`, which must outlive them (its pulses are measured
/// when a rule asks). Without a reference (nullptr) `firstDifference` stays
/// unset; the reference is compared at once and need not outlive them.
CaptureFacts captureFacts(const Capture& capture, const Capture* reference = nullptr);

/// Whether a rule of the set compares with a reference capture (`differs`):
/// such a set is refused when there is none, before the first capture.
bool usesReference(const RuleSet& rules);
