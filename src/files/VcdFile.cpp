/*
 * Writes a capture as the text of a value change dump, built up in one byte array. vcdFile first
 * picks a time unit in which a sample lasts a whole number of ticks and makes the channel names
 * unique, then writes the header. After it, each sample is compared with the one before, so that
 * samples without a change add nothing. The position of a channel in the capture gives its
 * identifier, which ties its $var line to its value lines.
 */
#include "files/VcdFile.h"

#include "files/ExportCapture.h"

#include <QSet>

#include <array>
#include <charconv>

namespace {

/// The identifier code of the k-th channel: one printable character from "!" on.
char identifier(size_t k)
{
    // Stays printable up to k = 93, which gives "~".
    return static_cast<char>('!' + k);
}

void appendSection(QByteArray& out, const char* keyword, const QByteArray& text)
{
    out += '$';
    out += keyword;
    out += "\n\t" + text + "\n$end\n";
}

void appendTime(QByteArray& out, int64_t ticks)
{
    // Room for "#", the at most 20 characters of an int64_t and the line feed, so the conversion
    // cannot run out of space.
    std::array<char, 24> line{'#'};
    char* end = std::to_chars(line.data() + 1, line.data() + line.size() - 1, ticks).ptr;
    *end++ = '\n';
    out.append(line.data(), end - line.data());
}

void appendValue(QByteArray& out, bool high, char id)
{
    out += high ? '1' : '0';
    out += id;
    out += '\n';
}

}  // namespace

VcdTimescale vcdTimescale(int64_t samplePeriodPs)
{
    struct Unit {
        int64_t ps;
        const char* name;
    };
    static constexpr std::array<Unit, 5> units{
        {{picosecondsPerSecond, "s"}, {1'000'000'000, "ms"}, {1'000'000, "us"}, {1'000, "ns"}, {1, "ps"}}};
    // Goes from the longest tick to the shortest, so the first that divides the period wins:
    // 12'500 ps is no multiple of 1 ns, but of 100 ps, which gives 125 ticks. Ticks above 1 s are
    // passed over.
    for (const Unit& unit : units) {
        for (const int64_t factor : {100, 10, 1}) {
            const int64_t tick = unit.ps * factor;
            if (tick <= picosecondsPerSecond && samplePeriodPs % tick == 0)
                return {QByteArray::number(static_cast<qlonglong>(factor)) + ' ' + unit.name, samplePeriodPs / tick};
        }
    }
    return {"1 ps", samplePeriodPs};  // not reached for a period of at least 1 ps
}

std::vector<QByteArray> vcdNames(const ExportCapture& capture)
{
    std::vector<QByteArray> names;
    QSet<QString> taken;
    for (const ExportChannel& channel : capture.channels) {
        QString base = channel.name;
        for (QChar& c : base) {
            if (c.isSpace())
                c = QLatin1Char('_');
        }
        QString name = base;
        // Names made with a suffix count as taken as well: "a", "a", "a_2" become "a", "a_2",
        // "a_2_2".
        for (int suffix = 2; taken.contains(name); ++suffix)
            name = base + QLatin1Char('_') + QString::number(suffix);
        taken.insert(name);
        names.push_back(name.toUtf8());
    }
    return names;
}

QByteArray vcdFile(const ExportCapture& capture, const QDateTime& written)
{
    const VcdTimescale timescale = vcdTimescale(capture.samplePeriodPs);
    const std::vector<QByteArray> names = vcdNames(capture);
    const size_t channelCount = capture.channels.size();

    QByteArray out;
    appendSection(out, "date", written.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8());
    appendSection(out, "version", capture.program.toUtf8());
    appendSection(out, "comment", capture.comment().toUtf8());
    // A VCD holds changes only: without the period a reader would take the
    // grid of the changes, which a slow signal makes coarser than the samples.
    appendSection(out, "comment",
                  "Samplezeit: " + QByteArray::number(static_cast<qlonglong>(capture.samplePeriodPs)) + " ps");
    out += "$timescale " + timescale.text + " $end\n";
    out += "$scope module Quennix $end\n";
    for (size_t k = 0; k < channelCount; ++k)
        out += QByteArray("$var wire 1 ") + identifier(k) + ' ' + names[k] + " $end\n";
    out += "$upscope $end\n$enddefinitions $end\n";

    // Without samples there are no initial values, so the file ends with its header.
    if (capture.samples.empty())
        return out;
    // A time and one change per sample is room enough for most captures.
    out.reserve(out.size() + static_cast<qsizetype>(capture.samples.size()) * 12);
    appendTime(out, 0);
    out += "$dumpvars\n";
    for (size_t k = 0; k < channelCount; ++k)
        appendValue(out, capture.channels[k].levelIn(capture.samples[0]), identifier(k));
    out += "$end\n";
    for (size_t i = 1; i < capture.samples.size(); ++i) {
        // A bit is 1 where the two samples differ, so levelIn() on it tells whether a channel
        // changed.
        const uint8_t changed = capture.samples[i] ^ capture.samples[i - 1];
        bool timeWritten = false;
        for (size_t k = 0; k < channelCount; ++k) {
            if (!capture.channels[k].levelIn(changed))
                continue;
            // The time is written with the first change of a sample, so that it stands once and
            // never without a change.
            if (!timeWritten)
                appendTime(out, static_cast<int64_t>(i) * timescale.ticksPerSample);
            timeWritten = true;
            appendValue(out, capture.channels[k].levelIn(capture.samples[i]), identifier(k));
        }
    }
    // Closes the last sample, whose length no change would show: 100 samples of 125 ticks end at
    // #12500. The import recognises this time by the lack of changes after it.
    appendTime(out, static_cast<int64_t>(capture.samples.size()) * timescale.ticksPerSample);
    return out;
}
