#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

/// The sizes that the module's sample memory dictates: one row of the sizes
/// table.
struct ModuleMemory {
    int16_t Sample_Anzahl = 0;    ///< samples in one capture
    int16_t Puffer_Groesse = 0;   ///< serial input buffer in bytes; highest index of a cleared buffer
    int32_t Transfer_Laenge = 0;  ///< bytes in one transfer (one half for 32k)
    QString Speicher_Text;        ///< empty for an unrecognised memory: the text stays as it was
    bool Flag_32k = false;        ///< captures arrive in two halves

    friend bool operator==(const ModuleMemory&, const ModuleMemory&) = default;
};

/// The row chosen by an identification reply: the first of "  4kB" (two
/// blanks), " 8kB", " 16kB" and " 32kB" found anywhere in it, compared exactly.
/// Nothing when the reply names none of them.
std::optional<ModuleMemory> findModuleMemory(const QByteArray& reply);

/// The row for a module whose reply names no known memory: 8000 samples, and
/// Speicher_Text left as it was.
ModuleMemory unrecognisedModuleMemory();
