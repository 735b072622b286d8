/*
 * Pins down the texts in which the history and its comparisons are written out: trigger patterns,
 * times, and the list of entries and the differing ranges as CSV and JSON. It also covers the way
 * back from a text such as `runs.sqlite#42` to a file and a capture number. Two fixed entries and
 * a plain capture of low samples feed the tests, and the same input goes through both the CSV and
 * the JSON writer. The expected CSV is compared byte for byte, so column order, number notation
 * and line ends are part of what is held.
 */
#include "history/CaptureDiff.h"
#include "history/HistoryCaptureName.h"
#include "history/HistoryFormat.h"

#include "core/Capture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>

namespace {

/// Two entries unlike each other in every column, one with a time at UTC and
/// one without a time.
QList<HistoryEntry> twoEntries()
{
    // The two entries complement each other: pinned, reference and label are set in the first,
    // flagged and reason in the second. A writer that mixes up two of these columns is therefore
    // noticed.
    HistoryEntry first;
    first.number = 1;
    first.arrivedAt = QDateTime(QDate(2027, 1, 2), QTime(23, 41, 7, 123), Qt::UTC);
    first.Sample_Anzahl = 32000;
    first.Takt_Zeit = 12.5;
    first.sampleTimeCode = 0;
    first.pretriggerCode = 8;
    // With the mask below this reads HXXXXLLH: channels 7 and 0 are high, 6 to 3 are masked out, 2
    // and 1 are low.
    first.triggerPattern = 0b1000'0001;
    first.triggerMask = 0b0111'1000;
    first.pinned = true;
    // The comma and the quotation marks force the CSV writer to quote the field and to double the
    // quotes inside it.
    first.label = QStringLiteral("Start, \"kalt\"");
    first.reference = true;

    HistoryEntry second;
    // The numbers need not follow one another. `arrivedAt` is left unset here, which gives an
    // empty CSV field and a JSON null.
    second.number = 7;
    second.Sample_Anzahl = 4000;
    second.Takt_Zeit = 1'000'000;
    second.sampleTimeCode = 14;
    second.pretriggerCode = 1;
    second.flagged = true;
    second.reason = QStringLiteral("Glitch über 2 µs");
    return {first, second};
}

/// A 4000-sample capture at 12,5 ns with its trigger at sample 1000.
Capture triggeredAt1000()
{
    // All samples are low, so a test makes a difference by writing a byte. The trigger at 1000
    // leaves room for times before it, which are negative.
    Capture capture;
    capture.Sample_Anzahl = 4000;
    capture.Trigger_Pos = 1000;
    capture.Takt_Zeit = 12.5;
    capture.Sample_Daten.assign(4000, 0);
    return capture;
}

}  // namespace

// Several slots bear the name of the function they test. The calls are therefore written with
// `::`, since a plain name inside the class would find the slot.
class TestHistoryFormat : public QObject {
    Q_OBJECT

private slots:
    void triggerText_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("text");
        QTest::newRow("every channel don't care") << 0x00 << 0xFF << "XXXXXXXX";
        QTest::newRow("every channel low") << 0x00 << 0x00 << "LLLLLLLL";
        QTest::newRow("every channel high") << 0xFF << 0x00 << "HHHHHHHH";
        // The text runs from channel 7 on the left to channel 0 on the right, as the bits of a
        // binary literal do. Here bit 7 is high, bits 6 to 1 are masked and bit 0 is low.
        QTest::newRow("channel 7 first") << 0b1000'0000 << 0b0111'1110 << "HXXXXXXL";
        QTest::newRow("channel 0 last") << 0b0000'0001 << 0b1111'1110 << "XXXXXXXH";
        // Every pattern bit is high, but the mask covers channels 0, 2, 4 and 6, so those read X.
        QTest::newRow("a set mask bit wins over the pattern") << 0xFF << 0b0101'0101 << "HXHXHXHX";
    }

    void triggerText()
    {
        QFETCH(int, pattern);
        QFETCH(int, mask);
        QFETCH(QString, text);
        QCOMPARE(::triggerText(static_cast<uint8_t>(pattern), static_cast<uint8_t>(mask)), text);
    }

    void isoTime_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("text");
        const QDate date(2027, 1, 2);
        const QTime time(23, 41, 7, 123);
        QTest::newRow("UTC") << QDateTime(date, time, Qt::UTC) << "2027-01-02T23:41:07.123+00:00";
        QTest::newRow("an hour east") << QDateTime(date, time, QTimeZone(3600)) << "2027-01-02T23:41:07.123+01:00";
        // QTimeZone takes seconds east of UTC: −(5 × 3600 + 1800) = −19 800 s is written as
        // -05:30. The half hour shows that the minutes of the offset are kept.
        QTest::newRow("five and a half hours west")
            << QDateTime(date, time, QTimeZone(-(5 * 3600 + 1800))) << "2027-01-02T23:41:07.123-05:30";
        QTest::newRow("milliseconds with zeros")
            << QDateTime(date, QTime(0, 0, 0, 5), Qt::UTC) << "2027-01-02T00:00:00.005+00:00";
        QTest::newRow("no time") << QDateTime() << "";
    }

    void isoTime()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, text);
        QCOMPARE(::isoTime(time), text);
        // The text must read back as the same moment, milliseconds included. The empty text of an
        // unset time is left out, as it holds no time.
        if (!text.isEmpty())
            QCOMPARE(QDateTime::fromString(text, Qt::ISODateWithMs), time);
    }

    void historyListCsv()
    {
        // Periods are written in seconds and without an exponent: 12,5 ns becomes 0.0000000125 and
        // 1 000 000 ns becomes 0.001. Flags are 1 or 0, and an unset time or label leaves its
        // field empty while the commas stay.
        QCOMPARE(::historyListCsv(twoEntries()),
                 QByteArray("number,time,samples,sample_period_s,sampletime_code,pretrigger_code,trigger,pinned,"
                            "flagged,label,reference,reason\n"
                            "1,2027-01-02T23:41:07.123+00:00,32000,0.0000000125,0,8,HXXXXLLH,1,0,"
                            "\"Start, \"\"kalt\"\"\",1,\n"
                            "7,,4000,0.001,14,1,LLLLLLLL,0,1,,0,Glitch über 2 µs\n"));
        // An empty list still gives the header line, so a reader finds the columns either way.
        QCOMPARE(::historyListCsv({}),
                 QByteArray("number,time,samples,sample_period_s,sampletime_code,pretrigger_code,trigger,pinned,"
                            "flagged,label,reference,reason\n"));
    }

    void historyListJson()
    {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(::historyListJson(twoEntries()), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray rows = document.array();
        QCOMPARE(rows.size(), 2);
        const QJsonObject first = rows[0].toObject();
        // QJsonObject returns its keys sorted, so this list is alphabetical and not in the order
        // of the CSV columns. Comparing the whole list also catches a key too many.
        QCOMPARE(first.keys(),
                 (QStringList{"flagged", "label", "number", "pinned", "pretrigger_code", "reason", "reference",
                              "sample_period_s", "samples", "sampletime_code", "time", "trigger"}));
        QCOMPARE(first["number"].toInteger(), 1);
        QCOMPARE(first["time"].toString(), QStringLiteral("2027-01-02T23:41:07.123+00:00"));
        QCOMPARE(first["samples"].toInteger(), 32000);
        QCOMPARE(first["sample_period_s"].toDouble(), 12.5e-9);
        QCOMPARE(first["sampletime_code"].toInteger(), 0);
        QCOMPARE(first["pretrigger_code"].toInteger(), 8);
        QCOMPARE(first["trigger"].toString(), QStringLiteral("HXXXXLLH"));
        // Compared as QJsonValue, so the value must be a JSON boolean; the 1 that the CSV uses
        // would not be equal.
        QCOMPARE(first["pinned"], QJsonValue(true));
        QCOMPARE(first["flagged"], QJsonValue(false));
        QCOMPARE(first["label"].toString(), QStringLiteral("Start, \"kalt\""));
        QCOMPARE(first["reference"], QJsonValue(true));
        const QJsonObject second = rows[1].toObject();
        // The key must be present with the value null. A missing key would read as undefined, for
        // which isNull() is false.
        QVERIFY(second["time"].isNull());
        QCOMPARE(second["sample_period_s"].toDouble(), 1e-3);
        QCOMPARE(second["reason"].toString(), QStringLiteral("Glitch über 2 µs"));
    }

    /// Ranges in samples of the shown capture and in seconds from its
    /// trigger, before it negative.
    void captureDiffCsvAndJson()
    {
        const Capture reference = triggeredAt1000();
        Capture shown = reference;
        // Sample 0 lies 1000 samples before the trigger, so its time is −1000 × 12,5 ns =
        // −0.0000125 s. A range of one sample has the same first and last time.
        shown.Sample_Daten[0] = 0b0000'0001;
        // Four samples from the trigger on: the first is at 0 s and the last at 3 × 12,5 ns = 37,5
        // ns. `last_s` is thus the time of the last differing sample and not the end of its
        // period, which would be 50 ns.
        for (int i = 1000; i <= 1003; ++i)
            shown.Sample_Daten[static_cast<size_t>(i)] = 0b1000'0000;
        const CaptureDiff diff(shown, reference);
        QCOMPARE(captureDiffCsv(diff), QByteArray("channel,first_sample,last_sample,first_s,last_s\n"
                                                  "0,0,0,-0.0000125,-0.0000125\n"
                                                  "7,1000,1003,0,0.0000000375\n"));
        const QJsonArray rows = QJsonDocument::fromJson(captureDiffJson(diff)).array();
        QCOMPARE(rows.size(), 2);
        const QJsonObject first = rows[0].toObject();
        // The keys are sorted here too, so `first_s` comes before `first_sample`, unlike in the
        // CSV header.
        QCOMPARE(first.keys(), (QStringList{"channel", "first_s", "first_sample", "last_s", "last_sample"}));
        QCOMPARE(first["channel"].toInteger(), 0);
        QCOMPARE(first["first_sample"].toInteger(), 0);
        QCOMPARE(first["last_sample"].toInteger(), 0);
        QCOMPARE(first["first_s"].toDouble(), -12.5e-6);
        const QJsonObject second = rows[1].toObject();
        QCOMPARE(second["channel"].toInteger(), 7);
        QCOMPARE(second["first_s"].toDouble(), 0.0);
        QCOMPARE(second["last_s"].toDouble(), 37.5e-9);
    }

    void captureDiffNotCompared()
    {
        Capture other = triggeredAt1000();
        // 8000 samples against 4000 makes the pair one that CaptureDiff does not compare. The
        // output then has the form of a comparison without differences: the header alone, or an
        // empty array.
        other.Sample_Anzahl = 8000;
        const CaptureDiff diff(other, triggeredAt1000());
        QCOMPARE(captureDiffCsv(diff), QByteArray("channel,first_sample,last_sample,first_s,last_s\n"));
        QCOMPARE(QJsonDocument::fromJson(captureDiffJson(diff)).array(), QJsonArray());
    }

    void parseHistoryCaptureName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<HistoryCaptureName>>("name");
        using Name = std::optional<HistoryCaptureName>;
        QTest::newRow("file and number") << "runs.sqlite#42" << Name({"runs.sqlite", 42});
        QTest::newRow("a path with folders") << "/lab/2027/runs.sqlite#1" << Name({"/lab/2027/runs.sqlite", 1});
        // The last '#' separates the number, so one inside a folder name stays part of the path.
        QTest::newRow("a '#' in the path") << "a#b/runs.sqlite#7" << Name({"a#b/runs.sqlite", 7});
        QTest::newRow("leading zeros") << "runs.sqlite#007" << Name({"runs.sqlite", 7});
        QTest::newRow("a plain file") << "capture.qnd" << Name();
        // What follows the '#' is not a number, so the text counts as a plain file name and gives
        // no result.
        QTest::newRow("a '#' in a plain file name") << "a#b.qnd" << Name();
        QTest::newRow("no number") << "runs.sqlite#" << Name();
        // Capture numbers begin at 1, so 0 names no capture.
        QTest::newRow("number 0") << "runs.sqlite#0" << Name();
        // Digits alone are accepted. Leading zeros are allowed, as 007 gives 7, but a sign is not.
        QTest::newRow("a sign") << "runs.sqlite#+3" << Name();
        QTest::newRow("no file") << "#3" << Name();
        // Twenty digits exceed the largest signed 64-bit value, about 9.2 × 10^18. The name must
        // be rejected and not wrapped or clipped to some other capture's number.
        QTest::newRow("beyond 64 bits") << "runs.sqlite#99999999999999999999" << Name();
    }

    void parseHistoryCaptureName()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<HistoryCaptureName>, name);
        QCOMPARE(::parseHistoryCaptureName(text), name);
    }
};

// None of these tests needs a GUI, so a QCoreApplication is enough. The moc file follows because
// the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestHistoryFormat)
#include "tst_historyformat.moc"
