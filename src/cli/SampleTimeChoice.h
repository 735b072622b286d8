#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class CliArguments;
struct ModuleIdentity;

/// What `--sampletime` asks for: a code of the sample-time list (a plain
/// whole number, 0 … 15) or a period ("1us", "12,5ns") to be found among the
/// sample times the identified module offers.
class SampleTimeChoice {
public:
    /// Reads the option, which must be given; throws UsageError for a text
    /// that is neither a code nor a time.
    static SampleTimeChoice of(const CliArguments& arguments);

    /// The code to capture with on the module `identity` names; throws
    /// UsageError when the module offers no such code or no sample time of
    /// exactly that period (the message lists the ones it offers).
    uint8_t codeFor(const ModuleIdentity& identity) const;

private:
    QString m_text;                     ///< as given, for the messages
    std::optional<int> m_code;          ///< a code was given
    std::optional<int64_t> m_periodPs;  ///< a time of whole picoseconds was given
};
