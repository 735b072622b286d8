/*
 * Judges a set of rules against a capture and gives each rule a verdict with a German reason. The
 * constructor parses the queries once; evaluate then sends each rule by its condition type to a
 * method of Evaluation, which fills in the result and appends to a reason that already names the
 * rule. An Evaluation lives for one evaluate call and caches decoded words for it. failsCheck
 * later pairs the results with the rules again by index.
 */
#include "analysis/RuleEvaluator.h"

#include "core/Capture.h"
#include "decode/BusDecoding.h"
#include "decode/DecodeSetup.h"

#include <map>

namespace {

QString levelName(bool high)
{
    return high ? QStringLiteral("high") : QStringLiteral("low");
}

// Needs min or max to be set: without min the last line reads max unchecked.
QString boundsText(const CountCondition& count)
{
    if (count.min && count.max)
        return QStringLiteral("%1 … %2").arg(*count.min).arg(*count.max);
    if (count.min)
        return QStringLiteral("ab %1").arg(*count.min);
    return QStringLiteral("bis %1").arg(*count.max);
}

/// Evaluates the rules of one set against one capture.
class Evaluation {
public:
    Evaluation(const Capture& capture, const RuleFacts& facts)
        : m_capture(capture)
        , m_facts(facts)
    {
    }

    void differs(const DiffersCondition& differs, RuleResult& result) const
    {
        if (!m_facts.firstDifference) {
            unchecked(result, QStringLiteral("keine Referenz-Aufzeichnung zum Vergleich"));
            return;
        }
        result.sample = m_facts.firstDifference(differs.channels);
        result.hit = result.sample.has_value();
        result.reason += result.hit ? QStringLiteral("weicht bei Sample %1 von der Referenz ab").arg(*result.sample)
                                    : QStringLiteral("gleich der Referenz");
    }

    void pulse(const PulseCondition& pulse, RuleResult& result) const
    {
        const int64_t periodPs = m_capture.samplePeriodPs();
        if (!m_facts.pulses) {
            unchecked(result, QStringLiteral("keine Pulsmessung"));
            return;
        }
        // Without a positive sample period a length in samples can't be compared with a limit in
        // time.
        if (periodPs <= 0) {
            unchecked(result, QStringLiteral("die Abtastzeit der Aufzeichnung ist unbekannt"));
            return;
        }
        const QString limit = (pulse.shorter ? QStringLiteral("kürzer als ") : QStringLiteral("länger als "))
                              + durationText(pulse.limit);
        for (const RulePulse& candidate : m_facts.pulses(pulse.channel)) {
            const bool levelFits
                = pulse.level == PulseLevel::Any || (pulse.level == PulseLevel::High) == candidate.high;
            const int64_t lengthPs = candidate.samples * periodPs;
            // Both comparisons are strict, so a pulse exactly as long as the limit hits neither
            // way: 5 samples of 100000 ps are 500000 ps, which is not shorter than a limit of
            // 500000.
            const bool lengthFits
                = pulse.shorter ? lengthPs < pulse.limit.picoseconds : lengthPs > pulse.limit.picoseconds;
            if (levelFits && lengthFits) {
                result.hit = true;
                result.sample = candidate.firstSample;
                result.reason += QStringLiteral("Puls %1 von %2 bei Sample %3 (%4)")
                                     .arg(levelName(candidate.high), durationText({lengthPs}))
                                     .arg(candidate.firstSample)
                                     .arg(limit);
                return;
            }
        }
        result.reason += QStringLiteral("kein Puls %1 auf Kanal %2").arg(limit).arg(pulse.channel);
    }

    void stuck(const StuckCondition& stuck, RuleResult& result) const
    {
        const auto level = [&](int i) { return (m_capture.shownSample(i) >> stuck.channel) & 1; };
        // Without this test the loop below would find no change and an empty capture would count
        // as stuck.
        if (m_capture.Sample_Anzahl <= 0) {
            result.reason += QStringLiteral("die Aufzeichnung hat keine Samples");
            return;
        }
        // Comparing with sample 0 is enough, as the first change ends the search. A capture of one
        // sample is stuck.
        for (int i = 1; i < m_capture.Sample_Anzahl; ++i) {
            if (level(i) != level(0)) {
                result.reason += QStringLiteral("Kanal %1 wechselt bei Sample %2").arg(stuck.channel).arg(i);
                return;
            }
        }
        result.hit = true;
        result.sample = 0;
        result.reason
            += QStringLiteral("Kanal %1 bleibt die ganze Aufzeichnung %2").arg(stuck.channel).arg(levelName(level(0)));
    }

    void decoded(const DecodedCondition& decoded, const WordQuery& query, RuleResult& result)
    {
        const WordSearchResult search = query.find(words(decoded.decode));
        const QString pattern = QStringLiteral("Muster ") + decoded.query;
        // A hit settles the matter even when the search was cut short: contains is met and absent
        // is broken. Only an unfinished search without hits leaves the question open. With absent
        // the place is kept although hit is false.
        if (!search.hits.empty()) {
            result.hit = !decoded.absent;
            result.sample = search.hits.front().firstSample;
            result.reason += QStringLiteral("%1 bei Sample %2").arg(pattern).arg(search.hits.front().firstSample);
        } else if (!search.complete) {
            cutShort(pattern, result);
        } else {
            result.hit = decoded.absent;
            result.reason += pattern + (decoded.absent ? QStringLiteral(" fehlt") : QStringLiteral(" nicht gefunden"));
        }
    }

    void count(const CountCondition& count, const WordQuery* query, RuleResult& result)
    {
        const std::vector<DecodedWord>& decoded = words(count.decode);
        int64_t found = int64_t(decoded.size());
        QString what = QStringLiteral("Wörter");
        if (query) {
            const WordSearchResult search = query->find(decoded);
            // Unlike in decoded, the hits found so far don't help, since the bounds need the full
            // number.
            if (!search.complete) {
                cutShort(QStringLiteral("Muster ") + count.query, result);
                return;
            }
            found = int64_t(search.hits.size());
            what = QStringLiteral("Treffer für ") + count.query;
        }
        // Both bounds are inclusive and a missing one sets no limit: min 2 and max 4 hit at 2, 3
        // and 4.
        result.hit = (!count.min || found >= *count.min) && (!count.max || found <= *count.max);
        result.reason += QStringLiteral("%1 %2 (Bereich %3)").arg(found).arg(what, boundsText(count));
    }

private:
    static void unchecked(RuleResult& result, const QString& why)
    {
        // hit keeps its initial false, so an unchecked rule can't fail the check.
        result.checked = false;
        result.reason += why;
    }

    static void cutShort(const QString& pattern, RuleResult& result)
    {
        // checked stays true, so failsCheck treats this like a regular hit.
        result.hit = true;
        result.reason += QStringLiteral("Suche nach %1 abgebrochen (zu aufwendig)").arg(pattern);
    }

    /// The words of the decoder `options`, decoded once per evaluation.
    const std::vector<DecodedWord>& words(const BusOptions& options)
    {
        // The set-up's text is the key, so rules with equal text share one decoding. std::map
        // keeps its elements in place, so a returned reference stays valid when a later rule adds
        // another.
        const QString key = decodeSetupText(options);
        auto found = m_words.find(key);
        if (found == m_words.end())
            found = m_words.emplace(key, decodeBus(m_capture, options)).first;
        return found->second;
    }

    const Capture& m_capture;
    const RuleFacts& m_facts;
    std::map<QString, std::vector<DecodedWord>> m_words;
};

/// The query of a condition that has one.
std::optional<Parsed<WordQuery>> queryOf(const RuleCondition& condition)
{
    if (const auto* decoded = std::get_if<DecodedCondition>(&condition))
        return WordQuery::parse(decoded->query, protocolOf(decoded->decode));
    const auto* count = std::get_if<CountCondition>(&condition);
    // A count without a query gets none here and so counts all words; a decoded condition always
    // gets one, which evaluate relies on.
    if (count && !count->query.isEmpty())
        return WordQuery::parse(count->query, protocolOf(count->decode));
    return std::nullopt;
}

}  // namespace

RuleEvaluator::RuleEvaluator(RuleSet rules)
    : m_rules(std::move(rules))
{
    // Reads m_rules and not the parameter, which has been moved from. One entry per rule, empty or
    // not, keeps the index of m_queries equal to that of the rules.
    for (const Rule& rule : m_rules.rules)
        m_queries.push_back(queryOf(rule.when));
}

std::vector<RuleResult> RuleEvaluator::evaluate(const Capture& capture, const RuleFacts& facts) const
{
    Evaluation evaluation(capture, facts);
    std::vector<RuleResult> results;
    for (size_t i = 0; i < m_rules.rules.size(); ++i) {
        const Rule& rule = m_rules.rules[i];
        RuleResult result;
        result.name = rule.name;
        result.reason = QStringLiteral("Regel »%1«: ").arg(rule.name);
        const std::optional<Parsed<WordQuery>>& query = m_queries[i];
        // The outer optional tells whether the rule has a query, the inner Parsed whether it could
        // be read. An unreadable one ends here, so the branches below can use query->value.
        if (query && !*query) {
            result.checked = false;
            result.reason += query->error;
        } else if (const auto* differs = std::get_if<DiffersCondition>(&rule.when)) {
            evaluation.differs(*differs, result);
        } else if (const auto* pulse = std::get_if<PulseCondition>(&rule.when)) {
            evaluation.pulse(*pulse, result);
        } else if (const auto* stuck = std::get_if<StuckCondition>(&rule.when)) {
            evaluation.stuck(*stuck, result);
        } else if (const auto* decoded = std::get_if<DecodedCondition>(&rule.when)) {
            evaluation.decoded(*decoded, *query->value, result);
        } else {
            evaluation.count(std::get<CountCondition>(rule.when), query ? &*query->value : nullptr, result);
        }
        results.push_back(std::move(result));
    }
    return results;
}

bool RuleEvaluator::failsCheck(const std::vector<RuleResult>& results) const
{
    // Results pair with rules by index, so they must come from evaluate of the same set; stopping
    // at the shorter list prevents reading past either.
    for (size_t i = 0; i < results.size() && i < m_rules.rules.size(); ++i) {
        if (results[i].hit && m_rules.failsCheck(m_rules.rules[i]))
            return true;
    }
    return false;
}
