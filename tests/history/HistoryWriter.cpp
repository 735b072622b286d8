// A program that writes a history as the window would, for the tests of
// several programs at one file: it opens (or makes) the history, says
// "open", appends `count` captures (0: until it is killed), printing each
// number once its capture is committed, and then holds the file until its
// standard input closes.
//
//   history_writer PATH COUNT

#include "HistoryCaptures.h"
#include "history/HistoryStore.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: history_writer PATH COUNT\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const long long count = std::stoll(argv[2]);
    HistoryStore store;
    const QString error = QFileInfo::exists(path) ? store.open(path, HistoryStore::Access::Write) : store.create(path);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("open\n");
    std::fflush(stdout);
    for (long long appended = 0; count == 0 || appended < count; ++appended) {
        const qint64 next = store.last().value_or(0) + 1;
        const HistoryAppend result = store.append(numberedCapture(next));
        if (!result.stored() || result.number != next) {
            std::fprintf(stderr, "capture %lld: %s\n", static_cast<long long>(next), qPrintable(result.error));
            return 1;
        }
        std::printf("%lld\n", static_cast<long long>(result.number));
        std::fflush(stdout);
    }
    for (std::string line; std::getline(std::cin, line);) {
    }
    return 0;
}
