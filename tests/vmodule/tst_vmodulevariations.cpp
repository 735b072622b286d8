// Captures whose signals vary (--glitch-every, --stuck-every,
// --spi-change-every), from the virtual module as a program over a real
// pseudo-terminal: as bytes on the line, and as the program's session aligns
// them. Either way a varied capture differs from an unvaried one of the same
// frame exactly in the ranges that variedRanges names.
#include "ModuleOnLine.h"
#include "ModuleTestValues.h"
#include "WaitLimit.h"

#include "session/CaptureSession.h"
#include "session/QtSerialComm.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

using vmodule::SampleRange;

namespace {

/// The runs in which the samples `varied(i)` and `reference(i)`, i from 0 to
/// `count` - 1, differ on one channel, as variedRanges orders them.
std::vector<SampleRange> differences(int count, const std::function<uint8_t(int)>& varied,
                                     const std::function<uint8_t(int)>& reference)
{
    std::vector<SampleRange> ranges;
    for (int channel = 0; channel < 8; ++channel) {
        for (int i = 0; i < count; ++i) {
            if (!((varied(i) ^ reference(i)) >> channel & 1))
                continue;
            if (ranges.empty() || ranges.back().channel != channel || ranges.back().end != i)
                ranges.push_back({channel, i, i});
            ++ranges.back().end;
        }
    }
    return ranges;
}

/// The trigger of channels 0 to 7, one letter each (X, H, L), as pattern and mask.
QPair<uint8_t, uint8_t> patternAndMask(const QString& trigger)
{
    uint8_t pattern = 0;
    uint8_t mask = 0;
    for (int channel = 0; channel < 8; ++channel) {
        if (trigger[channel] != u'L')
            pattern |= uint8_t(1u << channel);
        if (trigger[channel] == u'X')
            mask |= uint8_t(1u << channel);
    }
    return {pattern, mask};
}

/// Both tests' rows: the module's options, the trigger, the sample-time and
/// pretrigger codes, the captures taken, and those of them that are varied.
/// Capture 1 is never varied: it is the reference of the others.
void addVariedRows()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<int>("sampleTimeCode");
    QTest::addColumn<int>("pretriggerCode");
    QTest::addColumn<int>("captures");
    QTest::addColumn<QList<int>>("varied");
    QTest::newRow("4k, 50 %, channel 5 high, a glitch every 2nd capture")
        << QStringList{"--memory", "4k", "--glitch-every", "2"} << "XXXXXHXX" << 3 << 4 << 4 << QList<int>{2, 4};
    QTest::newRow("8k, 12,5 %, channel 7 low, four samples of SCK flipped 60 before the trigger every 3rd")
        << QStringList{"--memory", "8k", "--glitch-every", "3:2:-60:4"} << "XXXXXXXL" << 0 << 7 << 6
        << QList<int>{3, 6};
    QTest::newRow("16k, 87,5 %, the serial start bit, MISO stuck every 2nd and an SPI byte every 3rd")
        << QStringList{"--memory", "16k", "--stuck-every", "2", "--spi-change-every", "3:2:0x00"} << "XXXLXXXX" << 9
        << 1 << 6 << QList<int>{2, 3, 4, 6};
    QTest::newRow("32k in two halves, 0 %, all don't care, three clock samples flipped every 2nd")
        << QStringList{"--memory", "32k", "--glitch-every", "2:4:100:3"} << "XXXXXXXX" << 15 << 8 << 3 << QList<int>{2};
    QTest::newRow("8k, 50 %, all don't care, the defaults of a stuck channel and an SPI byte every 2nd")
        << QStringList{"--memory", "8k", "--stuck-every", "2", "--spi-change-every", "2"} << "XXXXXXXX" << 5 << 4 << 3
        << QList<int>{2};
    QTest::newRow("4k, 50 MHz, 25 %, the I2C bus, MISO high, SDA stuck high every 2nd")
        << QStringList{"--memory", "4k", "--clock", "50", "--i2c", "--stuck-every", "2:5:1"} << "HXXXXXXX" << 12 << 6
        << 2 << QList<int>{2};
}

/// One of those rows.
struct VariedRow {
    QStringList arguments;
    QString trigger;
    uint8_t sampleTimeCode;
    uint8_t pretriggerCode;
    int captures;
    QList<int> varied;
};

VariedRow fetchVariedRow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, trigger);
    QFETCH(int, sampleTimeCode);
    QFETCH(int, pretriggerCode);
    QFETCH(int, captures);
    QFETCH(QList<int>, varied);
    return {arguments, trigger, uint8_t(sampleTimeCode), uint8_t(pretriggerCode), captures, varied};
}

/// The capture frame that made `capture`.
vmodule::CommandFrame frameOf(const Capture& capture)
{
    return {Protocol::Capture,
            capture.triggerPattern,
            capture.triggerMask,
            capture.sampleTimeCode,
            capture.pretriggerCode,
            0,
            0};
}

/// The virtual module linked as COM1 in a folder of its own, and the
/// program's session on the real serial port, identified.
struct SessionOnModule {
    explicit SessionOnModule(const QStringList& arguments)
        : previousDirectory(QDir::currentPath())
    {
        QDir::setCurrent(module.folder.path());
        started = module.start(arguments);
        module.line.reset();  // the session opens the port itself
        session.setPort({1, 500000});
    }
    ~SessionOnModule() { QDir::setCurrent(previousDirectory); }

    bool identify()
    {
        QSignalSpy done(&session, &CaptureSession::identificationDone);
        session.reset(CaptureSetup{});
        return done.wait(WaitLimitMs) && done.first().first().toBool();
    }

    /// Takes one capture; false when none came.
    bool capture(const CaptureSetup& setup)
    {
        QSignalSpy ready(&session, &CaptureSession::captureReady);
        session.start(setup);
        return ready.wait(WaitLimitMs) && session.capture().Flag_Daten;
    }

    ModuleOnLine module;
    QString previousDirectory;
    bool started = false;
    CaptureSession session{std::make_unique<QtSerialComm>()};
};

}  // namespace

class TestVmoduleVariations : public QObject {
    Q_OBJECT

private slots:
    void variedCapturesDifferOnTheLineExactlyInTheNamedRanges_data() { addVariedRows(); }

    void variedCapturesDifferOnTheLineExactlyInTheNamedRanges()
    {
        const VariedRow row = fetchVariedRow();
        const vmodule::ModuleOptions options = moduleOptions(row.arguments);
        const vmodule::MemoryVariant& memory = *options.memory;
        ModuleOnLine m;
        QVERIFY2(m.start(row.arguments), qPrintable(m.module.errorText()));
        const auto [pattern, mask] = patternAndMask(row.trigger);
        const QByteArray request = frame(11, pattern, mask, row.sampleTimeCode, row.pretriggerCode);
        const vmodule::CommandFrame sent{11, pattern, mask, row.sampleTimeCode, row.pretriggerCode, 0, 0};

        QByteArray reference;
        for (int k = 1; k <= row.captures; ++k) {
            QVERIFY(m.line->write(request));
            QByteArray transfers = m.line->read(memory.transferBytes);
            if (memory.transfers == 2) {
                QVERIFY(m.line->write("*"));
                transfers += m.line->read(memory.transferBytes);
            }
            QCOMPARE(transfers.size(), memory.transferBytes * memory.transfers);
            if (k == 1)
                reference = transfers;
            const auto samples = [&](const QByteArray& line) {
                return [&line](int i) { return uint8_t(line[vmodule::TransferHeaderBytes + i]); };
            };
            const std::vector<SampleRange> named = vmodule::variedRanges(options, uint64_t(k), sent);
            QCOMPARE(!named.empty(), row.varied.contains(k));
            QCOMPARE(rangesText(differences(memory.samples, samples(transfers), samples(reference))),
                     rangesText(named));
            // The header and the filler after the samples are those of the unvaried capture.
            const int samplesEnd = vmodule::TransferHeaderBytes + memory.samples;
            QCOMPARE(transfers.first(vmodule::TransferHeaderBytes), reference.first(vmodule::TransferHeaderBytes));
            QCOMPARE(transfers.sliced(samplesEnd), reference.sliced(samplesEnd));
        }
    }

    void theProgramSeesExactlyTheNamedRanges_data() { addVariedRows(); }

    void theProgramSeesExactlyTheNamedRanges()
    {
        const VariedRow row = fetchVariedRow();
        const vmodule::ModuleOptions options = moduleOptions(row.arguments);
        SessionOnModule s(row.arguments);
        QVERIFY2(s.started, qPrintable(s.module.module.errorText()));
        QVERIFY(s.identify());

        CaptureSetup setup;
        for (int channel = 0; channel < 8; ++channel)
            setup.triggerIndexes[size_t(channel)] = int(QStringLiteral("XHL").indexOf(row.trigger[channel]));
        setup.sampleTimeCode = row.sampleTimeCode;
        setup.pretriggerCode = row.pretriggerCode;
        const Capture& st = s.session.capture();
        Capture reference;
        for (int k = 1; k <= row.captures; ++k) {
            QVERIFY(s.capture(setup));
            if (k == 1)
                reference = st;
            // The variations leave the program's search for the trigger alone,
            // so both captures are aligned alike and compare sample by sample.
            QCOMPARE(st.Daten_Offset, reference.Daten_Offset);
            QCOMPARE(st.Trigger_Pos, reference.Trigger_Pos);
            const auto view
                = [](const Capture& capture) { return [&capture](int i) { return capture.sampleAt(i).value_or(0); }; };
            const std::vector<SampleRange> named
                = vmodule::variedRanges(options, uint64_t(k), frameOf(st), st.Daten_Offset);
            QCOMPARE(!named.empty(), row.varied.contains(k));
            QCOMPARE(rangesText(differences(st.Sample_Anzahl, view(st), view(reference))), rangesText(named));
        }
    }
};

QTEST_GUILESS_MAIN(TestVmoduleVariations)
#include "tst_vmodulevariations.moc"
