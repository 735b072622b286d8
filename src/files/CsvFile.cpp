#include "files/CsvFile.h"

#include "files/ExportCapture.h"

namespace {

/// A header field; quoted (quotes doubled) when it holds a separator or a quote.
QByteArray csvField(const QString& text)
{
    QByteArray field = text.toUtf8();
    if (!field.contains(',') && !field.contains('"') && !field.contains('\n') && !field.contains('\r'))
        return field;
    return '"' + field.replace("\"", "\"\"") + '"';
}

}  // namespace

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

    for (size_t i = 0; i < capture.samples.size(); ++i) {
        out += QByteArray::number(static_cast<qulonglong>(i)) + ',' +
               exactDecimal(static_cast<int64_t>(i) * capture.samplePeriodPs, picosecondsPerSecond);
        for (const ExportChannel& channel : capture.channels) {
            out += ',';
            out += channel.levelIn(capture.samples[i]) ? '1' : '0';
        }
        out += '\n';
    }
    return out;
}
