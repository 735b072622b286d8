/*
 * Reads --sampletime in two steps, because the value can be judged fully only once the module is
 * known. of() keeps the text for messages and sets either m_code or m_periodPs; codeFor() then
 * holds that against the list of the identified module and returns the code to capture with.
 */
#include "cli/SampleTimeChoice.h"

#include "cli/CliArguments.h"
#include "core/ModuleIdentity.h"
#include "core/TimeText.h"

#include <cmath>

namespace {

const QString option = QStringLiteral("--sampletime");

/// "12,5ns, 25ns, …": the sample times as the window's list names them.
QString offeredTexts(const ModuleIdentity& identity)
{
    QStringList texts;
    for (const SampleTimeEntry& entry : identity.sampleTimes)
        texts << entry.text.trimmed();
    return texts.join(QStringLiteral(", "));
}

QString clockText(const ModuleIdentity& identity)
{
    return identity.clock == ModuleClock::MHz50 ? QStringLiteral("50 MHz") : QStringLiteral("80 MHz");
}

}  // namespace

SampleTimeChoice SampleTimeChoice::of(const CliArguments& arguments)
{
    SampleTimeChoice choice;
    choice.m_text = arguments.text(option);
    bool isNumber = false;
    choice.m_text.toInt(&isNumber);
    // A bare whole number is taken as a code before a time is tried, so "5" means code 5 and never
    // reaches readTimeText().
    if (isNumber) {
        choice.m_code = arguments.number(option, 0, 15);
        return choice;
    }
    const TimeText time = readTimeText(choice.m_text);
    if (!time.isTime)
        throw UsageError(QStringLiteral("--sampletime erwartet einen Code von 0 bis 15 oder eine Zeit wie 1us, "
                                        "12,5ns oder 0.5ms, nicht \"%1\".")
                             .arg(choice.m_text));
    choice.m_periodPs = time.picoseconds;
    return choice;
}

uint8_t SampleTimeChoice::codeFor(const ModuleIdentity& identity) const
{
    if (m_code) {
        // A module of an unknown clock keeps the list as it was: the codes of a 50 MHz one.
        const int offered = identity.sampleTimes.isEmpty() ? 15 : static_cast<int>(identity.sampleTimes.size());
        // Counts on the listed codes running from 0 without gaps: with 15 entries 14 passes, while
        // 15, which of() accepts, is refused here.
        if (*m_code >= offered)
            throw UsageError(QStringLiteral("Das Modul bietet die Abtastzeit-Codes 0 bis %1, nicht %2.")
                                 .arg(offered - 1)
                                 .arg(*m_code));
        return static_cast<uint8_t>(*m_code);
    }
    if (identity.sampleTimes.isEmpty())
        throw UsageError(QStringLiteral("Das Modul nennt keinen bekannten Takt; --sampletime erwartet hier einen "
                                        "Code von 0 bis 14, nicht \"%1\".")
                             .arg(m_text));
    for (const SampleTimeEntry& entry : identity.sampleTimes) {
        // Both sides are whole picoseconds, so a period of 12.5 ns becomes 12500 and compares
        // exactly. There is no nearest match: 13ns finds nothing if the list lacks it.
        if (m_periodPs && std::llround(identity.periodNs(entry.code) * 1000.0) == *m_periodPs)
            return entry.code;
    }
    throw UsageError(QStringLiteral("Das Modul (%1) bietet die Abtastzeiten %2, nicht \"%3\".")
                         .arg(clockText(identity), offeredTexts(identity), m_text));
}
