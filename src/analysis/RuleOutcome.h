#pragma once

#include "analysis/RuleEvaluator.h"
#include "files/CaptureExport.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

/// What the hits of one capture ask the front end to do, gathered over the
/// rules in their order: a plan the window and `quennix-cli monitor` carry
/// out each in its own way.
struct RuleOutcome {
    /// One file a rule with "save" asks for.
    struct Save {
        QString rule;
        CaptureFileFormat format = CaptureFileFormat::Quennix;
    };

    QStringList hits;         ///< the names of the rules that hit
    QStringList flagReasons;  ///< the reasons of the hits whose rule flags
    bool pin = false;
    bool sound = false;
    bool fails = false;  ///< the hits fail the check (RuleEvaluator::failsCheck)
    QString stopRule;    ///< the first hit rule that stops the auto repeat; empty for none
    std::vector<Save> saves;
};

/// The plan of `results`, which `evaluator` gave.
RuleOutcome ruleOutcome(const RuleEvaluator& evaluator, const std::vector<RuleResult>& results);

/// "<rule>-<number>-<yyyyMMdd-HHmmss-zzz>", the name (without its extension)
/// of a capture a rule saves; characters a file name should not hold
/// become "_".
QString ruleSaveName(const QString& rule, qint64 number, const QDateTime& time);
