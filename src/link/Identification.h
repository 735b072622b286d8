#pragma once

#include "core/ModuleIdentity.h"
#include "link/ModuleMemory.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

struct AwaitedReply;
struct CaptureState;

/// What the program reads from the module's identification reply (one
/// character per byte; all searches compare exactly).
struct Identification {
    bool fromModule = false;                   ///< the reply contains "Quennix "
    QString HW_Version;                        ///< characters 25 to 27 (1-based), fewer when the reply is shorter
    QString SW_Version;                        ///< characters 41 to 43, fewer when the reply is shorter
    ModuleClock clock = ModuleClock::Unknown;  ///< " 80MHz Hardware" is looked for first
    std::optional<ModuleMemory> memory;        ///< nothing when no memory text is found
};

/// Takes the sizes of `memory` into the state and makes Sample_Daten (and
/// Sample_Daten2 for 32k) Puffer_Groesse + 1 zero bytes.
void applyModuleMemory(CaptureState& state, const ModuleMemory& memory);

/// Reads the reply without changing anything.
Identification parseIdentification(const QByteArray& reply);

/// What the window does after an identification reply has been applied.
struct IdentificationOutcome {
    /// The reply came from the module. When false nothing but Sample_Daten
    /// changed and no message is shown.
    bool fromModule = false;
    /// The clock the reply names: the caller sets its time base and offers its
    /// sample times (the first one selected); with Unknown the list stays as it was.
    ModuleClock clock = ModuleClock::Unknown;
    /// The message boxes to show one after the other: "Speichertakt nicht
    /// unterstützt!", the reply itself, "Speichergröße nicht unterstützt!", as
    /// far as they apply. A transfer error and the debug notice come before them
    /// and are the window's.
    QStringList messages;
};

/// The identification branch on a received reply: takes the reply into
/// Sample_Daten and, when it comes from the module, sets HW_Version,
/// SW_Version, Daten_Offset 20, the sizes of the memory row
/// (the 8000-sample row when none is named), clears Flag_32k_Teil2 and makes
/// Sample_Daten (and Sample_Daten2 for 32k) Puffer_Groesse + 1 zero bytes.
IdentificationOutcome handleIdentificationReply(CaptureState& state, AwaitedReply& awaited, const QByteArray& reply);
