/*
 * Turns one fuzz input into a run of a text importer and holds the result to fixed rules.
 * fuzzTextImport takes its choices from byte 0 and puts the rest into a memory buffer, which goes
 * either to the channel lister or to the importer. An import's result then passes through
 * checkImport together with the options it was made with. On request, checkByPath repeats the
 * reading from a real file and compares it with the first result.
 */
#include "ImportCheck.h"

#include "FuzzCheck.h"
#include "files/CaptureImport.h"
#include "files/ImportedProfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cmath>

ImportOptions fuzzedImportOptions(uint8_t choice)
{
    ImportOptions options;
    options.sampleLimit = fuzzSampleLimit;
    // Zero leaves the list empty, which checkImport counts as the file's first channels, eight at
    // most. A choice of 6 gives the list 7, 3, 0 and, by bit 2, a window of five samples from 3.
    switch (choice & 3) {
    case 1:
        options.channels = {1, 0};
        break;
    case 2:
        options.channels = {7, 3, 0};
        break;
    case 3:
        options.channels = {9};
        break;
    default:
        break;
    }
    if ((choice & 4) != 0) {
        options.firstSample = 3;
        options.sampleCount = 5;
    }
    return options;
}

void checkImport(const ImportResult& result, const ImportOptions& options)
{
    fuzzCheck(result.imported.has_value() == result.error.isEmpty(), "an import gives a capture or a message");
    if (!result.imported)
        return;
    const ImportedCapture& imported = *result.imported;
    const Capture& capture = imported.capture;
    fuzzCheck(capture.Sample_Anzahl > 0 && capture.Sample_Anzahl <= options.sampleLimit, "samples within the limit");
    fuzzCheck(options.sampleCount == 0 || capture.Sample_Anzahl <= options.sampleCount, "samples within the window");
    fuzzCheck(capture.Sample_Daten.size() == size_t(capture.Sample_Anzahl), "a byte per sample");
    fuzzCheck(capture.Puffer_Groesse == capture.Sample_Anzahl && capture.Daten_Offset == 0,
              "the buffer is the samples");
    fuzzCheck(capture.Trigger_Pos >= 0 && capture.Trigger_Pos < capture.Sample_Anzahl, "the trigger is a sample");
    fuzzCheck(std::isfinite(capture.Takt_Zeit) && capture.Takt_Zeit >= 0, "a sample period or none");
    // Channels count by their place in the list, not by their number in the file: 7, 3, 0 may fill
    // names 0 to 2 and bits 0 to 2, a mask of 0x07. Without a list, a file of three channels uses
    // 3 and one of twelve uses 8.
    const size_t used = options.channels.empty() ? std::min<size_t>(8, size_t(imported.fileChannels.size()))
                                                 : options.channels.size();
    for (size_t n = 0; n < 8; ++n)
        fuzzCheck(n < used || imported.channelNames[n].isEmpty(), "names for the channels used only");
    uint8_t usedBits = 0;
    for (size_t n = 0; n < used; ++n)
        usedBits = uint8_t(usedBits | 1u << n);
    for (const uint8_t sample : capture.Sample_Daten)
        fuzzCheck((sample & ~usedBits) == 0, "levels on the channels used only");
    const ProfileData profile = importedProfile(imported, ProfileData::atStartup());
    for (size_t n = 0; n < 8; ++n) {
        const QString& name = imported.channelNames[n];
        fuzzCheck(profile.kanalShown[n] == (name.isEmpty() ? 0 : 1), "the channels with names are shown");
        fuzzCheck(name.isEmpty() || profile.Kanalnamen[n] == name, "a shown channel has the file's name");
    }
}

namespace {

/// The same file read through its path: the same channels or capture, or the same message.
void checkByPath(const QByteArray& bytes, const char* extension, const ImportOptions& options, bool channelsOnly,
                 const ImportResult& direct, const ImportChannels& listed)
{
    // The first arg fills %1 with the process id and leaves %2 for the extension, so process 4711
    // with .csv gets fuzz_import-4711.csv. The id keeps parallel processes off each other's file.
    static const QString path
        = QDir("/dev/shm").exists()
              ? QStringLiteral("/dev/shm/fuzz_import-%1%2").arg(QCoreApplication::applicationPid())
              : QDir::temp().filePath(QStringLiteral("fuzz_import-%1%2").arg(QCoreApplication::applicationPid()));
    const QString file = path.arg(QLatin1String(extension));
    {
        // The inner block ends this object's life, which flushes and closes the file before the
        // importer opens the path.
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
            std::abort();
    }
    if (channelsOnly) {
        const ImportChannels byPath = importChannels(file);
        fuzzCheck(byPath.names == listed.names && byPath.error == listed.error, "a path lists what its bytes list");
    } else {
        const ImportResult byPath = importCaptureFile(file, options);
        // The order matters: direct.imported is dereferenced only once both sides are known to
        // agree on having a capture.
        fuzzCheck(byPath.error == direct.error && byPath.imported.has_value() == direct.imported.has_value()
                      && (!byPath.imported || byPath.imported->capture == direct.imported->capture),
                  "a path imports what its bytes import");
    }
}

}  // namespace

void fuzzTextImport(const uint8_t* data, size_t size, ImportResult (*import)(QIODevice&, const ImportOptions&),
                    ImportChannels (*channels)(QIODevice&), const char* extension)
{
    if (size < 1)
        return;
    const ImportOptions options = fuzzedImportOptions(data[0]);
    QBuffer file;
    // Has to come before open, because QBuffer ignores setData while it is open. A one-byte input
    // gives an empty file.
    file.setData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    file.open(QIODevice::ReadOnly);
    const bool channelsOnly = (data[0] & 8) != 0;
    ImportResult imported;
    ImportChannels listed;
    if (channelsOnly) {
        listed = channels(file);
        fuzzCheck(listed.names.isEmpty() || listed.error.isEmpty(), "channels or a message");
    } else {
        imported = import(file, options);
        checkImport(imported, options);
    }
    // data() returns the whole buffer, wherever the reading above stopped.
    if ((data[0] & 16) != 0)
        checkByPath(file.data(), extension, options, channelsOnly, imported, listed);
}
