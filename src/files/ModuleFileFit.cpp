/*
 * Decides whether a capture can be written as a *.qnd file and adapts an imported one to a
 * module's buffer. The sample count picks a row of the module's memory table. A capture that
 * already has that row's buffer size passes unchanged; one that holds just its own samples is
 * matched to a sample-time index and then padded.
 */
#include "files/ModuleFileFit.h"

#include "core/PeriodText.h"
#include "core/Protocol.h"
#include "files/CaptureFile.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

const Protocol::MemoryRow* rowWithSamples(int32_t sampleCount)
{
    for (const Protocol::MemoryRow& row : Protocol::MemoryRows) {
        if (row.sampleCount == sampleCount)
            return &row;
    }
    return nullptr;
}

QString number(long long n)
{
    return QLocale(QLocale::German).toString(n);
}

// Compares in whole picoseconds, so 12.5 ns matches 12500 without an exact floating-point
// comparison. Entries of 0 are skipped, and the first match wins.
std::optional<int> indexWithPeriod(int64_t picoseconds, const std::array<double, 16>& periodNs)
{
    for (size_t i = 0; i < periodNs.size(); ++i) {
        if (periodNs[i] > 0 && std::llround(periodNs[i] * 1000.0) == picoseconds)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

QString refusedBecause(const QString& reason)
{
    return QStringLiteral("Die Aufzeichnung kann nicht als Quennix-Datei (*.qnd) gespeichert werden: %1 "
                          "Exportieren (VCD, sigrok-Sitzung, CSV) ist möglich.")
        .arg(reason);
}

}  // namespace

ModuleFileFit moduleFileFit(const Capture& capture, const std::array<double, 16>& periodNs)
{
    // Before an identification the buffer is empty and saved as it always was.
    if (capture.Sample_Anzahl == 0)
        return {capture, {}, {}};
    const Protocol::MemoryRow* row = rowWithSamples(capture.Sample_Anzahl);
    if (!row) {
        return {std::nullopt,
                {},
                refusedBecause(QStringLiteral("Sie hat %1 Samples, ein Modul nimmt 4.000, 8.000, 16.000 oder "
                                              "32.000 auf.")
                                   .arg(number(capture.Sample_Anzahl)))};
    }
    // A module's capture leaves here, before the period lookup, so `periodNs` cannot cause its
    // refusal.
    if (capture.Puffer_Groesse == row->bufferSize)
        return {capture, {}, {}};
    // An import holds its samples from buffer index 0 and no more of them than
    // it shows; any other buffer is not a module's.
    if (capture.Puffer_Groesse != capture.Sample_Anzahl || capture.Daten_Offset != 0) {
        return {std::nullopt,
                {},
                refusedBecause(QStringLiteral("Ihr Puffer (%1 Bytes ab Index %2) ist nicht der eines Moduls mit "
                                              "%3 Samples (%4 Bytes).")
                                   .arg(number(capture.Puffer_Groesse), number(capture.Daten_Offset),
                                        number(row->sampleCount), number(row->bufferSize)))};
    }
    const std::optional<int> sampleTime = indexWithPeriod(capture.samplePeriodPs(), periodNs);
    if (!sampleTime) {
        return {std::nullopt,
                {},
                refusedBecause(QStringLiteral("Ihre Samplezeit von %1 bietet das Modul nicht an, und die Datei kennt "
                                              "nur seine Samplezeiten.")
                                   .arg(periodText(capture.Takt_Zeit, QLocale(QLocale::German))))};
    }
    Capture fitted = capture;
    // Set before the resize, because the line count is taken from `fitted` with its new buffer
    // size.
    fitted.Puffer_Groesse = row->bufferSize;
    // The maximum keeps the resize from dropping samples: a vector already longer than the line
    // count keeps its length, a shorter one gains zeros.
    fitted.Sample_Daten.resize(std::max(fitted.Sample_Daten.size(), capture_file::sampleLineCount(fitted)), 0);
    return {fitted, sampleTime, {}};
}
