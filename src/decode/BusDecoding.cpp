/*
 * Selects a decoder by the type held in the options variant, once for the protocol and once for
 * the words. decodeIntoTable passes the same options to both, so the table's columns match the
 * words put under them.
 */
#include "decode/BusDecoding.h"

namespace {

// Merges the call operators of its lambdas into one overload set; std::visit does not compile when
// a variant type has no matching lambda.
template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Spelt out for compilers without deduction for aggregates (clang 14).
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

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

void decodeIntoTable(DecodeTableModel& table, const CaptureState& state, const BusOptions& options,
                     const QLocale& locale)
{
    // Kept in a local because view() only points into its samples, which have to outlive both uses
    // below.
    const AlignedCapture capture = alignedCapture(state);
    table.setWords(protocolOf(options), decodeBus(capture.view(), options), capture.view(), locale);
}
