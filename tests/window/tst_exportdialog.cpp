// The real export dialog (Qt's own file dialog, offscreen): a name typed
// without the extension gets it before the dialog asks about replacing a file.
#include "DialogAnswer.h"
#include "TestFiles.h"

#include "window/QtUserDialogs.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestExportDialog : public QObject {
    Q_OBJECT
private slots:
    void exportNameGetsItsExtensionBeforeTheQuestion_data();
    void exportNameGetsItsExtensionBeforeTheQuestion();
};

void TestExportDialog::exportNameGetsItsExtensionBeforeTheQuestion_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("the user replaces the file") << true;
    QTest::newRow("the user keeps the file") << false;
}

void TestExportDialog::exportNameGetsItsExtensionBeforeTheQuestion()
{
    QFETCH(bool, replace);
    QTemporaryDir folder;
    writeFile(folder.filePath(QStringLiteral("alt.vcd")), "old");
    QtUserDialogs dialogs;
    DialogAnswer<QFileDialog> typing([&](QFileDialog& fileDialog) {
        fileDialog.setDirectory(folder.path());
        auto* name = fileDialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setText(QStringLiteral("alt"));
        QTest::keyClick(name, Qt::Key_Return);  // runs the question below to its end
        if (!replace)
            fileDialog.reject();  // the user gives up after keeping the file
    });
    DialogAnswer<QMessageBox> question(
        [&](QMessageBox& box) { box.button(replace ? QMessageBox::Yes : QMessageBox::No)->click(); });
    const QString chosen = dialogs.exportFileName(QStringLiteral("VCD-Dateien (*.vcd)"), QStringLiteral(".vcd"));
    QVERIFY(question.answered());
    QVERIFY(!typing.leftOpen());
    QCOMPARE(chosen, replace ? folder.filePath(QStringLiteral("alt.vcd")) : QString());
}

QTEST_MAIN(TestExportDialog)
#include "tst_exportdialog.moc"
