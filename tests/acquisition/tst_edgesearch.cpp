/*
 * Checks Find_Edge, which looks for the trigger event around an expected place and shifts the
 * capture's offset so that the event lands where the pretrigger puts it, and Bin, the binary text
 * of a byte. Each search row places a few bytes in a buffer of zeros, then compares the returned
 * trigger place and the new Daten_Offset.
 */
#include "acquisition/EdgeSearch.h"
#include "view/Bin.h"

#include <QTest>

namespace {

/// A byte at a buffer index.
struct Placed {
    int index;
    uint8_t value;
};

}  // namespace

// Lets a list of placed bytes be a column of the test table.
Q_DECLARE_METATYPE(QList<Placed>)

/// Aligning a capture on its trigger event, and the binary text of a byte.
class TestEdgeSearch : public QObject {
    Q_OBJECT

private slots:
    void findEdge_data()
    {
        QTest::addColumn<int>("pretrigger");
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("Typ");
        QTest::addColumn<int>("startPos");
        QTest::addColumn<int>("bufferSize");
        QTest::addColumn<QList<Placed>>("bytes");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("result");

        // 4000 samples: the search reads with the provisional offset 10. The
        // trigger asks for channel 0 high (pattern 255, mask 254), or with mask
        // 255 for any change. Buffers are zeros apart from the bytes placed.
        constexpr int Channel0 = 254;
        constexpr int Any = 255;
        // Code 4 puts the trigger at sample 2000, so a match at byte 2060 gives offset 2060 - 2000
        // = 60. The later match at 2070 must not win.
        QTest::newRow("a match after the expected place is shown at the nominal position")
            << 4 << Channel0 << 0 << 2000 << 4096 << QList<Placed>{{2060, 1}, {2070, 1}} << 60 << 2000;
        QTest::newRow("pretrigger 0 % shows the match at the start of the capture")
            << 8 << Channel0 << 0 << 0 << 4096 << QList<Placed>{{15, 1}} << 15 << 0;
        QTest::newRow("with mask 255 the first change is searched")
            << 8 << Any << 0 << 0 << 4096 << QList<Placed>{{48, 0x55}} << 48 << 0;
        // 0x54 has bit 0 clear and would never match channel 0 high, so only a search for a change
        // stops at 48.
        QTest::newRow("Typ 1 searches the first change whatever the mask")
            << 8 << Channel0 << 1 << 0 << 4096 << QList<Placed>{{48, 0x54}} << 48 << 0;
        // The range ends at 2000 + 10 + 400 = 2410, which gives offset 410. The matches at 1809
        // and 2411 lie just outside and must be passed over.
        QTest::newRow("no match aligns on the end of the range")
            << 4 << Channel0 << 0 << 2000 << 4096 << QList<Placed>{{1809, 1}, {2411, 1}} << 410 << 2000;
        // Unlike a failed trigger search, a failed change search leaves the offset at 10 and
        // returns the start position.
        QTest::newRow("no change keeps the expected place")
            << 4 << Any << 0 << 2000 << 4096 << QList<Placed>{} << 10 << 2000;
        // Showing byte 1010 at sample 2000 would need offset -990. The offset stops at 0 instead,
        // and the trigger mark moves to 1010.
        QTest::newRow("a match too early for the nominal position takes the trigger mark")
            << 4 << Channel0 << 0 << 1000 << 4096 << QList<Placed>{{1010, 1}} << 0 << 1010;
        // Byte 15 would match, but it is not looked for: the provisional offset and the start
        // position come back.
        QTest::newRow("any other Typ searches nothing")
            << 8 << Channel0 << 2 << 0 << 4096 << QList<Placed>{{15, 1}} << 10 << 0;
        // The buffer ends at 2099, inside the range, and its last byte still counts: 2099 - 2000 =
        // 99.
        QTest::newRow("a match in the last received byte is found")
            << 4 << Channel0 << 0 << 2000 << 2100 << QList<Placed>{{2099, 1}} << 99 << 2000;
        // The range runs on to 2410 although the bytes end at 2099, so the result equals that of a
        // full buffer without a match.
        QTest::newRow("missing bytes past the buffer never match")
            << 4 << Channel0 << 0 << 2000 << 2100 << QList<Placed>{} << 410 << 2000;
        QTest::newRow("a change into the last received byte is found")
            << 4 << Any << 0 << 2000 << 2100 << QList<Placed>{{2099, 1}} << 99 << 2000;
        // The end of the buffer must not count as a change from 0 to something else.
        QTest::newRow("a change search reaching the buffer's end finds no change")
            << 4 << Any << 0 << 2000 << 2100 << QList<Placed>{} << 10 << 2000;
        QTest::newRow("an empty buffer with a trigger aligns on the end of the range")
            << 4 << Channel0 << 0 << 2000 << 0 << QList<Placed>{} << 410 << 2000;
        QTest::newRow("an empty buffer with mask 255 keeps the expected place")
            << 4 << Any << 0 << 2000 << 0 << QList<Placed>{} << 10 << 2000;
    }
    void findEdge()
    {
        QFETCH(int, pretrigger);
        QFETCH(int, mask);
        QFETCH(int, Typ);
        QFETCH(int, startPos);
        QFETCH(int, bufferSize);
        QFETCH(QList<Placed>, bytes);
        QFETCH(int, offset);
        QFETCH(int, result);
        Capture capture;
        capture.Sample_Anzahl = 4000;
        // No row expects 20, so an offset left over from before the search would show.
        capture.Daten_Offset = 20;
        capture.triggerPattern = 255;
        capture.triggerMask = uint8_t(mask);
        capture.pretriggerCode = uint8_t(pretrigger);
        capture.Sample_Daten.assign(size_t(bufferSize), 0);
        // The index is not checked, so a row may place bytes only below its bufferSize.
        for (const Placed& placed : bytes)
            capture.Sample_Daten[size_t(placed.index)] = placed.value;

        const int16_t trigger = Find_Edge(capture, int16_t(startPos), 200, uint8_t(Typ));

        QCOMPARE(trigger, result);
        QCOMPARE(capture.Daten_Offset, offset);
        // Expected in every row, also for an empty buffer and when nothing is searched.
        QVERIFY(capture.Flag_Daten);
    }

    void bin_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("5") << 5 << "00000101";
        QTest::newRow("bit 7 comes first") << 128 << "10000000";
        QTest::newRow("0") << 0 << "00000000";
        QTest::newRow("255") << 255 << "11111111";
        // 0x1A5 is 1 1010 0101; the leading ninth bit is dropped.
        QTest::newRow("bits above 7 are ignored") << 0x1A5 << "10100101";
    }
    void bin()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        QCOMPARE(Bin(value), text);
    }
};

QTEST_GUILESS_MAIN(TestEdgeSearch)
#include "tst_edgesearch.moc"
