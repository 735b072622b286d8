#pragma once

#include <QList>
#include <QString>

#include <array>
#include <cstdint>

/// The clock that an identification reply names.
enum class ModuleClock {
    Unknown,  ///< neither " 80MHz Hardware" nor " 50MHz Hardware"
    MHz50,
    MHz80,
};

/// One entry of the sample-time list: its text (leading blanks kept, so the
/// entries line up on the right) and its item data, the sample-time code that
/// the capture frame carries.
struct SampleTimeEntry {
    QString text;
    uint8_t code = 0;

    friend bool operator==(const SampleTimeEntry&, const SampleTimeEntry&) = default;
};

/// What the identification told about the module: for the information panel,
/// `quennix-cli identify` and whoever turns a sample-time code into a period.
struct ModuleIdentity {
    /// The clock whose time tables are in force (the last one an identification
    /// named); Unknown before any.
    ModuleClock clock = ModuleClock::Unknown;
    QString HW_Version;  ///< empty until a module has been identified
    QString SW_Version;
    QString Speicher_Text;
    int32_t Sample_Anzahl = 0;   ///< samples in one capture; 0 before identification
    int32_t Puffer_Groesse = 0;  ///< the serial input buffer; highest index of a cleared buffer
    /// Sample period per sample-time code in ns; 0 where no sample time has that code.
    std::array<double, 16> Takt_Zeit{};
    /// The sample times the clock offers, as the sample-time list shows them.
    QList<SampleTimeEntry> sampleTimes;

    bool identified() const { return !HW_Version.isEmpty(); }
    /// The period of sample-time code `code` in ns; 0 for a code without one.
    double periodNs(int code) const
    {
        return code >= 0 && code < static_cast<int>(Takt_Zeit.size()) ? Takt_Zeit[static_cast<size_t>(code)] : 0;
    }
};
