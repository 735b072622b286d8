#include "files/CsvFile.h"

#include "files/ExportCapture.h"

#include <array>
#include <charconv>

QByteArray csvField(const QString& text)
{
    QByteArray field = text.toUtf8();
    if (!field.contains(',') && !field.contains('"') && !field.contains('\n') && !field.contains('\r'))
        return field;
    return '"' + field.replace("\"", "\"\"") + '"';
}

QByteArray csvFile(const ExportCapture& capture)
{
    QByteArray out = "; " + capture.program.toUtf8() + '\n';
    out += "; Samplezeit: " + QByteArray::number(static_cast<qlonglong>(capture.samplePeriodPs)) + " ps\n";
    out += "; Triggersample: " + QByteArray::number(capture.triggerSample) + '\n';
    out += "; Pretrigger: " + capture.pretrigger.toUtf8() + '\n';
    out += "; Modul: " + capture.module.toUtf8() + '\n';
    out += "Sample,Zeit_s";
    for (const ExportChannel& channel : capture.channels)
        out += ',' + csvField(channel.name);
    out += '\n';

    // A 32000-sample file has about a million characters: room for all of them
    // at once and each line put together in a buffer of its own save most of
    // the time. A line holds at most 5 + 1 + 15 + 1 characters and 2 per channel.
    const auto lineLength = static_cast<qsizetype>(22 + 2 * capture.channels.size());
    out.reserve(out.size() + static_cast<qsizetype>(capture.samples.size()) * lineLength);
    std::array<char, 96> line;
    for (size_t i = 0; i < capture.samples.size(); ++i) {
        char* end = std::to_chars(line.data(), line.data() + 20, i).ptr;
        *end++ = ',';
        end = writeExactDecimal(end, static_cast<int64_t>(i) * capture.samplePeriodPs, picosecondsPerSecond);
        for (const ExportChannel& channel : capture.channels) {
            *end++ = ',';
            *end++ = channel.levelIn(capture.samples[i]) ? '1' : '0';
        }
        *end++ = '\n';
        out.append(line.data(), end - line.data());
    }
    return out;
}
