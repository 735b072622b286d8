/*
 * Maps the memory size named in a reply to a row of the protocol's table; the first row whose text
 * occurs wins, so the table's order matters.
 */
#include "link/ModuleMemory.h"

#include "core/Protocol.h"

namespace {

ModuleMemory memoryOf(const Protocol::MemoryRow& row, const QString& text)
{
    return {row.sampleCount, row.bufferSize, row.transferLength, text, row.twoHalves};
}

}  // namespace

std::optional<ModuleMemory> findModuleMemory(const QByteArray& reply)
{
    for (const Protocol::MemoryRow& row : Protocol::MemoryRows) {
        if (reply.contains(row.replyText))
            return memoryOf(row, QString::number(row.sampleCount) + QStringLiteral(" Sample"));
    }
    return std::nullopt;
}

ModuleMemory unrecognisedModuleMemory()
{
    // The empty text makes applyModuleMemory keep the earlier Speicher_Text.
    return memoryOf(Protocol::UnknownMemoryRow, QString());
}
