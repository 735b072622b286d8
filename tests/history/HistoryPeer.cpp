// Another program at a history, for the tests of several programs at one
// file.
//
//   history_peer write PATH COUNT
//     opens (or makes) the history, says "open", appends COUNT captures
//     (0: until it is killed), printing each number once its capture is
//     committed, then holds the file until its standard input closes;
//   history_peer read PATH
//     opens the history read-only, reads every capture it lists and prints
//     "read N" when each is the capture the writer appends under its number.

#include "HistoryCaptures.h"
#include "history/HistoryStore.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

int fail(const QString& error)
{
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
}

int write(const QString& path, long long count)
{
    HistoryStore store;
    const QString error = QFileInfo::exists(path) ? store.open(path, HistoryStore::Access::Write) : store.create(path);
    if (!error.isEmpty())
        return fail(error);
    std::printf("open\n");
    std::fflush(stdout);
    for (long long appended = 0; count == 0 || appended < count; ++appended) {
        const qint64 next = store.last().value_or(0) + 1;
        const HistoryAppend result = store.append(numberedCapture(next));
        if (!result.stored() || result.number != next)
            return fail(QStringLiteral("capture %1: %2").arg(next).arg(result.error));
        std::printf("%lld\n", static_cast<long long>(result.number));
        std::fflush(stdout);
    }
    for (std::string line; std::getline(std::cin, line);) { }
    return 0;
}

int read(const QString& path)
{
    HistoryStore store;
    const QString error = store.open(path, HistoryStore::Access::ReadOnly);
    if (!error.isEmpty())
        return fail(error);
    const QList<HistoryEntry> entries = store.entries();
    for (const HistoryEntry& entry : entries) {
        if (store.read(entry.number) != numberedCapture(entry.number))
            return fail(QStringLiteral("capture %1: %2").arg(entry.number).arg(store.lastError()));
    }
    std::printf("read %lld\n", static_cast<long long>(entries.size()));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.size() == 3 && arguments[0] == QLatin1String("write"))
        return write(arguments[1], arguments[2].toLongLong());
    if (arguments.size() == 2 && arguments[0] == QLatin1String("read"))
        return read(arguments[1]);
    return fail(QStringLiteral("usage: history_peer write PATH COUNT | history_peer read PATH"));
}
