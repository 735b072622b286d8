#include "link/ModuleMemory.h"

#include <array>

std::optional<ModuleMemory> findModuleMemory(const QByteArray& reply)
{
    struct MemoryRow {
        const char* replyText;
        ModuleMemory memory;
    };
    // Searched in this order, so "  8kB" matches " 8kB", while " 4kB" with a
    // single blank matches no row.
    static const std::array<MemoryRow, 4> rows{{
        {"  4kB", {4000, 4200, 4096, QStringLiteral("4000 Sample"), false}},
        {" 8kB", {8000, 8400, 8192, QStringLiteral("8000 Sample"), false}},
        {" 16kB", {16000, 16600, 16384, QStringLiteral("16000 Sample"), false}},
        {" 32kB", {32000, 16600, 16384, QStringLiteral("32000 Sample"), true}},
    }};
    for (const MemoryRow& row : rows) {
        if (reply.contains(row.replyText))
            return row.memory;
    }
    return std::nullopt;
}

ModuleMemory unrecognisedModuleMemory()
{
    return {8000, 8400, 8192, QString(), false};
}
