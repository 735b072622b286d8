/*
 * Checks the module's reply in two stages: parseIdentification reads the parts out of the text,
 * and handleIdentificationReply carries them into CaptureState and AwaitedReply. The parts are
 * found separately, so a reply may lack one and still give the others; a missing one comes back as
 * empty text, ModuleClock::Unknown or no memory. The second stage starts from states filled with
 * old values, which shows what a reply resets, what it leaves and in which order its messages
 * come. A text not recognised as the module's only replaces the sample buffer.
 */
#include "acquisition/TimeBase.h"
#include "core/CaptureState.h"
#include "link/AwaitedReply.h"
#include "link/Identification.h"

#include <QTest>

Q_DECLARE_METATYPE(ModuleClock)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

/// The module's reply to the identify frame: 54 characters, the clock "80" or
/// "50" and the memory text padded to five characters.
QByteArray moduleReply(const char* clock, const char* memory)
{
    // Counted from 0, the clock stands at 8, the hardware version at 24 to 26, the memory text at
    // 27 to 31 and the firmware version at 40 to 42. `memory` must have five characters, or
    // everything after it moves; the rows that cut the reply short rely on these places.
    return QByteArray("Quennix ") + clock + "MHz Hardware V1.2" + memory + " Firm. V2.0         \r\n";
}

}  // namespace

class TestIdentification : public QObject {
    Q_OBJECT

private slots:
    void moduleReplyHas54Characters();
    void parse_data();
    void parse();
    void apply_data();
    void apply();
    void replyFromElsewhereChangesNothingButTheBuffer();
};

void TestIdentification::moduleReplyHas54Characters()
{
    // Written out in full, so that a slip in moduleReply fails here and not as a puzzling row of
    // the other tests.
    QCOMPARE(moduleReply("80", "  4kB"), QByteArray("Quennix 80MHz Hardware V1.2  4kB Firm. V2.0         \r\n"));
    QCOMPARE(moduleReply("80", "  4kB").size(), 54);
}

void TestIdentification::parse_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("fromModule");
    QTest::addColumn<QString>("hwVersion");
    QTest::addColumn<QString>("swVersion");
    QTest::addColumn<ModuleClock>("clock");
    QTest::addColumn<std::optional<int>>("samples");

    QTest::newRow("80 MHz, 4k") << moduleReply("80", "  4kB") << true << "1.2"
                                << "2.0" << ModuleClock::MHz80 << std::optional<int>(4000);
    QTest::newRow("50 MHz, 8k") << moduleReply("50", " 8kB ") << true << "1.2"
                                << "2.0" << ModuleClock::MHz50 << std::optional<int>(8000);
    QTest::newRow("80 MHz, 16k") << moduleReply("80", " 16kB") << true << "1.2"
                                 << "2.0" << ModuleClock::MHz80 << std::optional<int>(16000);
    QTest::newRow("50 MHz, 32k") << moduleReply("50", " 32kB") << true << "1.2"
                                 << "2.0" << ModuleClock::MHz50 << std::optional<int>(32000);
    // 30 characters end at "  4", inside the memory text, so no size is recognised while the clock
    // and hardware version are already complete.
    QTest::newRow("the first 30 characters (debug) hold no firmware version and no memory")
        << moduleReply("80", "  4kB").left(30) << true << "1.2"
        << "" << ModuleClock::MHz80 << std::optional<int>();
    // The cut falls after character 25, so of "1.2" at 24 to 26 only "1." is left; a partial
    // version is passed on, not dropped.
    QTest::newRow("a reply of 26 characters gives a shorter hardware version")
        << moduleReply("80", "  4kB").left(26) << true << "1."
        << "" << ModuleClock::MHz80 << std::optional<int>();
    // The text is searched for anywhere: " 8kB" is found from the second blank on.
    QTest::newRow("\"  8kB\" matches \" 8kB\"") << moduleReply("80", "  8kB") << true << "1.2"
                                                << "2.0" << ModuleClock::MHz80 << std::optional<int>(8000);
    // The 4k text has two blanks before the 4, and this reply has only one.
    QTest::newRow("\" 4kB\" with a single blank matches no row") << moduleReply("80", " 4kB ") << true << "1.2"
                                                                 << "2.0" << ModuleClock::MHz80 << std::optional<int>();
    // The order of the search decides, not the place in the reply: 32kB stands first here. The
    // reply is also too short to hold either version.
    QTest::newRow("a 4k text found before a 32k text wins") << QByteArray("Quennix  32kB  4kB") << true << ""
                                                            << "" << ModuleClock::Unknown << std::optional<int>(4000);
    // The small h is the only change to the clock text, so the comparison minds upper and lower
    // case.
    QTest::newRow("a clock in other words is unknown")
        << QByteArray("Quennix 80MHz hardware V1.2  4kB") << true << "1.2"
        << "" << ModuleClock::Unknown << std::optional<int>(4000);
    // Both clock texts are present, the 50 MHz one earlier; 80 MHz still wins.
    QTest::newRow("the 80 MHz text is looked for first")
        << moduleReply("50", "  4kB") + " 80MHz Hardware" << true << "1.2"
        << "2.0" << ModuleClock::MHz80 << std::optional<int>(4000);
    // fromModule is false, yet the version and memory are still read: the parser does not stop at
    // a foreign text, so its caller has to look at fromModule. The underscore costs the clock as
    // well.
    QTest::newRow("\"Quennix\" needs its blank") << QByteArray("Quennix_80MHz Hardware V1.2  4kB") << false << "1.2"
                                                 << "" << ModuleClock::Unknown << std::optional<int>(4000);
}

void TestIdentification::parse()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, fromModule);
    QFETCH(QString, hwVersion);
    QFETCH(QString, swVersion);
    QFETCH(ModuleClock, clock);
    QFETCH(std::optional<int>, samples);

    const Identification identification = parseIdentification(reply);
    QCOMPARE(identification.fromModule, fromModule);
    QCOMPARE(identification.HW_Version, hwVersion);
    QCOMPARE(identification.SW_Version, swVersion);
    QCOMPARE(identification.clock, clock);
    // Compared first because a mismatch leaves the slot; the memory is then read only when both
    // sides have one.
    QCOMPARE(identification.memory.has_value(), samples.has_value());
    if (samples)
        QCOMPARE(int(identification.memory->Sample_Anzahl), *samples);
}

void TestIdentification::apply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("sampleAnzahl");
    QTest::addColumn<int>("pufferGroesse");
    QTest::addColumn<int>("transferLaenge");
    QTest::addColumn<QString>("speicherText");
    QTest::addColumn<bool>("flag32k");
    // Number of entries in the time table of the clock named, or -1 where the reply names no known
    // clock.
    QTest::addColumn<int>("sampleTimes");
    QTest::addColumn<QStringList>("messages");

    const auto reply = [](const char* clock, const char* memory) { return moduleReply(clock, memory); };
    // The reply itself is shown as a message, so each row expects its text among the messages.
    QTest::newRow("4k module") << reply("80", "  4kB") << 4000 << 4200 << 4096 << "4000 Sample" << false << 16
                               << QStringList{QString::fromLatin1(reply("80", "  4kB"))};
    QTest::newRow("8k module") << reply("50", " 8kB ") << 8000 << 8400 << 8192 << "8000 Sample" << false << 15
                               << QStringList{QString::fromLatin1(reply("50", " 8kB "))};
    QTest::newRow("16k module") << reply("80", " 16kB") << 16000 << 16600 << 16384 << "16000 Sample" << false << 16
                                << QStringList{QString::fromLatin1(reply("80", " 16kB"))};
    // The buffer and transfer sizes are those of the 16k row; only Sample_Anzahl, the text and
    // Flag_32k tell the two modules apart.
    QTest::newRow("32k module: one half sized as for 16k")
        << reply("80", " 32kB") << 32000 << 16600 << 16384 << "32000 Sample" << true << 16
        << QStringList{QString::fromLatin1(reply("80", " 32kB"))};
    // An unknown memory gets the sizes of the 8k row, but the text is not set to match: "previous"
    // stays.
    QTest::newRow("no memory text: 8000 samples, text unchanged, message after the reply")
        << reply("50", " 4kB ") << 8000 << 8400 << 8192 << "previous" << false << 15
        << QStringList{QString::fromLatin1(reply("50", " 4kB ")), "Speichergröße nicht unterstützt!"};
    // The two complaints stand on different sides of the reply: clock before, memory after.
    // QCOMPARE on the lists checks that order too.
    QTest::newRow("no clock text: message before the reply, list unchanged")
        << reply("60", " 16kB") << 16000 << 16600 << 16384 << "16000 Sample" << false << -1
        << QStringList{"Speichertakt nicht unterstützt!", QString::fromLatin1(reply("60", " 16kB"))};
    QTest::newRow("debug reply of 30 characters")
        << reply("80", "  4kB").left(30) << 8000 << 8400 << 8192 << "previous" << false << 16
        << QStringList{QString::fromLatin1(reply("80", "  4kB").left(30)), "Speichergröße nicht unterstützt!"};
}

void TestIdentification::apply()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, sampleAnzahl);
    QFETCH(int, pufferGroesse);
    QFETCH(int, transferLaenge);
    QFETCH(QString, speicherText);
    QFETCH(bool, flag32k);
    QFETCH(int, sampleTimes);
    QFETCH(QStringList, messages);

    // A state left by a 32k module whose second half was awaited.
    CaptureState state;
    state.capture.Speicher_Text = QStringLiteral("previous");
    state.Flag_32k = true;
    AwaitedReply awaited;
    awaited.Flag_32k_Teil2 = true;
    // Differs from the 20 expected below, so the offset must really be set.
    state.capture.Daten_Offset = 123;
    // A marker for the second buffer: a 32k reply replaces it with zeros, any other row must leave
    // the five 0xEE as they are.
    state.Sample_Daten2.assign(5, 0xEE);

    const IdentificationOutcome outcome = handleIdentificationReply(state, awaited, reply);

    QVERIFY(outcome.fromModule);
    QCOMPARE(outcome.messages, messages);
    // The clock named chooses the sample times offered; an unknown one keeps the list.
    QCOMPARE(outcome.clock != ModuleClock::Unknown, sampleTimes >= 0);
    if (outcome.clock != ModuleClock::Unknown)
        QCOMPARE(int(timeTable(outcome.clock).entries.size()), sampleTimes);
    QCOMPARE(int(state.capture.Sample_Anzahl), sampleAnzahl);
    QCOMPARE(int(state.capture.Puffer_Groesse), pufferGroesse);
    QCOMPARE(int(state.Transfer_Laenge), transferLaenge);
    QCOMPARE(state.capture.Speicher_Text, speicherText);
    QCOMPARE(state.Flag_32k, flag32k);
    // The second half awaited before is given up, even when the new module is a 32k one, so the
    // next transfer starts a capture.
    QVERIFY(!awaited.Flag_32k_Teil2);
    QCOMPARE(int(state.capture.Daten_Offset), 20);
    // The buffer has one element more than Puffer_Groesse: 4201 zeros for 4200, 16601 for 16600.
    const std::vector<uint8_t> cleared(static_cast<size_t>(pufferGroesse) + 1, 0);
    QCOMPARE(state.capture.Sample_Daten, cleared);
    QCOMPARE(state.Sample_Daten2, flag32k ? cleared : std::vector<uint8_t>(5, 0xEE));
}

// The reply is refused as a whole, although a version, a clock and a memory size could be read
// from it; the state and the awaited half survive.
void TestIdentification::replyFromElsewhereChangesNothingButTheBuffer()
{
    CaptureState state;
    state.capture.HW_Version = QStringLiteral("0.9");
    state.capture.Sample_Anzahl = 16000;
    state.capture.Daten_Offset = 77;
    AwaitedReply awaited;
    awaited.Flag_32k_Teil2 = true;
    // Only the small q separates this text from one of the module.
    const QByteArray garbage("quennix 80MHz Hardware V1.2  4kB Firm. V2.0");

    const IdentificationOutcome outcome = handleIdentificationReply(state, awaited, garbage);

    QVERIFY(!outcome.fromModule);
    QVERIFY(outcome.messages.isEmpty());
    QCOMPARE(outcome.clock, ModuleClock::Unknown);
    QCOMPARE(state.capture.HW_Version, QStringLiteral("0.9"));
    QCOMPARE(int(state.capture.Sample_Anzahl), 16000);
    QCOMPARE(int(state.capture.Daten_Offset), 77);
    QVERIFY(awaited.Flag_32k_Teil2);
    // The buffer holds the refused bytes themselves, in their own length, not zeros.
    QCOMPARE(state.capture.Sample_Daten, std::vector<uint8_t>(garbage.begin(), garbage.end()));
    QCOMPARE(state.Takt_Zeit[0], 0.0);
}

QTEST_GUILESS_MAIN(TestIdentification)
#include "tst_identification.moc"
