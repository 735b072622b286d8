#include "decode/BusDecoding.h"

#include "core/Capture.h"

#include <algorithm>

namespace {

template <typename... Handlers> struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Spelt out for compilers without deduction for aggregates (clang 14).
template <typename... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

/// The samples 0 … Sample_Anzahl − 1 as the view shows them: straight out of
/// the buffer when it holds them all, otherwise copied into `copy` with the
/// missing ones low.
std::span<const uint8_t> shownSamples(const Capture& capture, std::vector<uint8_t>& copy)
{
    const size_t count = static_cast<size_t>(std::max<int32_t>(capture.Sample_Anzahl, 0));
    if (capture.Daten_Offset >= 0 && capture.Daten_Offset + count <= capture.Sample_Daten.size())
        return std::span(capture.Sample_Daten).subspan(static_cast<size_t>(capture.Daten_Offset), count);
    copy = capture.alignedSamples();
    return copy;
}

}  // namespace

DecodeProtocol protocolOf(const BusOptions& options)
{
    return std::visit(Overloaded{[](const SpiBusOptions&) { return DecodeProtocol::Spi; },
                                 [](const UartOptions&) { return DecodeProtocol::Uart; },
                                 [](const I2cOptions&) { return DecodeProtocol::I2c; }},
                      options);
}

std::vector<DecodedWord> decodeBus(const DecodeCapture& capture, const BusOptions& options)
{
    return std::visit(Overloaded{[&](const SpiBusOptions& spi) { return decodeSpiBus(capture, spi); },
                                 [&](const UartOptions& uart) { return decodeUart(capture, uart); },
                                 [&](const I2cOptions& i2c) { return decodeI2c(capture, i2c); }},
                      options);
}

std::vector<DecodedWord> decodeBus(const Capture& capture, const BusOptions& options)
{
    std::vector<uint8_t> copy;
    return decodeBus(decodeView(capture, shownSamples(capture, copy)), options);
}

std::vector<DecodedWord> decodeIntoTable(DecodeTableModel& table, const Capture& capture, const BusOptions& options,
                                         const QLocale& locale)
{
    std::vector<uint8_t> copy;
    const DecodeCapture view = decodeView(capture, shownSamples(capture, copy));
    std::vector<DecodedWord> words = decodeBus(view, options);
    table.setWords(protocolOf(options), words, view, locale);
    return words;
}
