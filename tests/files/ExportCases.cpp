/*
 * Produces the captures the export and import tests work on by playing a virtual module against
 * the program's own identification, start and receive code. One CaptureState passes through these
 * steps in a fixed order, because later steps read what earlier ones left in it. The finished
 * capture is paired with a start-up profile; variants hide or rename channels in that profile and
 * leave the samples alone. The expected levels and names are then read back from the same pair.
 */
#include "ExportCases.h"
#include "acquisition/TimeBase.h"
#include "core/CaptureState.h"
#include "core/Rounding.h"

#include "acquisition/CaptureStart.h"
#include "acquisition/EdgeSearch.h"
#include "link/AwaitedReply.h"
#include "link/CaptureTransfer.h"
#include "link/Identification.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include "CaptureBuilder.h"
#include "IdentifyReply.h"

ModuleCapture moduleCapture(int clockMHz, const char* memory, uint8_t sampleTimeCode, int pretriggerIndex)
{
    vmodule::ModuleOptions options;
    options.clockMHz = clockMHz;
    // `memory` must name a variant that is found here, since options.memory is dereferenced for
    // the transfers below.
    options.memory = vmodule::findMemoryVariant(memory);

    CaptureState state;
    AwaitedReply awaited;
    handleIdentificationReply(state, awaited, QByteArray::fromStdString(vmodule::identifyReply(options)));
    if (clockMHz == 50)
        Set_Timing_50(state);
    else
        Set_Timing_80(state);

    std::array<int, 8> triggers;
    triggers.fill(Trigger_X);
    triggers[3] = Trigger_L;
    // The code counts down while the list index counts up: index 0 gives 8, index 3 gives 5 and
    // index 7 gives 1. triggerIndex below gets the same code as prepareStart, so both work from
    // one pretrigger.
    const auto pretriggerCode = static_cast<uint8_t>(8 - pretriggerIndex);
    prepareStart(state, awaited, triggers, sampleTimeCode, pretriggerCode);

    const int index = vmodule::triggerIndex(state.capture.Sample_Anzahl, pretriggerCode);
    // Uses bytes 1 and 2 of state.Befehl as they stand after prepareStart. When no trigger is
    // found, the samples are taken with position 0 instead.
    const std::optional<uint64_t> trigger = vmodule::findTrigger(state.Befehl[1], state.Befehl[2], index);
    const std::vector<uint8_t> samples
        = vmodule::captureSamples(trigger.value_or(0), index, state.capture.Sample_Anzahl);
    for (const std::vector<uint8_t>& transfer : vmodule::captureTransfers(samples, *options.memory))
        takeCaptureTransfer(state, awaited,
                            QByteArray(reinterpret_cast<const char*>(transfer.data()), qsizetype(transfer.size())));
    // The edge search reads the samples, so it comes after the last transfer.
    state.capture.Trigger_Pos = Find_Edge(state.capture, clampToInt16(state.capture.Trigger_Pos), 200, 0);

    ModuleCapture capture;
    capture.state.capture = state.capture;
    capture.state.view.resetForStart();
    capture.profile = ProfileData::atStartup();
    capture.profile.sampleTimeIndex = sampleTimeCode;
    capture.profile.pretriggerIndex = pretriggerIndex;
    return capture;
}

namespace {

// Works on its own copy of the capture. An empty entry in `names` keeps the channel's present
// name, so the default `{}` renames nothing.
ModuleCapture withChannels(ModuleCapture capture, std::initializer_list<int> hidden,
                           const std::array<QString, 8>& names = {})
{
    for (const int n : hidden)
        capture.profile.kanalShown[n] = 0;
    for (int n = 0; n < 8; ++n) {
        if (!names[n].isEmpty())
            capture.profile.Kanalnamen[n] = names[n];
    }
    return capture;
}

}  // namespace

QList<ExportCase> exportCases()
{
    const std::array<QString, 8> named{QStringLiteral("MISO Daten"),   QStringLiteral("MOSI Daten"),
                                       QStringLiteral("SCK Takt"),     QStringLiteral("Seriell ä ö ü"),
                                       QStringLiteral("Takt µC"),      QStringLiteral("Zähler Bit 0"),
                                       QStringLiteral("Zähler Bit 1"), QStringLiteral("Zähler Bit 2")};
    // The rate is the reciprocal of the sample time in the row's name, written out by hand: 1,25
    // µs gives 800'000 Hz and 1,25 ms gives 800 Hz.
    return {
        {"4k, 80 MHz, 12,5 ns, all channels", moduleCapture(80, "4k", 0, 1), 80'000'000},
        {"4k, 50 MHz, 20 ns, SPI hidden", withChannels(moduleCapture(50, "4k", 0, 4), {0, 1, 2}), 50'000'000},
        {"4k, 80 MHz, 1,25 µs, names with blanks and umlauts", withChannels(moduleCapture(80, "4k", 6, 0), {}, named),
         800'000},
        {"8k, 50 MHz, 1 µs, only channels 3 and 7", withChannels(moduleCapture(50, "8k", 5, 7), {0, 1, 2, 4, 5, 6}),
         1'000'000},
        {"32k, 80 MHz, 1,25 ms, counter hidden, named", withChannels(moduleCapture(80, "32k", 15, 2), {5, 6, 7}, named),
         800},
        {"32k, 50 MHz, 1 ms, channel 0 hidden", withChannels(moduleCapture(50, "32k", 14, 3), {0}), 1'000},
        {"32k, 80 MHz, 12,5 ns, all channels named", withChannels(moduleCapture(80, "32k", 0, 5), {}, named),
         80'000'000},
    };
}

void addExportCaseRows()
{
    // The values streamed into a row must match the columns in order and type, which is why the
    // rate is converted to qint64.
    QTest::addColumn<ModuleCapture>("capture");
    QTest::addColumn<qint64>("sampleRate");
    for (const ExportCase& exportCase : exportCases())
        QTest::newRow(exportCase.name) << exportCase.capture << qint64(exportCase.sampleRateHz);
}

QList<QByteArray> shownLevels(const ModuleCapture& capture)
{
    QList<QByteArray> levels;
    for (int n = 0; n < 8; ++n) {
        if (capture.profile.kanalShown[n] == 0)
            continue;
        QByteArray channel;
        // Shifting binds tighter than `&`, so this tests bit n: 0x82 gives '1' for channels 1 and
        // 7 only. A sample without a value counts as 0, which keeps all texts equally long.
        for (int i = 0; i < capture.state.capture.Sample_Anzahl; ++i)
            channel += (capture.state.capture.sampleAt(i).value_or(0) >> n & 1) != 0 ? '1' : '0';
        levels.append(channel);
    }
    return levels;
}

QStringList shownNames(const ModuleCapture& capture)
{
    QStringList names;
    for (int n = 0; n < 8; ++n) {
        if (capture.profile.kanalShown[n] != 0)
            names.append(capture.profile.Kanalnamen[n]);
    }
    return names;
}

ExportCapture smallExport()
{
    ExportCapture capture;
    capture.samples = {0x01, 0x82, 0xFF, 0x00, 0x7E};
    capture.channels = {{0, QStringLiteral("MISO")}, {1, QStringLiteral("MOSI Daten")}, {7, QStringLiteral("Zähler")}};
    capture.samplePeriodPs = 12'500;
    capture.triggerSample = 2;
    capture.pretrigger = QStringLiteral("12,5%");
    capture.module
        = QStringLiteral("AVR-Quennix-Modul, Hardware Version 1.2, Software Version 2.0, Speicher 4000 Sample");
    capture.program = QStringLiteral("Quennix 1.2");
    return capture;
}

QString fileWith(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    // WriteOnly empties an existing file first. The QFile closes when the function returns, so the
    // caller can open the path at once.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}
