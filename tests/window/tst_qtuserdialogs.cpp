#include "DialogAnswer.h"

#include "window/KanalNamen.h"
#include "window/QtTranslation.h"
#include "window/QtUserDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

/// What a file dialog showed before it was cancelled.
struct Cancelled {
    bool asAsked = false;  // shown, cancelled, nothing chosen
    QString folder;
    QString proposed;
};

/// Runs `open` (a call that shows a file dialog), notes what the dialog shows
/// and cancels it.
Cancelled cancelledDialog(const std::function<QString()>& open)
{
    Cancelled shown;
    DialogAnswer<QFileDialog> answer([&](QFileDialog& dialog) {
        shown.folder = dialog.directory().absolutePath();
        shown.proposed = dialog.selectedFiles().value(0);
        dialog.reject();
    });
    shown.asAsked = open().isEmpty() && answer.answered() && !answer.leftOpen();
    return shown;
}

void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

}  // namespace

/// The real dialogs: Qt's German texts and the folder each kind of file was
/// last chosen in.
class TestQtUserDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(installQtGermanTranslation(*qApp)); }

    void standardButtonsSpeakGerman()
    {
        QStringList buttons;
        QtUserDialogs dialogs;
        {
            DialogAnswer<QFileDialog> answer([&](QFileDialog& dialog) {
                auto* box = dialog.findChild<QDialogButtonBox*>();
                for (auto which : {QDialogButtonBox::Open, QDialogButtonBox::Cancel})
                    buttons << withoutMnemonic(box->button(which)->text());
                dialog.reject();
            });
            QCOMPARE(dialogs.openFileName(QStringLiteral("Daten (*.qnd)")), QString());
            QVERIFY(!answer.leftOpen());
            QCOMPARE(buttons, (QStringList{QStringLiteral("Öffnen"), QStringLiteral("Abbrechen")}));
        }
        buttons.clear();
        {
            DialogAnswer<QFileDialog> answer([&](QFileDialog& dialog) {
                buttons << withoutMnemonic(
                    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->text());
                dialog.reject();
            });
            QCOMPARE(dialogs.saveFileName(QStringLiteral("Daten (*.qnd)"), QString()), QString());
            QVERIFY(!answer.leftOpen());
            QCOMPARE(buttons, QStringList{QStringLiteral("Speichern")});
        }

        QMessageBox question(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(withoutMnemonic(question.button(QMessageBox::Yes)->text()), QStringLiteral("Ja"));
        QCOMPARE(withoutMnemonic(question.button(QMessageBox::No)->text()), QStringLiteral("Nein"));
    }

    void theProgramsOwnTextsStay()
    {
        Kanal_Namen names;
        QCOMPARE(names.findChild<QPushButton*>(QStringLiteral("K_Namen_Cancel"))->text(), QStringLiteral("Cancel"));
    }

    void eachKindOfFileOpensWhereItWasLastChosen()
    {
        const QString captures = QStringLiteral("Daten (*.qnd)");
        const QString profiles = QStringLiteral("Profil (*.qnp)");
        QTemporaryDir folder;
        touch(folder.filePath(QStringLiteral("a.qnd")));
        QtUserDialogs dialogs;
        QString shownFolder;

        // The first dialog opens in the working directory; a file is chosen
        // elsewhere, typed into the name field as a user would.
        {
            DialogAnswer<QFileDialog> answer([&](QFileDialog& dialog) {
                shownFolder = dialog.directory().absolutePath();
                dialog.setDirectory(folder.path());
                auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                name->setText(QStringLiteral("a.qnd"));
                QTest::keyClick(name, Qt::Key_Return);
            });
            QCOMPARE(dialogs.openFileName(captures), folder.filePath(QStringLiteral("a.qnd")));
            QVERIFY(!answer.leftOpen());
            QCOMPARE(shownFolder, QDir::currentPath());
        }

        // Captures open there now, for loading and saving alike by their kind.
        const Cancelled loading = cancelledDialog([&] { return dialogs.openFileName(captures); });
        QVERIFY(loading.asAsked);
        QCOMPARE(loading.folder, folder.path());
        const Cancelled saving
            = cancelledDialog([&] { return dialogs.saveFileName(captures, QStringLiteral("neu.qnd")); });
        QVERIFY(saving.asAsked);
        QCOMPARE(saving.folder, folder.path());
        QCOMPARE(saving.proposed, folder.filePath(QStringLiteral("neu.qnd")));

        // Another kind of file still starts in the working directory, and a
        // cancelled dialog changes nothing.
        const Cancelled profile = cancelledDialog([&] { return dialogs.openFileName(profiles); });
        QVERIFY(profile.asAsked);
        QCOMPARE(profile.folder, QDir::currentPath());
    }
};

QTEST_MAIN(TestQtUserDialogs)
#include "tst_qtuserdialogs.moc"
