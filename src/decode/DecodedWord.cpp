/*
 * Turns a word's error flags and values into display text, and bundles aligned samples with their
 * capture's timing for the bus decoders.
 */
#include "decode/DecodedWord.h"

#include "core/Capture.h"

#include <QStringList>

QString wordErrorText(WordErrors errors)
{
    QStringList marks;
    if (errors.testFlag(WordError::Framing))
        marks << QStringLiteral("Rahmenfehler");
    if (errors.testFlag(WordError::Parity))
        marks << QStringLiteral("Paritätsfehler");
    if (errors.testFlag(WordError::Incomplete))
        marks << QStringLiteral("unvollständig");
    return marks.join(QStringLiteral(", "));
}

QString hexText(unsigned value, int digits)
{
    // `digits` is a minimum width: 5 with two digits gives "$05", while 0x1A5 keeps all three.
    return QLatin1Char('$') + QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

DecodeCapture decodeView(const Capture& capture, std::span<const uint8_t> alignedSamples)
{
    return {alignedSamples, capture.Takt_Zeit, capture.Trigger_Pos};
}
