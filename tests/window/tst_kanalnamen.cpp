/*
 * Checks the channel-name dialog on a fresh Kanal_Namen for each test or data row, reaching its
 * widgets by object name through WindowControls. The layout rows fix geometry, caption and font of
 * single controls. The remaining behaviour is driven through openWith(), typing and clicks, and
 * judged by what kanalnamen() and projektName() give back afterwards. Signal spies are attached
 * after openWith(), so they count only what the following click or key causes. The arrays of names
 * are indexed by channel number, on the input side as well as in the expectations.
 */
#include "WindowControls.h"
#include "window/KanalNamen.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

/// The caption of a label, button or frame, or the text of a text box.
QString captionOf(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<const QPushButton*>(w))
        return button->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(w))
        return frame->title();
    // The line edit is the remaining case. The cast result is used unchecked, so callers must pass
    // one of the four kinds of widget handled here.
    return qobject_cast<const QLineEdit*>(w)->text();
}

// Index n gets the prefix followed by n, so "x" gives x0 to x7. A space between the two has to
// come with the prefix.
std::array<QString, 8> namesFrom(const QString& prefix)
{
    std::array<QString, 8> names;
    for (int n = 0; n < 8; ++n)
        names[n] = prefix + QString::number(n);
    return names;
}

std::array<QString, 8> defaultNames()
{
    return namesFrom(QStringLiteral("Kanal "));
}

}  // namespace

/// The channel-name dialog: its controls, Reset, OK and Cancel.
class TestKanalNamen : public QObject {
    Q_OBJECT
private slots:
    void controlsAsLaidOut_data();
    void controlsAsLaidOut();
    void windowHasNoCloseButtonAndAFixedSize();
    void openingCopiesTheCaptionsAndKeepsTheProfileName();
    void resetFillsTheDefaultNamesAndStaysOpen();
    void closingButtons_data();
    void closingButtons();
};

void TestKanalNamen::controlsAsLaidOut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("pixels");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("fontPixels");
    QTest::addColumn<bool>("bold");

    // Twips / 15; labels 9.75 pt bold (13 px), buttons 8.25 pt bold (11 px).
    QTest::newRow("profile frame") << "Projektname" << QRect(8, 8, 225, 41) << "Profilname" << 11 << false;
    QTest::newRow("profile name label") << "Label9" << QRect(24, 16, 57, 25) << "Name" << 13 << true;
    QTest::newRow("profile name box") << "Projekt_Name" << QRect(88, 16, 129, 19) << "Profil" << 11 << false;
    QTest::newRow("channel frame") << "Frame1" << QRect(8, 56, 225, 257) << "Kanalnamen" << 11 << false;
    // Testing both ends pins the direction: channel 7 lies at y 24 and channel 0 at y 192, which
    // is 168 pixels lower, or seven steps of 24.
    QTest::newRow("channel 7 is the top row") << "Kanalnamen(7)" << QRect(88, 24, 129, 19) << "Kanal 7" << 11 << false;
    QTest::newRow("channel 0 is the bottom row")
        << "Kanalnamen(0)" << QRect(88, 192, 129, 19) << "Kanal 0" << 11 << false;
    // The labels count against the channels: label i names channel 8 - i, so Label1 belongs to
    // channel 7 and Label8 to channel 0.
    QTest::newRow("Label1 names channel 7") << "Label1" << QRect(16, 24, 65, 25) << "Kanal 7" << 13 << true;
    QTest::newRow("Label8 names channel 0") << "Label8" << QRect(16, 192, 65, 25) << "Kanal 0" << 13 << true;
    QTest::newRow("Reset") << "K_Namen_Clear" << QRect(16, 280, 65, 25) << "Reset" << 11 << true;
    QTest::newRow("Cancel") << "K_Namen_Cancel" << QRect(88, 280, 65, 25) << "Cancel" << 11 << true;
    QTest::newRow("OK") << "K_Namen_OK" << QRect(160, 280, 65, 25) << "OK" << 11 << true;
}

void TestKanalNamen::controlsAsLaidOut()
{
    QFETCH(QString, name);
    QFETCH(QRect, pixels);
    QFETCH(QString, caption);
    QFETCH(int, fontPixels);
    QFETCH(bool, bold);

    Kanal_Namen dialog;
    auto* control = WindowControls(dialog).widget(name);
    // geometry() is relative to the parent widget, so a control inside a frame is given from the
    // frame's corner, not the dialog's.
    QCOMPARE(control->geometry(), pixels);
    QCOMPARE(captionOf(control), caption);
    // pixelSize() returns -1 for a font set in points, so this also requires that the size was set
    // in pixels.
    QCOMPARE(control->font().pixelSize(), fontPixels);
    QCOMPARE(control->font().bold(), bold);
}

void TestKanalNamen::windowHasNoCloseButtonAndAFixedSize()
{
    Kanal_Namen dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("Kanal_Namen"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Profil"));
    QCOMPARE(dialog.size(), QSize(238, 320));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowSystemMenuHint));
    const WindowControls ui(dialog);
    // Follows the same rule as the layout rows: 8 - 5 = 3, so Label5 goes with channel 3's box.
    QCOMPARE(ui.label(QStringLiteral("Label5"))->buddy(), ui.box(QStringLiteral("Kanalnamen(3)")));
}

void TestKanalNamen::openingCopiesTheCaptionsAndKeepsTheProfileName()
{
    Kanal_Namen dialog;
    const WindowControls ui(dialog);
    // Typed before opening, so that openWith() has something it could overwrite; the last
    // comparison shows that the text survives.
    ui.type(QStringLiteral("Projekt_Name"), QStringLiteral("Messung"));
    std::array<QString, 8> captions = namesFrom(QStringLiteral("Leitung "));
    captions[3].clear();  // a channel hidden by a file load has an empty caption

    dialog.openWith(captions);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.kanalnamen(), captions);
    QCOMPARE(ui.box(QStringLiteral("Kanalnamen(3)"))->text(), QString());
    QCOMPARE(dialog.projektName(), QStringLiteral("Messung"));
}

void TestKanalNamen::resetFillsTheDefaultNamesAndStaysOpen()
{
    Kanal_Namen dialog;
    const WindowControls ui(dialog);
    // Starts from x0 to x7, because Reset would have nothing visible to do on names that are
    // already the defaults.
    dialog.openWith(namesFrom(QStringLiteral("x")));
    ui.type(QStringLiteral("Projekt_Name"), QStringLiteral("Messung"));
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QSignalSpy cancelled(&dialog, &Kanal_Namen::cancelled);

    ui.click(QStringLiteral("K_Namen_Clear"));
    QCOMPARE(dialog.kanalnamen(), defaultNames());
    QCOMPARE(dialog.projektName(), QStringLiteral("Messung"));
    QVERIFY(dialog.isVisible());
    // Counts can't be negative, so a sum of 0 means that neither signal was sent.
    QCOMPARE(accepted.count() + cancelled.count(), 0);
}

void TestKanalNamen::closingButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("isOk");
    QTest::newRow("OK hides and reports accepted") << "K_Namen_OK" << true;
    QTest::newRow("Cancel hides and reports cancelled") << "K_Namen_Cancel" << false;
    // The empty button name is the mark by which closingButtons() presses Escape instead of
    // clicking.
    QTest::newRow("Escape counts as Cancel") << QString() << false;
}

void TestKanalNamen::closingButtons()
{
    QFETCH(QString, button);
    QFETCH(bool, isOk);

    Kanal_Namen dialog;
    const WindowControls ui(dialog);
    dialog.openWith(defaultNames());
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QSignalSpy cancelled(&dialog, &Kanal_Namen::cancelled);
    ui.type(QStringLiteral("Kanalnamen(5)"), QStringLiteral("getippt"));

    if (button.isEmpty())
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        ui.click(button);

    QVERIFY(!dialog.isVisible());
    // Each way of closing must send exactly one of the two signals, once, and leave the other at
    // 0.
    QCOMPARE(accepted.count(), isOk ? 1 : 0);
    QCOMPARE(cancelled.count(), isOk ? 0 : 1);
    // What was typed stays in the boxes either way; the window decides what to take.
    QCOMPARE(dialog.kanalnamen()[5], QStringLiteral("getippt"));
}

QTEST_MAIN(TestKanalNamen)
#include "tst_kanalnamen.moc"
