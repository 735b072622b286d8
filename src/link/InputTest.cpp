/*
 * Checks the length and test number of an input-test reply before comparing its two level bytes; a
 * rejected reply returns the default result with label 0.
 */
#include "link/InputTest.h"

#include "view/Bin.h"

#include <cstdint>

InputTestResult readInputTestReply(const QByteArray& reply)
{
    InputTestResult result;
    if (reply.size() < 3)
        return result;
    const auto test = static_cast<uint8_t>(reply[0]);
    if (test != 1 && test != 2)
        return result;

    // Plain char may be signed; the cast keeps levels from 128 up positive.
    const auto expected = static_cast<uint8_t>(reply[1]);
    const auto read = static_cast<uint8_t>(reply[2]);
    result.label = test;
    result.ok = expected == read;
    result.text = QStringLiteral("Soll: ") + Bin(expected) + QStringLiteral("  Ist: ") + Bin(read)
                  + QStringLiteral("  ") + (result.ok ? QStringLiteral("  OK  ") : QStringLiteral("FEHLER"));
    return result;
}
