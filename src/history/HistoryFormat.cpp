/*
 * Turns history entries and the differing ranges of two captures into CSV or JSON bytes. Both
 * formats walk the same list and take their texts from the same helpers, so a column differs only
 * in how its value is written. CSV divides picoseconds exactly in decimal, while JSON takes the
 * nearest double. Nothing here keeps state or reports an error; an empty list gives a bare header
 * line or an empty array.
 */
#include "history/HistoryFormat.h"

#include "files/CsvFile.h"
#include "files/ExportCapture.h"
#include "history/CaptureDiff.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>

namespace {

/// Picoseconds as exact decimal seconds, with a minus sign when negative.
QByteArray seconds(int64_t picoseconds)
{
    // The sign is taken off first and put before the finished text, so the division into whole and
    // fractional seconds works on a magnitude.
    const QByteArray magnitude = exactDecimal(picoseconds < 0 ? -picoseconds : picoseconds, picosecondsPerSecond);
    return picoseconds < 0 ? '-' + magnitude : magnitude;
}

/// Picoseconds as seconds in a JSON number (the nearest double).
double secondsValue(int64_t picoseconds)
{
    return static_cast<double>(picoseconds) / static_cast<double>(picosecondsPerSecond);
}

QByteArray csvFlag(bool set)
{
    return set ? "1" : "0";
}

/// Picoseconds of `sample` from the diff's trigger.
int64_t fromTrigger(const CaptureDiff& diff, int32_t sample)
{
    // The sample is widened to 64 bits before the subtraction, so neither the difference nor the
    // product is worked out in 32 bits. Sample 90 with the trigger at 100 and a period of 10000 ps
    // gives -100000 ps, a time before the trigger.
    return (static_cast<int64_t>(sample) - diff.triggerPos()) * diff.samplePeriodPs();
}

QByteArray jsonText(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

}  // namespace

QString triggerText(uint8_t pattern, uint8_t mask)
{
    QString text;
    // The mask is asked first, so the pattern bit of a masked channel has no effect. Pattern 0x05
    // with mask 0x80 gives "XLLLLHLH".
    for (int channel = 7; channel >= 0; --channel)
        text += (mask >> channel & 1) ? u'X' : (pattern >> channel & 1) ? u'H' : u'L';
    return text;
}

QString isoTime(const QDateTime& time)
{
    if (!time.isValid())
        return {};
    // Written by hand: Qt writes "Z" for a time at UTC, where an offset reads
    // the same for every time.
    const int offset = time.offsetFromUtc();
    // Gives the clock time the same fixed offset that is appended below, so that the two parts of
    // the text agree.
    const QDateTime atOffset = time.toOffsetFromUtc(offset);
    // The sign is dropped before dividing and written separately: -12600 s becomes 210 minutes and
    // then "-03:30". Dividing a negative number would put a minus into both the hours and the
    // minutes.
    const int minutes = std::abs(offset) / 60;
    return atOffset.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
           + QStringLiteral("%1%2:%3")
                 .arg(QChar(offset < 0 ? u'-' : u'+'))
                 .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                 .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QByteArray historyListCsv(const QList<HistoryEntry>& entries)
{
    QByteArray out = "number,time,samples,sample_period_s,sampletime_code,pretrigger_code,trigger,pinned,flagged,"
                     "label,reference,reason\n";
    for (const HistoryEntry& entry : entries) {
        // The order of the values must follow the header line above. Label and reason are free
        // text and go through csvField; the other values are numbers, flags, times and trigger
        // letters, which contain no comma.
        out += QByteArray::number(entry.number) + ',' + isoTime(entry.arrivedAt).toUtf8() + ','
               + QByteArray::number(entry.Sample_Anzahl) + ',' + seconds(entry.samplePeriodPs()) + ','
               + QByteArray::number(entry.sampleTimeCode) + ',' + QByteArray::number(entry.pretriggerCode) + ','
               + triggerText(entry.triggerPattern, entry.triggerMask).toLatin1() + ',' + csvFlag(entry.pinned) + ','
               + csvFlag(entry.flagged) + ',' + csvField(entry.label) + ',' + csvFlag(entry.reference) + ','
               + csvField(entry.reason) + '\n';
    }
    return out;
}

QByteArray historyListJson(const QList<HistoryEntry>& entries)
{
    QJsonArray array;
    for (const HistoryEntry& entry : entries) {
        // The keys repeat the CSV's column names, so a renamed or added column has to be changed
        // in both functions.
        array.append(QJsonObject{
            {QStringLiteral("number"), entry.number},
            {QStringLiteral("time"), entry.arrivedAt.isValid() ? QJsonValue(isoTime(entry.arrivedAt)) : QJsonValue()},
            {QStringLiteral("samples"), entry.Sample_Anzahl},
            {QStringLiteral("sample_period_s"), secondsValue(entry.samplePeriodPs())},
            {QStringLiteral("sampletime_code"), entry.sampleTimeCode},
            {QStringLiteral("pretrigger_code"), entry.pretriggerCode},
            {QStringLiteral("trigger"), triggerText(entry.triggerPattern, entry.triggerMask)},
            {QStringLiteral("pinned"), entry.pinned},
            {QStringLiteral("flagged"), entry.flagged},
            {QStringLiteral("label"), entry.label},
            {QStringLiteral("reference"), entry.reference},
            {QStringLiteral("reason"), entry.reason},
        });
    }
    return jsonText(array);
}

QByteArray captureDiffCsv(const CaptureDiff& diff)
{
    QByteArray out = "channel,first_sample,last_sample,first_s,last_s\n";
    for (const DiffRange& range : diff.ranges()) {
        // Both ends are samples that belong to the range, so a range of one sample has equal first
        // and last times.
        out += QByteArray::number(range.channel) + ',' + QByteArray::number(range.first) + ','
               + QByteArray::number(range.last) + ',' + seconds(fromTrigger(diff, range.first)) + ','
               + seconds(fromTrigger(diff, range.last)) + '\n';
    }
    return out;
}

QByteArray captureDiffJson(const CaptureDiff& diff)
{
    QJsonArray array;
    for (const DiffRange& range : diff.ranges()) {
        array.append(QJsonObject{
            {QStringLiteral("channel"), range.channel},
            {QStringLiteral("first_sample"), range.first},
            {QStringLiteral("last_sample"), range.last},
            {QStringLiteral("first_s"), secondsValue(fromTrigger(diff, range.first))},
            {QStringLiteral("last_s"), secondsValue(fromTrigger(diff, range.last))},
        });
    }
    return jsonText(array);
}
