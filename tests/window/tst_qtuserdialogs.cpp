#include "window/KanalNamen.h"
#include "window/QtTranslation.h"
#include "window/QtUserDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

/// Runs `answer` on the next file dialog once it is open and modal, from the
/// event loop that dialog runs.
void whenFileDialogOpens(const std::function<void(QFileDialog&)>& answer)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            poll->stop();
            answer(*dialog);
        }
    });
    poll->start(10);
}

QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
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
    void initTestCase()
    {
        QVERIFY(installQtGermanTranslation(*qApp));
    }

    void standardButtonsSpeakGerman()
    {
        QStringList buttons;
        QtUserDialogs dialogs;
        whenFileDialogOpens([&](QFileDialog& dialog) {
            auto* box = dialog.findChild<QDialogButtonBox*>();
            for (auto which : {QDialogButtonBox::Open, QDialogButtonBox::Cancel})
                buttons << withoutMnemonic(box->button(which)->text());
            dialog.reject();
        });
        QCOMPARE(dialogs.openFileName(QStringLiteral("Daten (*.qnd)")), QString());
        QCOMPARE(buttons, (QStringList{QStringLiteral("Öffnen"), QStringLiteral("Abbrechen")}));

        buttons.clear();
        whenFileDialogOpens([&](QFileDialog& dialog) {
            buttons << withoutMnemonic(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->text());
            dialog.reject();
        });
        QCOMPARE(dialogs.saveFileName(QStringLiteral("Daten (*.qnd)"), QString()), QString());
        QCOMPARE(buttons, QStringList{QStringLiteral("Speichern")});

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

        // The first dialog opens in the working directory; a file is chosen elsewhere.
        whenFileDialogOpens([&](QFileDialog& dialog) {
            shownFolder = dialog.directory().absolutePath();
            dialog.selectFile(folder.filePath(QStringLiteral("a.qnd")));
            static_cast<QDialog&>(dialog).accept();  // as the "Öffnen" button does
        });
        QCOMPARE(dialogs.openFileName(captures), folder.filePath(QStringLiteral("a.qnd")));
        QCOMPARE(shownFolder, QDir::currentPath());

        // Captures open there now, for loading and saving alike by their kind.
        whenFileDialogOpens([&](QFileDialog& dialog) {
            shownFolder = dialog.directory().absolutePath();
            dialog.reject();
        });
        QCOMPARE(dialogs.openFileName(captures), QString());
        QCOMPARE(shownFolder, folder.path());

        QString proposed;
        whenFileDialogOpens([&](QFileDialog& dialog) {
            shownFolder = dialog.directory().absolutePath();
            proposed = dialog.selectedFiles().value(0);
            dialog.reject();
        });
        QCOMPARE(dialogs.saveFileName(captures, QStringLiteral("neu.qnd")), QString());
        QCOMPARE(shownFolder, folder.path());
        QCOMPARE(proposed, folder.filePath(QStringLiteral("neu.qnd")));

        // Another kind of file still starts in the working directory, and a
        // cancelled dialog changes nothing.
        whenFileDialogOpens([&](QFileDialog& dialog) {
            shownFolder = dialog.directory().absolutePath();
            dialog.reject();
        });
        QCOMPARE(dialogs.openFileName(profiles), QString());
        QCOMPARE(shownFolder, QDir::currentPath());
    }
};

QTEST_MAIN(TestQtUserDialogs)
#include "tst_qtuserdialogs.moc"
