#pragma once

#include <QFlags>
#include <QString>

struct Capture;

#include <cstdint>
#include <span>
#include <vector>

/// What is wrong with a decoded word.
enum class WordError : uint8_t {
    Framing = 1,     ///< "Rahmenfehler": a UART stop bit read at the start bit's level
    Parity = 2,      ///< "Paritätsfehler": the UART parity bit does not match
    Incomplete = 4,  ///< "unvollständig": cut short by CS rising, a start or stop, or the capture's end
};
Q_DECLARE_FLAGS(WordErrors, WordError)
Q_DECLARE_OPERATORS_FOR_FLAGS(WordErrors)

/// The error marks as the program names them, joined by ", ": "Rahmenfehler,
/// Paritätsfehler"; empty without errors.
QString wordErrorText(WordErrors errors);

/// "$" and `digits` upper-case hexadecimal digits, as the readouts write values: "$A5".
QString hexText(unsigned value, int digits);

/// What an I²C word is; UART and SPI words are `None`.
enum class I2cEvent : uint8_t { None, Start, RepeatedStart, Address, Data, Ack, Nack, Stop };

/// One word found on a bus. An incomplete word holds only the bits read so far
/// and is never to be shown as a value.
struct DecodedWord {
    /// Sample index where it begins: UART the start edge, SPI and I²C bytes the
    /// first bit's sampling edge, an I²C condition or ACK its own sample.
    int first = 0;
    /// Sample index of the last sample read for it (inclusive); for a word cut
    /// short, the last sample before the cut.
    int last = 0;
    /// SPI: the MOSI byte; UART: the data bits; I²C: the 7-bit address or the data byte.
    uint16_t value = 0;
    uint16_t misoValue = 0;  ///< SPI: the MISO byte
    int bits = 0;            ///< data bits read; fewer than the word's size when incomplete
    WordErrors errors;
    I2cEvent event = I2cEvent::None;
    bool read = false;  ///< I²C address and data: the master reads (R/W bit 1)

    friend bool operator==(const DecodedWord&, const DecodedWord&) = default;
};

/// The capture a decoder reads: the samples aligned on the trigger, sample
/// index i at element i, bit n of a sample the level of channel n.
struct DecodeCapture {
    std::span<const uint8_t> samples;
    double samplePeriodNs = 0;  ///< time between two samples; 0 when unknown
    int triggerIndex = 0;       ///< sample index of the trigger

    /// The level of `channel` (0 … 7) at sample index `i` (inside the capture).
    bool level(int i, int channel) const { return (samples[static_cast<size_t>(i)] >> channel) & 1; }
    int size() const { return static_cast<int>(samples.size()); }
};

/// The decoders' view of `capture` over `alignedSamples`, its samples 0 …
/// Sample_Anzahl − 1 (Capture::alignedSamples), which must outlive the view.
DecodeCapture decodeView(const Capture& capture, std::span<const uint8_t> alignedSamples);
