/*
 * Splits a command line into command, further words and options, and hands the values out checked.
 * parse() only needs to know which options are flags; whether an option suits the command is
 * settled later, when the command calls allowOnly(). Wrong input leaves as UsageError throughout.
 */
#include "cli/CliArguments.h"

CliArguments CliArguments::parse(const QStringList& arguments, const QSet<QString>& flags)
{
    CliArguments parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        // A lone "-" and words such as "-5" count as plain words, not as options.
        const bool isOption = word.startsWith(u'-') && word.size() > 1 && !word.at(1).isDigit();
        if (!isOption) {
            if (parsed.m_command.isEmpty())
                parsed.m_command = word;
            else
                parsed.m_positional << word;
            continue;
        }
        if (parsed.m_options.contains(word))
            throw UsageError(QStringLiteral("Die Option %1 ist doppelt angegeben.").arg(word));
        if (flags.contains(word)) {
            parsed.m_options.insert(word, QString());
            continue;
        }
        // The word after the option becomes its value whatever it looks like: "-o -x" stores "-x"
        // for "-o" and does not read it as an option.
        if (i + 1 >= arguments.size())
            throw UsageError(QStringLiteral("Der Option %1 fehlt ihr Wert.").arg(word));
        parsed.m_options.insert(word, arguments[++i]);
    }
    return parsed;
}

void CliArguments::refusePositional() const
{
    if (!m_positional.isEmpty())
        throw UsageError(QStringLiteral("Unerwartet: %1").arg(m_positional.join(u' ')));
}

void CliArguments::allowOnly(const QSet<QString>& allowed) const
{
    for (auto it = m_options.keyBegin(); it != m_options.keyEnd(); ++it) {
        if (!allowed.contains(*it))
            throw UsageError(QStringLiteral("Unbekannte Option für \"%1\": %2").arg(m_command, *it));
    }
}

QString CliArguments::text(const QString& option) const
{
    if (!has(option))
        throw UsageError(QStringLiteral("Die Option %1 fehlt.").arg(option));
    return m_options.value(option);
}

QString CliArguments::text(const QString& option, const QString& fallback) const
{
    return m_options.value(option, fallback);
}

int CliArguments::number(const QString& option, int minimum, int maximum, int fallback) const
{
    if (!has(option))
        return fallback;
    bool ok = false;
    // toInt() reports text such as "3x" or an empty value through ok, so these are refused like a
    // number out of range.
    const int value = m_options.value(option).toInt(&ok);
    if (!ok || value < minimum || value > maximum)
        throw UsageError(QStringLiteral("%1 erwartet eine Zahl von %2 bis %3, nicht \"%4\".")
                             .arg(option)
                             .arg(minimum)
                             .arg(maximum)
                             .arg(m_options.value(option)));
    return value;
}

int CliArguments::number(const QString& option, int minimum, int maximum) const
{
    // Called for its exception only. Once it returns the option exists, so the minimum passed
    // below as fallback is never used.
    text(option);  // present
    return number(option, minimum, maximum, minimum);
}
