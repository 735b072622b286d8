#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <stdexcept>

/// A command line that cannot be used: the program says why, shows the usage
/// and ends with 2.
struct UsageError : std::runtime_error {
    explicit UsageError(const QString& text)
        : std::runtime_error(text.toStdString())
    {
    }
    /// The usage text of the command it concerns; empty for the overview.
    QString usage;
};

/// A failure while the command runs: the program says why and ends with 1.
struct CommandFailure : std::runtime_error {
    explicit CommandFailure(const QString& text)
        : std::runtime_error(text.toStdString())
    {
    }
};

/// The words of a command line: the command, the words after it that are no
/// options, and the options. An option is "--name value" or "-o value"; a
/// flag ("--lsb-first") takes no value.
class CliArguments {
public:
    /// Reads `arguments` without the program's name; `flags` are the options
    /// that take no value. Throws UsageError.
    static CliArguments parse(const QStringList& arguments, const QSet<QString>& flags = {});

    QString command() const { return m_command; }
    QStringList positional() const { return m_positional; }

    /// Throws UsageError when words beside the command were given.
    void refusePositional() const;
    /// Throws UsageError when an option outside `allowed` was given.
    void allowOnly(const QSet<QString>& allowed) const;
    bool has(const QString& option) const { return m_options.contains(option); }
    /// The option's value; throws UsageError when it is missing.
    QString text(const QString& option) const;
    QString text(const QString& option, const QString& fallback) const;
    /// The option's value as a whole number in [minimum, maximum]; `fallback`
    /// when it was not given. Throws UsageError for any other value.
    int number(const QString& option, int minimum, int maximum, int fallback) const;
    /// The same for an option that must be given.
    int number(const QString& option, int minimum, int maximum) const;

private:
    QString m_command;
    QStringList m_positional;
    QMap<QString, QString> m_options;
};
