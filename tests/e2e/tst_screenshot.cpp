// Starts the real program under Xvfb against the virtual module, takes a
// screenshot of the screen and checks the window's size and the colours of a
// few controls where the layout puts them.
#include "WaitLimit.h"
#include "core/Twips.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

/// Runs a command to its end and returns its standard output.
QString run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    p.waitForFinished(WaitLimitMs);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

/// The visible windows titled "Quennix" (the main window and its message boxes).
QStringList quennixWindows(const QProcessEnvironment& env)
{
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                QStringLiteral("^Quennix$")},
               env)
        .split(u'\n', Qt::SkipEmptyParts);
}

QRect geometryOf(const QString& window, const QProcessEnvironment& env)
{
    QRect r;
    const QStringList lines
        = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}, env)
              .split(u'\n');
    for (const QString& line : lines) {
        const QString key = line.section(u'=', 0, 0);
        const int value = line.section(u'=', 1).toInt();
        if (key == QLatin1String("X"))
            r.moveLeft(value);
        if (key == QLatin1String("Y"))
            r.moveTop(value);
        if (key == QLatin1String("WIDTH"))
            r.setWidth(value);
        if (key == QLatin1String("HEIGHT"))
            r.setHeight(value);
    }
    return r;
}

}  // namespace

class TestScreenshot : public QObject {
    Q_OBJECT
private slots:
    void windowAsLaidOut();
};

void TestScreenshot::windowAsLaidOut()
{
    const QString program = qEnvironmentVariable("QUENNIX_BIN");
    const QString vmodule = qEnvironmentVariable("QUENNIX_VMODULE");
    QVERIFY2(QFile::exists(program) && QFile::exists(vmodule), "QUENNIX_BIN and QUENNIX_VMODULE must be set");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    QProcess module;
    module.setWorkingDirectory(dir.path());
    module.start(vmodule, {QStringLiteral("--link"), QStringLiteral("COM1")});
    QVERIFY(module.waitForReadyRead(WaitLimitMs));
    QVERIFY(module.readLine().startsWith("ready"));

    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QVERIFY(xvfb.waitForReadyRead(WaitLimitMs));
    const QString display = QStringLiteral(":") + QString::fromLatin1(xvfb.readLine().trimmed());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The display answers before the program tries it.
    QVERIFY(QTest::qWaitFor(
        [&] { return !run(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}, env).isEmpty(); },
        WaitLimitMs));
    QProcess quennix;
    quennix.setProcessEnvironment(env);
    quennix.setWorkingDirectory(dir.path());
    quennix.start(program);
    QVERIFY(quennix.waitForStarted(WaitLimitMs));

    // The module's identification reply is shown in a message box over the
    // window; close it with Return once it is there. Each look starts
    // xdotool, so the wait is measured in time, not in looks (QTRY counts its
    // steps and would wait far longer on a busy machine).
    const auto windowsShown = [&](qsizetype count) {
        return QTest::qWaitFor([&] { return quennixWindows(env).size() == count; }, WaitLimitMs);
    };
    QVERIFY2(windowsShown(2), qPrintable(QStringLiteral("no window and message box; the program is %1, its errors: %2")
                                             .arg(quennix.state() == QProcess::Running ? "running" : "gone",
                                                  QString::fromLocal8Bit(quennix.readAllStandardError()))));
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}, env);
    QVERIFY(windowsShown(1));

    const QRect window = geometryOf(quennixWindows(env).value(0), env);
    const QString shot = dir.filePath(QStringLiteral("shot.png"));
    run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot}, env);
    const QImage image(shot);
    QVERIFY(!image.isNull());

    // 14175 × 10230 twips below the menu bar.
    QCOMPARE(window.width(), px(14175));
    QVERIFY(window.height() > px(10230));
    const QPoint client = window.topLeft() + QPoint(0, window.height() - px(10230));

    // Centre of a control from its twips place in its frame and the frame's place.
    const auto centre = [&](int frameLeft, int frameTop, int left, int top, int width, int height) {
        return client + QPoint(px(frameLeft) + px(left) + px(width) / 2, px(frameTop) + px(top) + px(height) / 2);
    };
    const auto colourAt = [&](QPoint p) { return image.pixelColor(p).rgb() & 0xFFFFFF; };
    // The lower panel's background frame lies 120 twips above the client area.
    QCOMPARE(colourAt(centre(12960, 7200 - 120, 240, 360, 495, 135)), 0x00FF00u);                // status lamp, green
    QCOMPARE(colourAt(centre(6240, 7200 - 120, 120, 240, 1215, 375)), 0x008000u);                // C_1_Pos, dark green
    QCOMPARE(colourAt(centre(6240, 7200 - 120, 1440, 240, 1215, 375)), 0x800000u);               // T_Pos, dark red
    QCOMPARE(colourAt(centre(6240, 7200 - 120, 2760, 240, 1095, 315)), 0x008080u);               // C_2_Pos, teal
    QCOMPARE(colourAt(centre(4320, 9480 - 120, 3960, 240, 1095, 315)), 0xFFFF00u);               // Delta, yellow
    QCOMPARE(colourAt(client + QPoint(px(2160 + 120 + 6000), px(120 + 360 + 300))), 0x000000u);  // trace area

    quennix.terminate();
    QVERIFY(quennix.waitForFinished(WaitLimitMs));
    module.terminate();
    module.waitForFinished(WaitLimitMs);
    xvfb.terminate();
    xvfb.waitForFinished(WaitLimitMs);
}

QTEST_GUILESS_MAIN(TestScreenshot)
#include "tst_screenshot.moc"
