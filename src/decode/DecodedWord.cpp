/*
 * Holds the text helpers for decoded words and copies a capture out of the capture state, so that
 * decoders work on a plain array of samples.
 */
#include "decode/DecodedWord.h"

#include "core/CaptureState.h"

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
    // The width is a minimum: 5 with two digits gives $05, while 0x1A5 keeps its three.
    return QLatin1Char('$') + QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

AlignedCapture alignedCapture(const CaptureState& state)
{
    AlignedCapture capture;
    // A negative count would become a huge size_t, so it is clamped to an empty capture.
    capture.samples.resize(static_cast<size_t>(std::max<int>(state.Sample_Anzahl, 0)));
    for (size_t i = 0; i < capture.samples.size(); ++i)
        capture.samples[i] = state.sampleAt(static_cast<int>(i)).value_or(0);
    const uint8_t code = state.Befehl[3];
    // A code beyond the table gives 0, meaning unknown, instead of reading past its end.
    capture.samplePeriodNs = code < state.Takt_Zeit.size() ? state.Takt_Zeit[code] : 0;
    capture.triggerIndex = state.Trigger_Pos;
    return capture;
}
