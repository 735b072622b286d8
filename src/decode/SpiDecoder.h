#pragma once

#include <QStringList>

#include <cstdint>

struct Capture;

/// The mark decoding starts at.
enum class SpiStartMark { Trigger, Marker1, Marker2 };

/// One bit mask per SPI line: 2^channel, or 0 for a line with no channel
/// (that line then always reads low).
struct SpiMasks {
    uint8_t sck = 0;
    uint8_t mosi = 0;
    uint8_t miso = 0;
};

/// How the decoded byte is written: the entries of "Darstellung", in order.
enum class SpiNumberFormat { Binary, Hex, Decimal };

/// What one click on "Decode" asks for.
struct SpiRequest {
    SpiStartMark start = SpiStartMark::Trigger;
    int mode = 0;  ///< SPI mode 0 … 3; only mode 0 is decoded
    SpiMasks masks;
    SpiNumberFormat format = SpiNumberFormat::Binary;
};

/// The mask of the channel `channel` (0 … 7), or 0 for no channel (a negative value).
uint8_t spiChannelMask(int channel);

/// The sample indexes of the two markers, 0 for one that is not placed.
struct MarkerPositions {
    int marker1 = 0;
    int marker2 = 0;
};

/// Sample index of the chosen mark: the capture's trigger or a marker.
int spiStartPosition(const Capture& capture, const MarkerPositions& markers, SpiStartMark mark);

/// "SCK: 4 MOSI: 2 Miso: 1": the masks as shown before decoding.
QString spiMaskMessage(const SpiMasks& masks);

/// "In: 10100101 Out: 01011010", "In: $A5 Out: $5A" or "In: 165 Out: 90": the
/// result of one byte. `in` and `out` are the values of the digits as shown,
/// first bit read most significant.
QString spiByteText(uint8_t in, uint8_t out, SpiNumberFormat format);

/// Decodes one byte in mode 0 from `start` (a sample index): eight times, wait
/// for the clock to be high and read MISO, then wait for it to be low and read
/// MOSI. Gives "In: <MISO bits> Out: <inverted MOSI bits>", first bit leftmost,
/// written in `format` (spiByteText), or a message saying why no byte could be
/// read (no clock channel; the capture, whose last sample is Sample_Anzahl − 1,
/// ended first).
QString decodeSpiByte(const Capture& capture, int start, const SpiMasks& masks,
                      SpiNumberFormat format = SpiNumberFormat::Binary);

/// The texts of the message boxes one click on "Decode" shows, in order: the
/// masks, and in mode 0 the decoded byte.
QStringList decodeSpi(const Capture& capture, const MarkerPositions& markers, const SpiRequest& request);
