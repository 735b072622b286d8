// A history file as `quennix-cli history list` and the history window read
// it: opened read-only, listed, every capture read and compared with itself,
// the list written as CSV and JSON, every capture read again in one pass as a
// search reads them, and a step from each end.
//
// Input: the whole file. It is written to a RAM disk when there is one
// (/dev/shm), so that the file system does not set the pace.
#include "FuzzCheck.h"
#include "history/CaptureDiff.h"
#include "history/HistoryFormat.h"
#include "history/HistoryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

/// Captures longer than the module's are read but not compared: a damaged
/// file may claim 64 M samples, which would cost the run its speed and no
/// more coverage.
constexpr int32_t LongestCompared = 65536;

QString historyPath()
{
    const QString folder = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return QStringLiteral("%1/fuzz_history-%2.sqlite").arg(folder).arg(getpid());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The SQL driver is a plugin, found through the application.
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = historyPath();
    // A log or index left by the input before would be read with this one.
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }

    HistoryStore store;
    if (!store.open(path, HistoryStore::Access::ReadOnly).isEmpty())
        return 0;
    const QList<HistoryEntry> entries = store.entries();
    historyListCsv(entries);
    historyListJson(entries);
    for (const HistoryEntry& entry : entries) {
        const std::optional<Capture> capture = store.read(entry.number);
        if (!capture)
            continue;
        fuzzCheck(capture->Sample_Anzahl == entry.Sample_Anzahl && capture->Trigger_Pos == entry.Trigger_Pos,
                  "a capture has the set-up its entry lists");
        if (capture->Sample_Anzahl <= LongestCompared) {
            const CaptureDiff diff(*capture, *capture);
            fuzzCheck(diff.compared() && diff.rangeCount() == 0, "a capture does not differ from itself");
        }
    }
    // One pass over every capture, as a search over the history reads them,
    // gives what the list and the reads give, up to a record it cannot read.
    // In a file whose pages are damaged, SQLite's scan may still find a row
    // that a look-up by its number misses: only a read that finds it must agree.
    qsizetype passed = 0;
    const bool whole = store.readEach([&](const HistoryEntry& entry, const Capture& capture) {
        fuzzCheck(passed < entries.size() && entry == entries[passed], "one pass lists the entries in their order");
        const std::optional<Capture> read = store.read(entry.number);
        fuzzCheck(!read || *read == capture, "one pass reads what a read gives");
        ++passed;
    });
    fuzzCheck(!whole || passed == entries.size(), "a whole pass hands over every capture");
    // A step from either end goes inwards, when there is somewhere to go.
    const std::optional<CaptureNumber> first = store.first();
    const std::optional<CaptureNumber> last = store.last();
    if (first && last) {
        const std::optional<CaptureNumber> next = store.next(*first);
        const std::optional<CaptureNumber> previous = store.previous(*last);
        fuzzCheck((!next || *next > *first) && (!previous || *previous < *last), "a step goes the way it was asked");
    }
    return 0;
}
