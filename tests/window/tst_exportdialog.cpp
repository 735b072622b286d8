// The real export dialog (Qt's own file dialog, offscreen): a name typed
// without the extension gets it before the dialog asks about replacing a file.
#include "TestFiles.h"

#include "window/QtUserDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

/// Waits for a modal dialog of type T and hands it to `act`.
template <typename T>
void whenShown(const std::function<void(T*)>& act)
{
    QTimer::singleShot(0, [act] {
        T* dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<T*>(QApplication::activeModalWidget())) != nullptr);
        act(dialog);
    });
}

}  // namespace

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
    bool asked = false;
    whenShown<QFileDialog>([&](QFileDialog* fileDialog) {
        fileDialog->setDirectory(folder.path());
        whenShown<QMessageBox>([&](QMessageBox* question) {
            asked = true;
            if (replace)
                question->button(QMessageBox::Yes)->click();
            else {
                question->button(QMessageBox::No)->click();
                QTimer::singleShot(0, fileDialog, &QDialog::reject);
            }
        });
        auto* name = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(QStringLiteral("alt"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString chosen = dialogs.exportFileName(QStringLiteral("VCD-Dateien (*.vcd)"), QStringLiteral(".vcd"));
    QVERIFY(asked);
    QCOMPARE(chosen, replace ? folder.filePath(QStringLiteral("alt.vcd")) : QString());
}

QTEST_MAIN(TestExportDialog)
#include "tst_exportdialog.moc"
