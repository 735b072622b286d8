/*
 * Turns decoded words into JSON objects, one per word and in the order given. Fields that do not
 * apply to the protocol are left out, while a value that is unknown or cut short is written as
 * null, so the objects of one protocol all have the same keys. Times are counted from the trigger.
 */
#include "decode/DecodeJson.h"

#include <QJsonObject>

#include <cmath>

namespace {

QString i2cEventName(const DecodedWord& word)
{
    switch (word.event) {
    case I2cEvent::Start:
        return QStringLiteral("start");
    case I2cEvent::RepeatedStart:
        return QStringLiteral("repeated_start");
    case I2cEvent::Address:
        // The read flag splits the event into two names, so the JSON needs no separate field for
        // the direction.
        return word.read ? QStringLiteral("address_read") : QStringLiteral("address_write");
    case I2cEvent::Data:
        return word.read ? QStringLiteral("data_read") : QStringLiteral("data_write");
    case I2cEvent::Ack:
        return QStringLiteral("ack");
    case I2cEvent::Nack:
        return QStringLiteral("nack");
    case I2cEvent::Stop:
        return QStringLiteral("stop");
    case I2cEvent::None:
        break;
    }
    return {};
}

QJsonValue errorList(WordErrors errors)
{
    // Null rather than an empty list marks a sound word. Several errors can stand in one list, in
    // the order of the tests below.
    if (!errors)
        return QJsonValue::Null;
    QJsonArray list;
    if (errors.testFlag(WordError::Framing))
        list.append(QStringLiteral("framing"));
    if (errors.testFlag(WordError::Parity))
        list.append(QStringLiteral("parity"));
    if (errors.testFlag(WordError::Incomplete))
        list.append(QStringLiteral("incomplete"));
    return list;
}

}  // namespace

QJsonArray decodedWordsJson(DecodeProtocol protocol, const std::vector<DecodedWord>& words,
                            const DecodeCapture& capture)
{
    // In whole picoseconds the period is exact (12,5 ns = 12500 ps), so each
    // time is the nearest double to the true one.
    const long long periodPs = std::llround(capture.samplePeriodNs * 1000.0);
    QJsonArray array;
    for (const DecodedWord& word : words) {
        QJsonObject object;
        object.insert(QStringLiteral("sample"), word.first);
        // With 12500 ps and a word 4 samples before the trigger this gives −4 · 12500 / 10^12 =
        // −5e-8 s. A period that rounds to 0 ps counts as unknown.
        object.insert(QStringLiteral("time_s"),
                      periodPs > 0 ? QJsonValue(double(word.first - capture.triggerIndex) * double(periodPs) / 1e12)
                                   : QJsonValue(QJsonValue::Null));
        if (protocol == DecodeProtocol::I2c)
            object.insert(QStringLiteral("event"), i2cEventName(word));
        object.insert(QStringLiteral("value"),
                      wordHasValue(protocol, word) ? QJsonValue(word.value) : QJsonValue(QJsonValue::Null));
        if (protocol == DecodeProtocol::Spi)
            object.insert(QStringLiteral("miso"),
                          wordHasValue(protocol, word) ? QJsonValue(word.misoValue) : QJsonValue(QJsonValue::Null));
        object.insert(QStringLiteral("error"), errorList(word.errors));
        array.append(object);
    }
    return array;
}
