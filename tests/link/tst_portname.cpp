// Which device "Com n" opens on Linux.
#include "link/PortName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each row runs with a temporary folder as the current directory, because portDevice looks for the
// COM3 link there.
class TestPortName : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void device_data();
    void device();

private:
    // Shared by the rows, so cleanup has to empty it: QFile::link does not overwrite, and a COM3
    // left behind would fail the next row.
    QTemporaryDir folder;
    QString previousDirectory;
};

void TestPortName::init()
{
    QVERIFY(folder.isValid());
    previousDirectory = QDir::currentPath();
    QDir::setCurrent(folder.path());
}

void TestPortName::cleanup()
{
    QDir::setCurrent(previousDirectory);
    // QDir::System is needed to list links to devices and links whose target is missing, which are
    // just the two kinds made here.
    for (const QString& name : QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        QFile::remove(folder.filePath(name));
}

void TestPortName::device_data()
{
    QTest::addColumn<QString>("linkTarget");  // empty: no COM3 in the folder
    QTest::addColumn<bool>("usesTheLink");

    QTest::newRow("no link: the board's port") << QString() << false;
    QTest::newRow("a link to a device") << QStringLiteral("/dev/null") << true;
    // The relative target does not exist in the folder, so the link must count even where an
    // existence check that follows it says no.
    QTest::newRow("a link to an unplugged adapter") << QStringLiteral("ttyUSB7") << true;
}

void TestPortName::device()
{
    QFETCH(QString, linkTarget);
    QFETCH(bool, usesTheLink);

    if (!linkTarget.isEmpty())
        QVERIFY(QFile::link(linkTarget, QStringLiteral("COM3")));
    QCOMPARE(portDevice(3), usesTheLink ? folder.filePath(QStringLiteral("COM3")) : QStringLiteral("/dev/ttyS2"));
}

QTEST_GUILESS_MAIN(TestPortName)
#include "tst_portname.moc"
