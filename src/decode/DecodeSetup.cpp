/*
 * Translates between one line of text and the options of a decoder, in both directions. Each
 * protocol has a table of keys, and the same table drives parseItems and setupText, so the names,
 * the order and the way a field is reached are stated once. Parsing cuts the text at the colon,
 * picks the table, then checks the items in turn and stops at the first fault with a German
 * message. Writing walks the table in order and leaves out optional keys that hold their default.
 */
#include "decode/DecodeSetup.h"

#include <QStringList>

#include <array>
#include <optional>
#include <span>
#include <variant>

namespace {

/// What a key's value may be.
enum class ValueKind {
    Channel,        ///< 0 … 7
    ChannelOrNone,  ///< 0 … 7, or "-" for a line that is not wired (−1)
    Number,         ///< a decimal number in [low, high]
    Parity,         ///< none, even, odd (0, 1, 2)
    Flag,           ///< no value; its presence sets 1
};

/// One key of a protocol's set-up and where its value goes.
template <typename Options> struct Key {
    const char* name;
    ValueKind kind;
    bool required;
    // Inclusive limits. For the channel kinds they must stay within 0 … 7, because parseItems uses
    // the value as an index into its array of eight owners.
    int low = 0;
    int high = 0;
    // set and get convert between the field's own type and int, so one loop can serve int, bool
    // and enum fields alike.
    void (*set)(Options&, int) = nullptr;
    int (*get)(const Options&) = nullptr;
};

// The position of a name is its value: "even" is 1 in valueOf, in setupText and in the cast to
// UartParity, so the order must match that enum.
const char* const parityNames[] = {"none", "even", "odd"};

// Each key with its place in the options, in the canonical order.
const std::array<Key<UartOptions>, 6> uartKeys{{
    {"rx", ValueKind::Channel, true, 0, 7, [](UartOptions& o, int v) { o.rx = v; },
     [](const UartOptions& o) { return o.rx; }},
    {"baud", ValueKind::Number, true, 1, 100'000'000, [](UartOptions& o, int v) { o.baud = v; },
     [](const UartOptions& o) { return o.baud; }},
    {"bits", ValueKind::Number, false, 5, 9, [](UartOptions& o, int v) { o.dataBits = v; },
     [](const UartOptions& o) { return o.dataBits; }},
    {"parity", ValueKind::Parity, false, 0, 2, [](UartOptions& o, int v) { o.parity = UartParity(v); },
     [](const UartOptions& o) { return int(o.parity); }},
    {"stop", ValueKind::Number, false, 1, 2, [](UartOptions& o, int v) { o.stopBits = v; },
     [](const UartOptions& o) { return o.stopBits; }},
    {"inverted", ValueKind::Flag, false, 0, 1, [](UartOptions& o, int v) { o.inverted = v; },
     [](const UartOptions& o) { return int(o.inverted); }},
}};

// mosi and miso are required although they accept "-": a line that is not wired has to be stated,
// whereas a missing cs keeps its default.
const std::array<Key<SpiBusOptions>, 6> spiKeys{{
    {"sck", ValueKind::Channel, true, 0, 7, [](SpiBusOptions& o, int v) { o.sck = v; },
     [](const SpiBusOptions& o) { return o.sck; }},
    {"mosi", ValueKind::ChannelOrNone, true, 0, 7, [](SpiBusOptions& o, int v) { o.mosi = v; },
     [](const SpiBusOptions& o) { return o.mosi; }},
    {"miso", ValueKind::ChannelOrNone, true, 0, 7, [](SpiBusOptions& o, int v) { o.miso = v; },
     [](const SpiBusOptions& o) { return o.miso; }},
    {"cs", ValueKind::ChannelOrNone, false, 0, 7, [](SpiBusOptions& o, int v) { o.cs = v; },
     [](const SpiBusOptions& o) { return o.cs; }},
    {"mode", ValueKind::Number, false, 0, 3, [](SpiBusOptions& o, int v) { o.mode = v; },
     [](const SpiBusOptions& o) { return o.mode; }},
    {"lsb", ValueKind::Flag, false, 0, 1, [](SpiBusOptions& o, int v) { o.lsbFirst = v; },
     [](const SpiBusOptions& o) { return int(o.lsbFirst); }},
}};

// Both are of kind Channel, so neither line can be given as "-".
const std::array<Key<I2cOptions>, 2> i2cKeys{{
    {"scl", ValueKind::Channel, true, 0, 7, [](I2cOptions& o, int v) { o.scl = v; },
     [](const I2cOptions& o) { return o.scl; }},
    {"sda", ValueKind::Channel, true, 0, 7, [](I2cOptions& o, int v) { o.sda = v; },
     [](const I2cOptions& o) { return o.sda; }},
}};

QString quoted(QStringView text)
{
    return QStringLiteral("»") + text.toString() + QStringLiteral("«");
}

QString quoted(const char* text)
{
    return quoted(QString::fromLatin1(text));
}

/// A decimal number of at most nine digits, without sign or blanks.
std::optional<int> decimal(QStringView text)
{
    // Nine digits give at most 999999999, which fits an int, so the sum below cannot overflow.
    // Leading zeros pass: "007" is 7.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

/// "einen Kanal 0 … 7": what a value of `key` must look like.
template <typename Options> QString expectation(const Key<Options>& key)
{
    switch (key.kind) {
    case ValueKind::Channel:
        return QStringLiteral("einen Kanal 0 … 7");
    case ValueKind::ChannelOrNone:
        return QStringLiteral("einen Kanal 0 … 7 oder - (keiner)");
    case ValueKind::Number:
        return QStringLiteral("eine Zahl %1 … %2").arg(key.low).arg(key.high);
    case ValueKind::Parity:
        return QStringLiteral("none, even oder odd");
    case ValueKind::Flag:
        // parseItems deals with flags before it asks for an expectation, and no flag is a required
        // key, so no text is needed.
        break;
    }
    return {};
}

template <typename Options> std::optional<int> valueOf(const Key<Options>& key, QStringView text)
{
    switch (key.kind) {
    case ValueKind::ChannelOrNone:
        // The only way to −1, since decimal accepts no sign: "-1" is refused. Anything else is
        // read as a channel number.
        if (text == u"-")
            return -1;
        [[fallthrough]];
    case ValueKind::Channel:
    case ValueKind::Number: {
        const std::optional<int> number = decimal(text);
        if (number && *number >= key.low && *number <= key.high)
            return number;
        return std::nullopt;
    }
    case ValueKind::Parity:
        for (int i = 0; i < 3; ++i) {
            if (text == QLatin1String(parityNames[i]))
                return i;
        }
        return std::nullopt;
    case ValueKind::Flag:
        break;
    }
    return std::nullopt;
}

/// The key=value items after the protocol's colon, into the protocol's options.
template <typename Options>
Parsed<BusOptions> parseItems(const char* protocol, QStringView items, std::span<const Key<Options>> keys)
{
    using Result = Parsed<BusOptions>;
    Options options;
    // One entry per key, by its index in keys, so a table may hold at most eight keys.
    std::array<bool, 8> given{};
    std::array<int, 8> channelOwner;  // key index per channel, −1 for none
    channelOwner.fill(-1);

    // Splitting an empty text would yield one empty item and the message about commas. With no
    // items at all, "uart:" instead reports that »rx« is missing.
    const QList<QStringView> parts = items.trimmed().isEmpty() ? QList<QStringView>{} : items.split(QLatin1Char(','));
    for (const QStringView part : parts) {
        const QStringView item = part.trimmed();
        if (item.isEmpty())
            return Result::failure(
                QStringLiteral("Leerer Eintrag: zwei Kommas hintereinander oder ein Komma am Ende."));
        // Only the first equals sign separates: "rx=3=4" has the value "3=4", which valueOf
        // refuses.
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QStringView name = (equals < 0 ? item : item.left(equals)).trimmed();
        // k ends as keys.size() for an unknown name. Otherwise it also indexes given and is stored
        // as the owner in channelOwner.
        size_t k = 0;
        while (k < keys.size() && name != QLatin1String(keys[k].name))
            ++k;
        if (k == keys.size()) {
            QStringList names;
            for (const Key<Options>& key : keys)
                names << QString::fromLatin1(key.name);
            // Passing the texts to one arg call keeps a "%2" typed by the user from being taken
            // for a placeholder.
            return Result::failure(
                QStringLiteral("Unbekannter Schlüssel %1 bei %2: erlaubt sind %3.")
                    .arg(quoted(name), QString::fromLatin1(protocol), names.join(QStringLiteral(", "))));
        }
        const Key<Options>& key = keys[k];
        if (given[k])
            return Result::failure(QStringLiteral("%1 ist doppelt angegeben.").arg(quoted(key.name)));
        given[k] = true;

        // A flag is set by its name alone, so even "inverted=1" is refused.
        if (key.kind == ValueKind::Flag) {
            if (equals >= 0)
                return Result::failure(
                    QStringLiteral("%1 steht ohne Wert (nicht %2).").arg(quoted(key.name), quoted(item)));
            key.set(options, 1);
            continue;
        }
        if (equals < 0)
            return Result::failure(
                QStringLiteral("%1 braucht einen Wert: %2.").arg(quoted(key.name), expectation(key)));
        const QStringView text = item.mid(equals + 1).trimmed();
        const std::optional<int> value = valueOf(key, text);
        if (!value)
            return Result::failure(QStringLiteral("Ungültiger Wert %1 für %2: erwartet %3.")
                                       .arg(quoted(text), quoted(key.name), expectation(key)));
        const bool channel = key.kind == ValueKind::Channel || key.kind == ValueKind::ChannelOrNone;
        // Lines given as "-" claim no channel, so mosi and miso may both be unwired. For
        // "sck=2,mosi=2" the second item finds owner 0, the index of sck, and the message names
        // both keys.
        if (channel && *value >= 0) {
            const int owner = channelOwner[size_t(*value)];
            if (owner >= 0)
                return Result::failure(QStringLiteral("Kanal %1 ist doppelt belegt: %2 und %3.")
                                           .arg(*value)
                                           .arg(quoted(keys[size_t(owner)].name), quoted(key.name)));
            channelOwner[size_t(*value)] = int(k);
        }
        key.set(options, *value);
    }
    // Possible only after the whole text is read, as keys may come in any order. The first missing
    // key in table order is reported.
    for (size_t k = 0; k < keys.size(); ++k) {
        if (keys[k].required && !given[k])
            return Result::failure(QStringLiteral("Es fehlt %1 (%2).").arg(quoted(keys[k].name), expectation(keys[k])));
    }
    return Result::success(options);
}

template <typename Options>
QString setupText(const char* protocol, const Options& options, std::span<const Key<Options>> keys)
{
    // Parsing starts from the same default-constructed options, so an optional key left out here
    // is read back with the same value.
    const Options defaults;
    QStringList items;
    for (const Key<Options>& key : keys) {
        const int value = key.get(options);
        // Required keys are written even at their default, because parseItems demands them.
        if (!key.required && value == key.get(defaults))
            continue;
        const QString name = QString::fromLatin1(key.name);
        switch (key.kind) {
        case ValueKind::Flag:
            // No value is written, since parseItems refuses one after a flag.
            items << name;
            break;
        case ValueKind::Parity:
            items << name + QLatin1Char('=') + QString::fromLatin1(parityNames[value]);
            break;
        case ValueKind::ChannelOrNone:
            if (value < 0) {
                items << name + QStringLiteral("=-");
                break;
            }
            [[fallthrough]];
        case ValueKind::Channel:
        case ValueKind::Number:
            items << name + QLatin1Char('=') + QString::number(value);
            break;
        }
    }
    return QString::fromLatin1(protocol) + QLatin1Char(':') + items.join(QLatin1Char(','));
}

}  // namespace

Parsed<BusOptions> parseDecodeSetup(QStringView text)
{
    const QStringView setup = text.trimmed();
    if (setup.isEmpty())
        return Parsed<BusOptions>::failure(QStringLiteral("Leere Decoder-Angabe: erwartet z. B. uart:rx=3,baud=9600."));
    // A bare protocol name passes this point with no items; parseItems then reports its first
    // required key as missing.
    const qsizetype colon = setup.indexOf(QLatin1Char(':'));
    const QStringView protocol = (colon < 0 ? setup : setup.left(colon)).trimmed();
    const QStringView items = colon < 0 ? QStringView() : setup.mid(colon + 1);
    if (protocol == u"uart")
        return parseItems<UartOptions>("uart", items, uartKeys);
    if (protocol == u"spi")
        return parseItems<SpiBusOptions>("spi", items, spiKeys);
    if (protocol == u"i2c")
        return parseItems<I2cOptions>("i2c", items, i2cKeys);
    return Parsed<BusOptions>::failure(
        QStringLiteral("Unbekanntes Protokoll %1: erwartet uart, spi oder i2c.").arg(quoted(protocol)));
}

QString decodeSetupText(const BusOptions& options)
{
    if (const auto* uart = std::get_if<UartOptions>(&options))
        return setupText<UartOptions>("uart", *uart, uartKeys);
    if (const auto* spi = std::get_if<SpiBusOptions>(&options))
        return setupText<SpiBusOptions>("spi", *spi, spiKeys);
    // With the other two kinds ruled out, this holds the I²C options. std::get would throw for a
    // further alternative added to BusOptions.
    return setupText<I2cOptions>("i2c", std::get<I2cOptions>(options), i2cKeys);
}
