/*
 * Picks the decoder by the kind of options a BusOptions variant holds, so that no separate
 * protocol number can disagree with them. Each choice is a std::visit with one lambda per kind.
 * The route that fills a table decodes first, then hands over the words with the same view for
 * their times.
 */
#include "decode/BusDecoding.h"

#include "core/Capture.h"

#include <algorithm>

namespace {

template <typename... Handlers> struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Spelt out for compilers without deduction for aggregates (clang 14).
template <typename... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace

DecodeProtocol protocolOf(const BusOptions& options)
{
    // std::visit needs a handler for each alternative, so a new options type does not compile
    // until it is added here and in decodeBus.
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
    // Declared outside the call so that samples stored in it outlast the decoding.
    std::vector<uint8_t> copy;
    return decodeBus(decodeView(capture, capture.alignedSamples(copy)), options);
}

std::vector<DecodedWord> decodeIntoTable(DecodeTableModel& table, const Capture& capture, const BusOptions& options,
                                         const QLocale& locale)
{
    std::vector<uint8_t> copy;
    const DecodeCapture view = decodeView(capture, capture.alignedSamples(copy));
    std::vector<DecodedWord> words = decodeBus(view, options);
    table.setWords(protocolOf(options), words, view, locale);
    return words;
}
