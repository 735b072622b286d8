/*
 * Runs the virtual module as a process of its own and checks, byte by byte, what comes back over
 * its pseudo-terminal. Each test starts the module with the command line options it needs, then
 * writes command frames to the line and compares the reply with an expected text, count or rule;
 * nothing may be written before the start has succeeded. Other tests look at the process around
 * the line: its log of received bytes, its exit code, its help text and the link it leaves or
 * removes. No test shares a module with another, so they can run in any order.
 */
#include "ModuleOnLine.h"
#include "WaitLimit.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Masked bits are forced to 1 before the comparison, so a pattern must hold a 1 wherever its mask
// does. Pattern 0xFE with mask 0xFE asks for channel 0 low: sample 0x34 becomes 0xFE and meets it,
// 0x35 becomes 0xFF and does not.
bool meets(uint8_t sample, uint8_t pattern, uint8_t mask)
{
    return uint8_t(sample | mask) == pattern;
}

}  // namespace

/// The virtual module as the program meets it: on a pseudo-terminal, through
/// the link it makes.
class TestVmoduleTerminal : public QObject {
    Q_OBJECT

private slots:
    // The blanks are part of what is tested. The memory size fills four characters, with the blank
    // before "4kB" but after "8kB", so that every reply has the same length.
    void identifyReplyNamesClockMemoryAndVersions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("80 MHz, 4k (the defaults but memory)")
            << QStringList{"--memory", "4k"} << QByteArray("Quennix 80MHz Hardware V1.2  4kB Firm. V2.0         \r\n");
        QTest::newRow("80 MHz, 8k") << QStringList{"--clock", "80", "--memory", "8k"}
                                    << QByteArray("Quennix 80MHz Hardware V1.2 8kB  Firm. V2.0         \r\n");
        QTest::newRow("80 MHz, 16k") << QStringList{"--memory", "16k"}
                                     << QByteArray("Quennix 80MHz Hardware V1.2 16kB Firm. V2.0         \r\n");
        QTest::newRow("80 MHz, 32k, other versions")
            << QStringList{"--memory", "32k", "--hw", "3.1", "--sw", "4.7"}
            << QByteArray("Quennix 80MHz Hardware V3.1 32kB Firm. V4.7         \r\n");
        QTest::newRow("50 MHz, 4k") << QStringList{"--clock", "50", "--memory", "4k"}
                                    << QByteArray("Quennix 50MHz Hardware V1.2  4kB Firm. V2.0         \r\n");
        // No memory option here: this row also checks that 8k is the default.
        QTest::newRow("50 MHz, 8k") << QStringList{"--clock", "50"}
                                    << QByteArray("Quennix 50MHz Hardware V1.2 8kB  Firm. V2.0         \r\n");
        QTest::newRow("50 MHz, 16k") << QStringList{"--clock", "50", "--memory", "16k"}
                                     << QByteArray("Quennix 50MHz Hardware V1.2 16kB Firm. V2.0         \r\n");
        QTest::newRow("50 MHz, 32k") << QStringList{"--clock", "50", "--memory", "32k"}
                                     << QByteArray("Quennix 50MHz Hardware V1.2 32kB Firm. V2.0         \r\n");
    }

    void identifyReplyNamesClockMemoryAndVersions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, reply);
        // Guards the table itself: a blank lost in a row would show here and not as a fault of the
        // module.
        QCOMPARE(reply.size(), 54);
        ModuleOnLine m;
        QVERIFY2(m.start(arguments), qPrintable(m.module.errorText()));
        QVERIFY(m.line->write(reset + frame(0)));
        QCOMPARE(m.line->read(54), reply);
    }

    // The reply keeps its usual length of 54 bytes, so only its content can tell it from that of a
    // real module.
    void garbageHoldsNoModuleName()
    {
        ModuleOnLine m;
        QVERIFY2(m.start({"--garbage"}), qPrintable(m.module.errorText()));
        QVERIFY(m.line->write(reset + frame(0)));
        const QByteArray reply = m.line->read(54);
        QCOMPARE(reply.size(), 54);
        QVERIFY(!reply.contains("Quennix "));
    }

    // The pretrigger code counts the eighths of the capture that lie after the trigger: code 7
    // leaves one eighth before it, 12,5 %, and code 8 none.
    void captureArrivesWithTheTriggerAtItsMark_data()
    {
        QTest::addColumn<QString>("memory");
        QTest::addColumn<int>("pattern");
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("pretriggerCode");
        QTest::newRow("4k, channel 7 high, 50 %") << "4k" << 0xFF << 0x7F << 4;
        QTest::newRow("4k, all don't care, no pretrigger") << "4k" << 0xFF << 0xFF << 8;
        QTest::newRow("8k, channel 0 low, 12,5 %") << "8k" << 0xFE << 0xFE << 7;
        QTest::newRow("16k, a mask byte 240 inside the frame, 87,5 %") << "16k" << 0xF5 << 0xF0 << 1;
        // 42 is the character "*", which outside a frame stops a capture or asks for the second
        // half. Inside a frame it must count as the pattern.
        QTest::newRow("32k, a pattern byte 42 inside the frame, 25 %") << "32k" << 0x2A << 0x00 << 6;
        QTest::newRow("32k, channel 5 high, 87,5 %") << "32k" << 0xFF << 0xDF << 1;
    }

    void captureArrivesWithTheTriggerAtItsMark()
    {
        QFETCH(QString, memory);
        QFETCH(int, pattern);
        QFETCH(int, mask);
        QFETCH(int, pretriggerCode);
        // The size without its "k" counts thousands of samples but 1024s of transfer bytes: "16k"
        // gives 16000 samples in 16384 bytes. A 32k capture comes as two transfers of 16384 bytes.
        const int samples = memory.chopped(1).toInt() * 1000;
        const bool halves = memory == "32k";
        const int transferBytes = halves ? 16384 : memory.chopped(1).toInt() * 1024;
        // The index of the sample that must meet the trigger. For 8k and code 7 it is (8 - 7) *
        // 8000 / 8 = 1000.
        const int trigger = (8 - pretriggerCode) * samples / 8;

        ModuleOnLine m;
        QVERIFY2(m.start({"--memory", memory}), qPrintable(m.module.errorText()));
        QVERIFY(m.line->write(frame(11, uint8_t(pattern), uint8_t(mask), 3, uint8_t(pretriggerCode))));
        QByteArray joined = m.line->read(transferBytes);
        QCOMPARE(joined.size(), transferBytes);
        if (halves) {
            // The module must hold the second half back until "*" asks for it, so the line has to
            // stay quiet first.
            QVERIFY2(m.line->readUntilQuiet(200).isEmpty(), "the second half came before it was asked for");
            QVERIFY(m.line->write("*"));
            joined += m.line->read(transferBytes);
            QCOMPARE(joined.size(), 2 * transferBytes);
        }
        QVERIFY2(m.line->readUntilQuiet(100).isEmpty(), "more than the transfer came");

        QCOMPARE(joined.first(20), QByteArray(20, '\0'));
        // Sample 0 follows the 20 zero bytes of the header. For 32k the index runs on into the
        // second half, which has no header of its own.
        const auto sample = [&](int index) { return uint8_t(joined[20 + index]); };
        QVERIFY(meets(sample(trigger), uint8_t(pattern), uint8_t(mask)));
        // The trigger belongs on the first sample that meets the condition, so the one before it
        // must not. This cannot be asked when all channels are don't care, as every sample then
        // meets it, nor at index 0, which has no sample before it.
        if (mask != 0xFF && trigger > 0)
            QVERIFY(!meets(sample(trigger - 1), uint8_t(pattern), uint8_t(mask)));
        // What is left of the transfer repeats the last sample: 4096 - 20 - 4000 = 76 bytes for
        // 4k.
        for (qsizetype filler = 20 + samples; filler < joined.size(); ++filler)
            QCOMPARE(uint8_t(joined[filler]), sample(samples - 1));
    }

    // The trigger delay of ten minutes would hold back an ordinary capture, so the arrival of the
    // bytes also shows that the test pattern waits for no trigger.
    void testPatternIsAnUpCounter()
    {
        ModuleOnLine m;
        QVERIFY2(m.start({"--memory", "4k", "--trigger-delay-ms", "600000"}), qPrintable(m.module.errorText()));
        QVERIFY(m.line->write(frame(10, 255, 255, 5, 8)));
        const QByteArray transfer = m.line->read(4096);
        QCOMPARE(transfer.size(), 4096);
        QCOMPARE(transfer.first(20), QByteArray(20, '\0'));
        // The counter starts at 1 and wraps at eight bits: sample 254 is 255, sample 255 is 0, and
        // the last one, 3999, is 4000 modulo 256 = 160.
        for (int i = 0; i < 4000; ++i)
            QCOMPARE(uint8_t(transfer[20 + i]), uint8_t(i + 1));
    }

    void stopAbortsAWaitingCapture_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("captureFrame");
        QTest::newRow("a capture waiting for its trigger delay")
            << QStringList{"--trigger-delay-ms", "600000"} << frame(11, 255, 255);
        // Mask bit 0 turns bit 0 of every sample into 1 while the pattern has 0 there, so the
        // comparison can never succeed.
        QTest::newRow("a condition no sample meets") << QStringList{} << frame(11, 0x00, 0x01);
        QTest::newRow("a module that never answers captures") << QStringList{"--no-reply"} << frame(11, 255, 255);
    }

    void stopAbortsAWaitingCapture()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, captureFrame);
        ModuleOnLine m;
        QVERIFY2(m.start(arguments), qPrintable(m.module.errorText()));
        // A waiting module ignores frames; an idle one answers the identify frame
        // at once. So the reply shows that "*" ended the wait.
        QVERIFY(m.line->write(captureFrame + "*" + frame(0)));
        QVERIFY(m.line->read(54).startsWith("Quennix 80MHz"));
    }

    // A reply is the test's number, the levels expected and the levels read, one bit per input. A
    // failing input reads the opposite level: input 3 turns 0xFF into 0xF7, input 0 turns 0x00
    // into 0x01.
    void inputTestsReportExpectedAndReadLevels_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("test");
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("all inputs open") << QStringList{} << 1 << QByteArray("\x01\xFF\xFF");
        // The length is given because the reply holds zero bytes, at the first of which a plain
        // literal would end.
        QTest::newRow("all inputs GND") << QStringList{} << 2 << QByteArray("\x02\x00\x00", 3);
        QTest::newRow("open, input 3 failing")
            << QStringList{"--fail-input-test", "3"} << 1 << QByteArray("\x01\xFF\xF7");
        QTest::newRow("GND, input 0 failing")
            << QStringList{"--fail-input-test", "0"} << 2 << QByteArray("\x02\x00\x01", 3);
    }

    void inputTestsReportExpectedAndReadLevels()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, test);
        QFETCH(QByteArray, reply);
        ModuleOnLine m;
        QVERIFY2(m.start(arguments), qPrintable(m.module.errorText()));
        QVERIFY(m.line->write(frame(uint8_t(test), 0, 0, 5, 8)));
        QCOMPARE(m.line->read(3), reply);
    }

    void everyReceivedByteIsLogged()
    {
        ModuleOnLine m;
        QVERIFY2(m.start({}), qPrintable(m.module.errorText()));
        // Mixes frames with single bytes that draw no reply, among them 0x00 and 0xFF, which a log
        // kept as text could lose.
        const QByteArray sent = reset + frame(0) + QByteArray("*\x07\xFF\x00", 4) + frame(1, 0, 0, 5, 8);
        QVERIFY(m.line->write(sent));
        // 54 bytes of the identify reply and 3 of the input test: once both are here, the module
        // has taken in the last frame.
        QCOMPARE(m.line->read(54 + 3).size(), 57);
        // The log reaches the test by another way than the replies and may come later, so it is
        // polled.
        QTRY_COMPARE_WITH_TIMEOUT(m.module.receivedBytes(), sent, WaitLimitMs);
    }

    void theModuleVanishesAfterItsBytes()
    {
        ModuleOnLine m;
        QVERIFY2(m.start({"--memory", "4k", "--vanish-after", "1000"}), qPrintable(m.module.errorText()));
        QVERIFY(m.line->write(frame(11, 255, 255)));
        // Asks for the whole transfer and gets only the bytes sent before the module went.
        QCOMPARE(m.line->read(4096).size(), 1000);
        QVERIFY(m.line->hungUp());
        QTRY_VERIFY_WITH_TIMEOUT(!m.module.isRunning(), WaitLimitMs);
        QCOMPARE(m.module.exitCode(), 0);
        // As a user's link to a pulled adapter, the link stays and leads nowhere.
        QVERIFY(QFileInfo(m.module.linkPath()).isSymLink());
        // exists() follows the link and isSymLink() does not, so the two checks together describe
        // a link whose target is gone.
        QVERIFY(!QFileInfo::exists(m.module.linkPath()));
    }

    void helpNamesOnlyOptionsTheModuleKnows()
    {
        const QString program = qEnvironmentVariable("QUENNIX_VMODULE");
        QProcess help;
        help.start(program, {"--help"});
        QVERIFY(help.waitForFinished(WaitLimitMs));
        QCOMPARE(help.exitCode(), 0);
        QVERIFY(help.readAllStandardError().isEmpty());
        const QString text = QString::fromUtf8(help.readAllStandardOutput());
        static const QRegularExpression optionName(QStringLiteral("--[a-z0-9-]+"));
        QSet<QString> names;
        // The set drops repeats, as the help may name an option in several places.
        for (const QRegularExpressionMatch& match : optionName.globalMatch(text))
            names.insert(match.captured());
        // Without this check, a help text in which no name was found would leave the loop below
        // empty and the test passing.
        QVERIFY(names.contains("--glitch-every") && names.contains("--vanish-at") && names.contains("--unpaced"));
        for (const QString& name : names) {
            // A known option takes the first "--help" as its value, or is a
            // switch before it; either way it is not unknown, and the module
            // only shows its help.
            QProcess run;
            run.start(program, {name, "--help", "--help"});
            QVERIFY(run.waitForFinished(WaitLimitMs));
            QVERIFY2(!run.readAllStandardError().contains("unknown option"), qPrintable(name));
        }
    }

    void theLinkReplacesAStaleOneAndGoesAtTheEnd()
    {
        QTemporaryDir folder;
        const QString linkPath = folder.filePath("COM1");
        // The target need not exist; a link left by a module that is gone looks just like this.
        QVERIFY(QFile::link("/nonexistent/ttyUSB9", linkPath));
        VirtualModuleProcess module(folder.path());
        QCOMPARE(module.start(), linkPath);
        QCOMPARE(QFileInfo(linkPath).symLinkTarget(), module.slavePath());
        QVERIFY(module.stop());
        // Asks for the link itself, since exists() would also be false for a link left dangling.
        QVERIFY(!QFileInfo(linkPath).isSymLink());
    }

    void thePortCanBeClosedAndOpenedAgain()
    {
        ModuleOnLine m;
        QVERIFY2(m.start({}), qPrintable(m.module.errorText()));
        // The first round opens the port after this close, the second after the terminal of the
        // first round has gone out of scope.
        m.line->close();
        for (int round = 0; round < 2; ++round) {
            RawTerminal line(m.module.linkPath());
            QVERIFY(line.isOpen());
            QVERIFY(line.write(reset + frame(0)));
            QVERIFY(line.read(54).startsWith("Quennix "));
        }
    }

    void bytesGoAtTheChosenBaudRate()
    {
        // The 54th byte of ten bits at 2400 baud cannot start before 53 byte
        // times, 220 ms; only this lower bound is checked, which a slow machine
        // cannot break.
        ModuleOnLine m;
        QVERIFY2(m.start({"--baud", "2400"}), qPrintable(m.module.errorText()));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(m.line->write(frame(0)));
        QCOMPARE(m.line->read(54).size(), 54);
        // In whole numbers 53 * 10 * 1000 / 2400 is 220, rounded down like elapsed() itself.
        QVERIFY2(clock.elapsed() >= 53 * 10 * 1000 / 2400, qPrintable(QString::number(clock.elapsed())));
    }

    void everyTransferGoesAtTheBaudRate_data()
    {
        QTest::addColumn<QString>("memory");
        QTest::addColumn<QByteArray>("request");  ///< what asks for the measured transfer after the first one
        // Both rows measure a transfer of 16384 bytes that follows an earlier one, so one limit
        // serves both.
        QTest::newRow("the second half of a 32k capture, asked for with *") << "32k" << QByteArray("*");
        QTest::newRow("the next capture of an auto run") << "16k" << frame(11, 255, 255);
    }
    void everyTransferGoesAtTheBaudRate()
    {
        // The last of 16384 bytes of ten bits at 500000 baud cannot start
        // before 16383 byte times, 327.66 ms, after the first, and the first
        // not before the request: the idle time since the previous transfer
        // must not let them go sooner. Timed from the request, as reading the
        // first byte may come late; only this lower bound is checked, which a
        // slow machine cannot break.
        QFETCH(QString, memory);
        QFETCH(QByteArray, request);
        ModuleOnLine m;
        QVERIFY2(m.start({"--baud", "500000", "--memory", memory}), qPrintable(m.module.errorText()));
        // This first transfer is not timed; it only gives the module a previous transfer from
        // which idle time can build up.
        QVERIFY(m.line->write(frame(11, 255, 255)));
        QCOMPARE(m.line->read(16384).size(), 16384);
        QTest::qWait(300);  // the line idles, as between two captures of an auto run
        QElapsedTimer clock;
        clock.start();
        QVERIFY(m.line->write(request));
        QCOMPARE(m.line->read(16384).size(), 16384);
        QVERIFY2(clock.elapsed() >= 327, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
    }
};

// No widgets are used, so the test runs without a display.
QTEST_GUILESS_MAIN(TestVmoduleTerminal)
#include "tst_vmoduleterminal.moc"
