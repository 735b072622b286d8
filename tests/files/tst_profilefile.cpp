/*
 * Saves, loads and damages profile files and compares the results with golden files byte by byte
 * or with profiles item by item. A profile is a block of 27 lines, one item each, and reading
 * stops at the first line that cannot be used. The items before that line come from the file, the
 * others keep the values of the profile handed in as the current one. The damaged files are made
 * from a golden file by changing or cutting one line, and the expected result is put together from
 * the number of items read.
 */
#include "files/ProfileFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"

Q_DECLARE_METATYPE(ProfileData)

namespace {

// Lengths of the sample-time, pretrigger and trigger-condition lists, in this order. An index is
// usable from 0 to length - 1, so here up to 15, 7 and 2.
const ProfileListSizes sizes80MHz{16, 8, 3};

/// A profile unlike the start-up one in (almost) every item, with a comma, a
/// blank, umlauts, a euro sign, double quotes, an empty name and leading blanks.
ProfileData namesProfile(QChar quote)
{
    ProfileData p;
    // Both places of %1 are filled by the one arg call, so the quote stands before and after the
    // B.
    p.Projekt_Name = QStringLiteral("Prüfstand %1B%1").arg(quote);
    p.sampleTimeIndex = 14;
    p.pretriggerIndex = 7;
    p.kanalShown = {1, 0, 1, 1, 0, 1, 1, 1};
    p.Kanalnamen = {QStringLiteral("Takt, SCK"),
                    QStringLiteral("Daten ein"),
                    QStringLiteral("Grün"),
                    QStringLiteral("Chip %1Select%1").arg(quote),
                    QString(),
                    QStringLiteral("€uro"),
                    QStringLiteral("Kanal 6"),
                    QStringLiteral("  Kanal 7")};
    p.triggerIndex = {0, 1, 2, 0, 1, 2, 0, 1};
    return p;
}

/// `current` with the first `items` profile items (in file order) taken from `read`.
ProfileData firstItemsOf(const ProfileData& read, const ProfileData& current, int items)
{
    ProfileData p = current;
    for (int i = 0; i < items; ++i) {
        // Below i = 3 this is no channel number (i = 0 gives -1); the cases 0 to 2 do not use it.
        const int n = (i - 3) / 3;
        switch (i < 3 ? i : 3 + (i - 3) % 3) {
        case 0:
            p.Projekt_Name = read.Projekt_Name;
            break;
        case 1:
            p.sampleTimeIndex = read.sampleTimeIndex;
            break;
        case 2:
            p.pretriggerIndex = read.pretriggerIndex;
            break;
        case 3:
            p.kanalShown[n] = read.kanalShown[n];
            break;
        case 4:
            p.Kanalnamen[n] = read.Kanalnamen[n];
            break;
        default:
            p.triggerIndex[n] = read.triggerIndex[n];
            break;
        }
    }
    return p;
}

/// The golden file `name` with its 1-based line `line` replaced, or cut after
/// `line` - 1 lines when `replacement` is null.
QByteArray withLine(const QString& name, int line, const QByteArray& replacement)
{
    // The golden lines end in CR LF. Splitting at LF leaves the CR on each line, which is why a
    // replacement gets its own CR and the loop below adds only the LF.
    QList<QByteArray> lines = golden(name).split('\n');
    lines.removeLast();  // after the final line end
    // Null and empty differ here: QByteArray() cuts the file, while "" is empty but not null and
    // puts a blank line in.
    if (replacement.isNull())
        lines = lines.mid(0, line - 1);
    else
        lines[line - 1] = replacement + '\r';
    QByteArray bytes;
    for (const QByteArray& l : lines)
        bytes += l + '\n';
    return bytes;
}

}  // namespace

/// The profile block: its exact lines, round trips, and where reading stops.
class TestProfileFile : public QObject {
    Q_OBJECT
private slots:
    void savedProfileIsTheGoldenFile_data();
    void savedProfileIsTheGoldenFile();
    void loadAndSaveAgainGiveTheSameFile_data();
    void loadAndSaveAgainGiveTheSameFile();
    void readingStopsAtTheFirstUnusableItem_data();
    void readingStopsAtTheFirstUnusableItem();
    void aFileThatCannotBeOpenedReadsNothing();

private:
    QTemporaryDir m_dir;
};

void TestProfileFile::savedProfileIsTheGoldenFile_data()
{
    QTest::addColumn<ProfileData>("profile");
    QTest::addColumn<QString>("goldenFile");
    QTest::newRow("the profile right after start-up") << ProfileData::atStartup() << "startup.qnp";
    QTest::newRow("names with comma, blank, umlaut, euro and double quotes")
        << namesProfile(QLatin1Char('"')) << "names.qnp";
}

void TestProfileFile::savedProfileIsTheGoldenFile()
{
    QFETCH(ProfileData, profile);
    QFETCH(QString, goldenFile);

    // The saved file takes the golden file's name but lies in the temporary directory, so the
    // golden file itself is not touched.
    const QString path = m_dir.filePath(goldenFile);
    QVERIFY(saveProfileFile(path, profile));
    QCOMPARE(contentsOf(path), golden(goldenFile));
}

void TestProfileFile::loadAndSaveAgainGiveTheSameFile_data()
{
    QTest::addColumn<QString>("goldenFile");
    QTest::addColumn<ProfileData>("profile");
    QTest::newRow("the profile right after start-up") << "startup.qnp" << ProfileData::atStartup();
    // A double quote and an apostrophe are expected to give the same bytes when saved, so the
    // apostrophes read here must lead to names.qnp again.
    QTest::newRow("names: double quotes come back as apostrophes") << "names.qnp" << namesProfile(QLatin1Char('\''));
}

void TestProfileFile::loadAndSaveAgainGiveTheSameFile()
{
    QFETCH(QString, goldenFile);
    QFETCH(ProfileData, profile);

    // The current profile has x for the quotes and no channel shown. If the project name, the name
    // of channel 3 or the set flags of names.qnp were left unread, these values would remain and
    // the comparison would fail.
    ProfileData current = namesProfile(QLatin1Char('x'));
    current.kanalShown.fill(0);
    const ProfileRead read = loadProfileFile(QFINDTESTDATA(QStringLiteral("data/") + goldenFile), sizes80MHz, current);
    QVERIFY(read.complete());
    QCOMPARE(read.data, profile);

    const QString path = m_dir.filePath(QStringLiteral("again.qnp"));
    QVERIFY(saveProfileFile(path, read.data));
    QCOMPARE(contentsOf(path), golden(goldenFile));
}

void TestProfileFile::readingStopsAtTheFirstUnusableItem_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("sampleTimes");
    QTest::addColumn<int>("itemsRead");

    const QString names = QStringLiteral("names.qnp");
    QTest::newRow("a whole block is read") << golden(names) << 16 << 27;
    QTest::newRow("sample-time index 15 of a 16-entry list is read") << withLine(names, 2, "15") << 16 << 27;
    // The same file as in the row before; only the list is shorter, so index 15 is now one past
    // its end and just the project name counts as read.
    QTest::newRow("sample-time index 15 with a 15-entry list stops at line 2") << withLine(names, 2, "15") << 15 << 1;
    QTest::newRow("an empty sample-time list stops at line 2") << golden(names) << 0 << 1;
    QTest::newRow("a text where the sample-time index belongs stops at line 2")
        << withLine(names, 2, "\"schnell\"") << 16 << 1;
    QTest::newRow("pretrigger index 8 stops at line 3") << withLine(names, 3, "8") << 16 << 2;
    QTest::newRow("a negative list index stops at its line") << withLine(names, 3, "-1") << 16 << 2;
    QTest::newRow("a check-box value of 2 stops at its line") << withLine(names, 10, "2") << 16 << 9;
    // 65537 is 65536 + 1: cut to 16 bits it would become 1, a usable check-box value, so this row
    // fails if the range is not checked.
    QTest::newRow("a number outside 16 bits stops at its line") << withLine(names, 4, "65537") << 16 << 3;
    QTest::newRow("an empty line where a number belongs stops there") << withLine(names, 9, "") << 16 << 8;
    QTest::newRow("trigger condition 3 stops at line 27") << withLine(names, 27, "3") << 16 << 26;
    QTest::newRow("an empty name is a usable item") << withLine(names, 5, "") << 16 << 27;
    QTest::newRow("a file that ends after 20 lines") << withLine(names, 21, QByteArray()) << 16 << 20;
    QTest::newRow("an empty file") << QByteArray() << 16 << 0;
}

void TestProfileFile::readingStopsAtTheFirstUnusableItem()
{
    QFETCH(QByteArray, file);
    QFETCH(int, sampleTimes);
    QFETCH(int, itemsRead);

    const QString path = m_dir.filePath(QStringLiteral("damaged.qnp"));
    writeFile(path, file);
    const ProfileData current = ProfileData::atStartup();
    const ProfileRead read = loadProfileFile(path, ProfileListSizes{sampleTimes, 8, 3}, current);

    // The same file read with the full list sizes supplies the values of the items before the
    // stop. From the stop on, firstItemsOf takes the current profile, so an item changed by the
    // failed read or after it shows up as a difference.
    const ProfileRead whole = loadProfileFile(path, sizes80MHz, current);
    QCOMPARE(read.itemsRead, itemsRead);
    QCOMPARE(read.data, firstItemsOf(whole.data, current, itemsRead));
}

void TestProfileFile::aFileThatCannotBeOpenedReadsNothing()
{
    // Differs from the start-up profile, so a loader that fell back to defaults instead of handing
    // back the current values would be noticed.
    const ProfileData current = namesProfile(QLatin1Char('\''));
    const ProfileRead read = loadProfileFile(m_dir.filePath(QStringLiteral("missing.qnp")), sizes80MHz, current);
    QCOMPARE(read.itemsRead, 0);
    QCOMPARE(read.data, current);
}

QTEST_APPLESS_MAIN(TestProfileFile)
#include "tst_profilefile.moc"
