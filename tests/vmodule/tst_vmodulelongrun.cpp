// The virtual module over a real pseudo-terminal for what the program's long
// unattended runs meet: thousands of unpaced captures with flat memory, a log
// that keeps within its limit, and a module that vanishes at a capture and
// comes back on a new terminal under the same link.
#include "ModuleOnLine.h"
#include "ModuleTestValues.h"
#include "WaitLimit.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {

/// The resident memory of process `pid` in kB (VmRSS of /proc/PID/status), or -1.
qint64 residentKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

/// For the modules started while it lives: a module built with the address
/// sanitizer keeps freed memory in quarantine on purpose, which would count as
/// growth; without the quarantine, what its memory grows by is what it keeps.
/// (Other builds ignore the variable.)
class NoQuarantineForModules {
public:
    NoQuarantineForModules()
        : m_before(qgetenv("ASAN_OPTIONS"))
    {
        const QByteArray none = "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
        qputenv("ASAN_OPTIONS", m_before.isEmpty() ? none : m_before + ':' + none);
    }
    ~NoQuarantineForModules()
    {
        if (m_before.isEmpty())
            qunsetenv("ASAN_OPTIONS");
        else
            qputenv("ASAN_OPTIONS", m_before);
    }
    NoQuarantineForModules(const NoQuarantineForModules&) = delete;
    NoQuarantineForModules& operator=(const NoQuarantineForModules&) = delete;

private:
    QByteArray m_before;
};

/// Asks for one capture with `request` and reads all of it (both halves of
/// a 32k capture); the bytes that came.
QByteArray capture(RawTerminal& line, const QByteArray& request, const vmodule::MemoryVariant& memory)
{
    line.write(request);
    QByteArray transfers = line.read(memory.transferBytes);
    if (memory.transfers == 2 && transfers.size() == memory.transferBytes) {
        line.write("*");
        transfers += line.read(memory.transferBytes);
    }
    return transfers;
}

/// The samples the module sends for capture `k` of `request`, with their header.
QByteArray expectedCapture(const vmodule::ModuleOptions& options, uint64_t k, const QByteArray& request)
{
    vmodule::CommandFrame frame{};
    std::copy(request.begin(), request.end(), frame.begin());
    const std::vector<uint8_t> samples = vmodule::makeCapture(options, k, frame)->samples;
    return QByteArray(vmodule::TransferHeaderBytes, '\0')
           + QByteArray(reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size()));
}

}  // namespace

class TestVmoduleLongRun : public QObject {
    Q_OBJECT

private slots:
    void aLongUnpacedRunKeepsItsMemoryFlat_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("captures");
        QTest::newRow("4k, 10000 captures") << QStringList{"--memory", "4k"} << 10000;
        QTest::newRow("4k with every variation, 2000 captures")
            << QStringList{"--memory", "4k", "--glitch-every", "2", "--stuck-every", "3", "--spi-change-every", "5"}
            << 2000;
        QTest::newRow("32k in two halves, 300 captures")
            << QStringList{"--memory", "32k", "--glitch-every", "7"} << 300;
    }

    void aLongUnpacedRunKeepsItsMemoryFlat()
    {
        // What a capture allocates is freed with it: after the first captures
        // have settled the heap, no capture may leave anything behind. The
        // bound is far below what keeping a capture's bytes (or its log
        // lines) would add up to over the run.
        constexpr qint64 growthBoundKb = 256;
        constexpr int settlingCaptures = 50;
        QFETCH(QStringList, arguments);
        QFETCH(int, captures);
        const QStringList moduleArguments = arguments + QStringList{"--unpaced"};
        const vmodule::ModuleOptions options = moduleOptions(moduleArguments);
        ModuleOnLine m;
        {
            const NoQuarantineForModules noQuarantine;
            QVERIFY2(m.start(moduleArguments), qPrintable(m.module.errorText()));
        }
        const QByteArray request = frame(11, 0xFF, 0xDF, 2, 4);  // channel 5 high, 50 %

        qint64 settled = -1;
        for (int k = 1; k <= captures; ++k) {
            const QByteArray transfers = capture(*m.line, request, *options.memory);
            QCOMPARE(transfers.size(), options.memory->transferBytes * options.memory->transfers);
            if (k % 97 == 1)  // now and then the bytes themselves, across the variations' periods
                QCOMPARE(transfers.first(vmodule::TransferHeaderBytes + options.memory->samples),
                         expectedCapture(options, uint64_t(k), request));
            if (k == settlingCaptures)
                settled = residentKilobytes(m.module.processId());
        }
        const qint64 after = residentKilobytes(m.module.processId());
        QVERIFY(settled > 0);
        QVERIFY2(after - settled <= growthBoundKb,
                 qPrintable(QStringLiteral("%1 kB, then %2 kB").arg(settled).arg(after)));
        // Every frame reached the log.
        QTRY_COMPARE_WITH_TIMEOUT(m.module.receivedBytes().size(),
                                  captures * (request.size() + options.memory->transfers - 1), WaitLimitMs);
    }

    void theLogKeepsWithinItsLimit()
    {
        constexpr int limit = 2048;
        constexpr int captures = 400;
        ModuleOnLine m;
        QVERIFY2(m.start({"--memory", "4k", "--unpaced", "--log-limit", QString::number(limit)}),
                 qPrintable(m.module.errorText()));
        QByteArray sent;
        for (int k = 0; k < captures; ++k) {
            // Frames that differ, so that a byte lost or doubled shows.
            const QByteArray request = frame(11, 0xFF, 0xFF, uint8_t(k % 16), uint8_t(1 + k % 8));
            QCOMPARE(capture(*m.line, request, *vmodule::findMemoryVariant("4k")).size(), 4096);
            sent += request;
        }
        // The two logs hold the newest bytes received, in order.
        QTRY_VERIFY_WITH_TIMEOUT(m.module.receivedBytes().endsWith(sent.right(7)), WaitLimitMs);
        const QByteArray kept = m.module.receivedBytes();
        QVERIFY(kept.size() > limit / 20);
        QVERIFY(sent.endsWith(kept));
        QVERIFY(QFileInfo(m.module.logPath()).size() <= limit);
        QVERIFY(QFileInfo(m.module.logPath() + ".1").size() <= limit);
        QVERIFY(QFileInfo(m.module.logPath() + ".1").size() > limit / 2);
    }

    void theModuleVanishesAtACaptureAndComesBack_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("vanishingCapture");
        QTest::addColumn<bool>("lookWhileAway");  ///< the pause is long enough to look at the link meanwhile
        QTest::newRow("4k, the 3rd capture, back after 300 ms")
            << QStringList{"--memory", "4k", "--vanish-at", "3:300", "--glitch-every", "2"} << 3 << false;
        QTest::newRow("32k in two halves, the 1st capture, back at once")
            << QStringList{"--memory", "32k", "--vanish-at", "1:0", "--glitch-every", "2"} << 1 << false;
        QTest::newRow("8k, the 2nd capture, back after 3 s")
            << QStringList{"--memory", "8k", "--vanish-at", "2:3000", "--glitch-every", "3:1:-5:9"} << 2 << true;
    }

    void theModuleVanishesAtACaptureAndComesBack()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, vanishingCapture);
        QFETCH(bool, lookWhileAway);
        const vmodule::ModuleOptions options = moduleOptions(arguments);
        const vmodule::MemoryVariant& memory = *options.memory;
        ModuleOnLine m;
        QVERIFY2(m.start(arguments), qPrintable(m.module.errorText()));
        const QString link = m.module.linkPath();
        const QByteArray request = frame(11, 0xFF, 0xDF, 4, 6);  // channel 5 high, 25 %
        const int whole = memory.transferBytes * memory.transfers;
        for (int k = 1; k < vanishingCapture; ++k)
            QCOMPARE(capture(*m.line, request, memory).size(), whole);

        // Half of the capture's first transfer, then the line is dead.
        QCOMPARE(capture(*m.line, request, memory).size(), memory.transferBytes / 2);
        QVERIFY(m.line->hungUp());
        if (lookWhileAway) {
            // As a user's link to a pulled adapter: still there, leading nowhere.
            QVERIFY(QFileInfo(link).isSymLink());
            QVERIFY(!QFileInfo::exists(link));
        }

        const QString secondTerminal = m.module.waitUntilReadyAgain();
        QVERIFY2(!secondTerminal.isEmpty(), qPrintable(m.module.errorText()));
        QCOMPARE(QFileInfo(link).symLinkTarget(), secondTerminal);
        RawTerminal line(link);
        QVERIFY(line.isOpen());
        QVERIFY(line.write(reset + frame(0)));
        QVERIFY(line.read(54).startsWith("Quennix "));
        // The captures go on counting: the next is number N + 1.
        const QByteArray next = capture(line, request, memory);
        QCOMPARE(next.size(), whole);
        QCOMPARE(next.first(vmodule::TransferHeaderBytes + memory.samples),
                 expectedCapture(options, uint64_t(vanishingCapture + 1), request));

        QVERIFY(m.module.stop());
        QVERIFY(!QFileInfo(link).isSymLink());
    }
};

QTEST_GUILESS_MAIN(TestVmoduleLongRun)
#include "tst_vmodulelongrun.moc"
