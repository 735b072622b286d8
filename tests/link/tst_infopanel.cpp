/*
 * Compares the lines infoPanelLines makes from a ModuleIdentity with and without a hardware
 * version. An empty HW_Version alone stands for no module: the firmware version and memory text
 * are filled in both rows, so the first row also shows that they are then left out. The panel has
 * 15 lines either way.
 */
#include "core/ModuleIdentity.h"
#include "link/InfoPanel.h"

#include <QTest>

class TestInfoPanel : public QObject {
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
};

void TestInfoPanel::lines_data()
{
    QTest::addColumn<QString>("hwVersion");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("usageNotice");

    // Lines 12, 13 (usage notice) and 15 (maker) are checked for presence only.
    QTest::newRow("no module identified")
        << QString() << QStringList{"", "", "Quennix PC-Version V 1.2", "", "Kein AVR-Quennix-Modul erkannt"} << false;
    QTest::newRow("a module identified") << "1.2"
                                         << QStringList{"",
                                                        "",
                                                        "Quennix PC-Version V 1.2",
                                                        "",
                                                        "",
                                                        "AVR-Quennix-Modul erkannt",
                                                        "Hardware Version: 1.2",
                                                        "Software Version: 2.0",
                                                        "Speicher: 32000 Sample"}
                                         << true;
}

void TestInfoPanel::lines()
{
    QFETCH(QString, hwVersion);
    QFETCH(QStringList, expected);
    QFETCH(bool, usageNotice);

    ModuleIdentity state;
    state.HW_Version = hwVersion;
    state.SW_Version = QStringLiteral("2.0");
    state.Speicher_Text = QStringLiteral("32000 Sample");

    const QStringList lines = infoPanelLines(state);
    // Must hold before the lines are read by index below; a failure leaves the slot here.
    QCOMPARE(lines.size(), 15);
    while (expected.size() < 11)
        expected.append(QString());
    QCOMPARE(lines.mid(0, 11), expected);
    QCOMPARE(!lines[11].isEmpty(), usageNotice);
    QCOMPARE(!lines[12].isEmpty(), usageNotice);
    QVERIFY(lines[13].isEmpty());
    QVERIFY(!lines[14].isEmpty());
}

QTEST_GUILESS_MAIN(TestInfoPanel)
#include "tst_infopanel.moc"
