/*
 * Reads one mode 0 byte from a capture, starting at the trigger or a marker, and words it as
 * message text. decodeSpi puts the masks first, then calls decodeSpiByte, which moves a single
 * SampleWalk forward along the clock's levels and passes both collected bytes to spiByteText. A
 * failed read comes back as text in place of the byte.
 */
#include "decode/SpiDecoder.h"

#include "core/Capture.h"
#include "decode/DecodedWord.h"
#include "view/Bin.h"

#include <optional>

uint8_t spiChannelMask(int channel)
{
    return channel < 0 ? 0 : static_cast<uint8_t>(1u << channel);
}

int spiStartPosition(const Capture& capture, const MarkerPositions& markers, SpiStartMark mark)
{
    switch (mark) {
    case SpiStartMark::Marker1:
        return markers.marker1;
    case SpiStartMark::Marker2:
        return markers.marker2;
    case SpiStartMark::Trigger:
        break;
    }
    return capture.Trigger_Pos;
}

QString spiMaskMessage(const SpiMasks& masks)
{
    return QStringLiteral("SCK: %1 MOSI: %2 Miso: %3").arg(masks.sck).arg(masks.mosi).arg(masks.miso);
}

namespace {

/// Walks the capture sample by sample, never past its last sample.
class SampleWalk {
public:
    SampleWalk(const Capture& capture, int start)
        : m_capture(capture)
        , m_position(start)
        , m_last(capture.Sample_Anzahl - 1)
    {
    }

    /// Whether the line of `mask` is high at the current position; a sample
    /// that the buffer lacks reads low.
    bool high(uint8_t mask) const
    {
        const std::optional<uint8_t> sample = m_capture.sampleAt(m_position);
        return sample && (*sample & mask) != 0;
    }

    /// Moves on while the line of `mask` is `level`; false when the capture ends first.
    bool skipWhile(uint8_t mask, bool level)
    {
        // The bound is tested before the read; on failure the position rests one past the last
        // sample.
        while (m_position <= m_last && high(mask) == level)
            ++m_position;
        return m_position <= m_last;
    }

private:
    const Capture& m_capture;
    int m_position;
    const int m_last;
};

}  // namespace

QString spiByteText(uint8_t in, uint8_t out, SpiNumberFormat format)
{
    const auto text = [format](uint8_t value) {
        switch (format) {
        case SpiNumberFormat::Hex:
            return hexText(value, 2);
        case SpiNumberFormat::Decimal:
            return QString::number(value);
        case SpiNumberFormat::Binary:
            break;
        }
        return Bin(value);
    };
    return QStringLiteral("In: ") + text(in) + QStringLiteral(" Out: ") + text(out);
}

QString decodeSpiByte(const Capture& capture, int start, const SpiMasks& masks, SpiNumberFormat format)
{
    // With a zero mask the clock would read low throughout, and the walk would end in the less
    // helpful "too short" message.
    if (masks.sck == 0)
        return QStringLiteral("Kein SCK-Kanal gewählt!");

    const QString tooShort = QStringLiteral("Ende der Aufzeichnung vor acht SCK-Takten erreicht!");
    SampleWalk walk(capture, start);
    uint8_t in = 0;
    uint8_t out = 0;
    for (int bit = 0; bit < 8; ++bit) {
        // Levels are tested, not edges: if the start lies where SCK is already high, that pulse
        // counts as the first bit.
        if (!walk.skipWhile(masks.sck, false))
            return tooShort;
        in = static_cast<uint8_t>(in << 1 | walk.high(masks.miso));
        // The eighth clock must also fall within the capture, or the whole byte is dropped. Line
        // levels 1,0,1,0,0,1,0,1 give 0xA5 on MISO but 0x5A on MOSI.
        if (!walk.skipWhile(masks.sck, true))
            return tooShort;
        // MOSI is shown inverted: a high line gives "0".
        out = static_cast<uint8_t>(out << 1 | !walk.high(masks.mosi));
    }
    return spiByteText(in, out, format);
}

QStringList decodeSpi(const Capture& capture, const MarkerPositions& markers, const SpiRequest& request)
{
    QStringList messages{spiMaskMessage(request.masks)};
    // Modes other than 0 yield the mask message alone.
    if (request.mode == 0)
        messages << decodeSpiByte(capture, spiStartPosition(capture, markers, request.start), request.masks,
                                  request.format);
    return messages;
}
