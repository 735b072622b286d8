#include "cli/LoadedCapture.h"

#include "acquisition/TimeBase.h"
#include "cli/CliArguments.h"
#include "files/CaptureFile.h"
#include "link/Identification.h"
#include "core/Protocol.h"

#include <QFile>

namespace {

/// The memory row whose file holds at least `sampleLines` lines, the largest
/// one for more.
const Protocol::MemoryRow& rowForSampleLines(qsizetype sampleLines)
{
    for (const Protocol::MemoryRow& row : Protocol::MemoryRows) {
        const qsizetype fileLines = row.twoHalves ? qsizetype(Protocol::TwoHalvesLength) : row.bufferSize;
        if (sampleLines <= fileLines)
            return row;
    }
    return Protocol::MemoryRows.back();
}

const Protocol::MemoryRow& rowNamed(const QString& name)
{
    for (const Protocol::MemoryRow& row : Protocol::MemoryRows) {
        if (name == QString::number(row.sampleCount / 1000) + QStringLiteral("k"))
            return row;
    }
    throw UsageError(QStringLiteral("--memory erwartet 4k, 8k, 16k oder 32k, nicht \"%1\".").arg(name));
}

}  // namespace

LoadedCapture loadCaptureForCommand(const QString& path, const CliArguments& arguments)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CommandFailure(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(path));
    const qsizetype lines = file.readAll().count('\n');
    const qsizetype sampleLines = std::max<qsizetype>(0, lines - capture_file::headerLines);

    const Protocol::MemoryRow& row = arguments.has(QStringLiteral("--memory"))
                                         ? rowNamed(arguments.text(QStringLiteral("--memory")))
                                         : rowForSampleLines(sampleLines);
    const int clock = arguments.number(QStringLiteral("--clock"), 50, 80, 80);
    if (clock != 50 && clock != 80)
        throw UsageError(QStringLiteral("--clock erwartet 50 oder 80, nicht %1.").arg(clock));

    LoadedCapture loaded;
    CaptureState& st = loaded.state;
    applyModuleMemory(st, {row.sampleCount, row.bufferSize, row.transferLength,
                           QString::number(row.sampleCount) + QStringLiteral(" Sample"), row.twoHalves});
    const QList<SampleTimeEntry> sampleTimes = clock == 50 ? Set_Timing_50(st) : Set_Timing_80(st);
    ProfileListSizes sizes;
    sizes.sampleTimes = static_cast<int>(sampleTimes.size());
    loaded.profile = loadCaptureFile(path, sizes, ProfileData::atStartup(), st).data;
    st.Flag_Anzeige = true;
    st.Flag_Daten = true;
    return loaded;
}
