#include "decode/SpiDecoder.h"

#include "core/CaptureState.h"

#include <optional>

uint8_t spiChannelMask(int channel)
{
    return channel < 0 ? 0 : static_cast<uint8_t>(1u << channel);
}

int spiStartPosition(const CaptureState& state, SpiStartMark mark)
{
    switch (mark) {
    case SpiStartMark::Marker1:
        return state.Marker1_Pos;
    case SpiStartMark::Marker2:
        return state.Marker2_Pos;
    case SpiStartMark::Trigger:
        break;
    }
    return state.Trigger_Pos;
}

QString spiMaskMessage(const SpiMasks& masks)
{
    return QStringLiteral("SCK: %1 MOSI: %2 Miso: %3").arg(masks.sck).arg(masks.mosi).arg(masks.miso);
}

namespace {

/// Walks the capture sample by sample, never past its last sample.
class SampleWalk {
public:
    SampleWalk(const CaptureState& state, int start)
        : m_state(state), m_position(start), m_last(state.Sample_Anzahl - 1)
    {
    }

    /// Whether the line of `mask` is high at the current position; a sample
    /// that the buffer lacks reads low.
    bool high(uint8_t mask) const
    {
        const std::optional<uint8_t> sample = m_state.sampleAt(m_position);
        return sample && (*sample & mask) != 0;
    }

    /// Moves on while the line of `mask` is `level`; false when the capture ends first.
    bool skipWhile(uint8_t mask, bool level)
    {
        while (m_position <= m_last && high(mask) == level)
            ++m_position;
        return m_position <= m_last;
    }

private:
    const CaptureState& m_state;
    int m_position;
    const int m_last;
};

}  // namespace

QString decodeSpiByte(const CaptureState& state, int start, const SpiMasks& masks)
{
    if (masks.sck == 0)
        return QStringLiteral("Kein SCK-Kanal gewählt!");

    const QString tooShort = QStringLiteral("Ende der Aufzeichnung vor acht SCK-Takten erreicht!");
    SampleWalk walk(state, start);
    QString in;
    QString out;
    for (int bit = 0; bit < 8; ++bit) {
        if (!walk.skipWhile(masks.sck, false))
            return tooShort;
        in += walk.high(masks.miso) ? QLatin1Char('1') : QLatin1Char('0');
        if (!walk.skipWhile(masks.sck, true))
            return tooShort;
        // MOSI is shown inverted: a high line gives "0".
        out += walk.high(masks.mosi) ? QLatin1Char('0') : QLatin1Char('1');
    }
    return QStringLiteral("In: ") + in + QStringLiteral(" Out: ") + out;
}

QStringList decodeSpi(const CaptureState& state, const SpiRequest& request)
{
    QStringList messages{spiMaskMessage(request.masks)};
    if (request.mode == 0)
        messages << decodeSpiByte(state, spiStartPosition(state, request.start), request.masks);
    return messages;
}
