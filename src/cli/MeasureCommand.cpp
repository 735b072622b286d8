#include "cli/MeasureCommand.h"

#include "analysis/MeasurementTable.h"
#include "cli/CliArguments.h"
#include "cli/LoadedCapture.h"
#include "cli/OutputFile.h"

#include <QJsonDocument>
#include <QTextStream>

namespace {

const QString fromOption = QStringLiteral("--from");
const QString toOption = QStringLiteral("--to");
const QString rangeOption = QStringLiteral("--range");

/// A sample index on the command line: a number, or the mark T, M1 or M2 as the file holds it.
int sampleOf(const QString& option, const LoadedCapture& loaded, const CliArguments& arguments)
{
    const QString text = arguments.text(option);
    const auto placed = [&](int16_t position, const char* name) {
        if (position == 0)
            throw CommandFailure(QStringLiteral("%1: %2 ist in der Datei nicht gesetzt.").arg(option, name));
        return int(position);
    };
    if (text == QLatin1String("T"))
        return loaded.capture.Trigger_Pos;
    if (text == QLatin1String("M1"))
        return placed(loaded.view.Marker1_Pos, "Marker 1");
    if (text == QLatin1String("M2"))
        return placed(loaded.view.Marker2_Pos, "Marker 2");
    bool ok = false;
    const int sample = text.toInt(&ok);
    if (!ok || sample < 0)
        throw UsageError(QStringLiteral("%1 erwartet T, M1, M2 oder eine Samplenummer, nicht \"%2\".").arg(option, text));
    return sample;
}

/// The samples to measure, both ends included, in either order of the two ends.
SampleRange rangeOf(const LoadedCapture& loaded, const CliArguments& arguments)
{
    const SampleRange whole = SampleRange::whole(loaded.capture);
    if (arguments.has(rangeOption)) {
        if (arguments.has(fromOption) || arguments.has(toOption))
            throw UsageError(QStringLiteral("--range und --from/--to schließen einander aus."));
        const QString text = arguments.text(rangeOption);
        const QStringList ends = text.split(u':');
        bool okFrom = false;
        bool okTo = false;
        const int from = ends.value(0).toInt(&okFrom);
        const int to = ends.value(1).toInt(&okTo);
        if (ends.size() != 2 || !okFrom || !okTo || from < 0 || to < from)
            throw UsageError(QStringLiteral("--range erwartet ANFANG:ENDE (Samplenummern, ANFANG ≤ ENDE), nicht \"%1\".")
                                 .arg(text));
        return SampleRange{from, to}.clampedTo(loaded.capture);
    }
    const int from = arguments.has(fromOption) ? sampleOf(fromOption, loaded, arguments) : whole.from;
    const int to = arguments.has(toOption) ? sampleOf(toOption, loaded, arguments) : whole.to;
    return SampleRange{std::min(from, to), std::max(from, to)}.clampedTo(loaded.capture);
}

}  // namespace

int measureCommand(const CliArguments& arguments, QTextStream& out)
{
    const QStringList words = arguments.positional();
    if (words.size() != 1)
        throw UsageError(QStringLiteral("Aufruf: quennix-cli measure DATEI.qnd [Optionen]"));
    arguments.allowOnly({QStringLiteral("--channels"), fromOption, toOption, rangeOption,
                         QStringLiteral("--glitch-width"), QStringLiteral("--json"), QStringLiteral("--memory"),
                         QStringLiteral("--clock")});
    const int glitchWidth = arguments.number(QStringLiteral("--glitch-width"), 2, 1'000'000, DefaultGlitchWidth);
    LoadedCapture loaded = loadCaptureForCommand(words[0], arguments);
    applyChannelChoice(loaded.profile, arguments);
    std::vector<int> channels;
    for (int n = 0; n < 8; ++n) {
        if (loaded.profile.kanalShown[n])
            channels.push_back(n);
    }
    const std::vector<MeasuredChannel> rows =
        measureChannels(loaded.capture, channels, rangeOf(loaded, arguments), glitchWidth);
    if (arguments.has(QStringLiteral("--json")))
        out << QJsonDocument(measurementJson(rows, loaded.profile.Kanalnamen)).toJson();
    else
        out << measurementCsv(rows, loaded.profile.Kanalnamen);
    return 0;
}
