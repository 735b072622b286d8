#include "window/QtUserDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

void QtUserDialogs::message(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok, m_parent);
    box.exec();
}

QString QtUserDialogs::openFileName(const QString& filter)
{
    return remember(filter, QFileDialog::getOpenFileName(m_parent, QString(), folderFor(filter), filter));
}

QString QtUserDialogs::saveFileName(const QString& filter, const QString& proposed)
{
    // A proposed bare file name goes into the folder.
    const QString start = proposed.isEmpty() ? folderFor(filter) : QDir(folderFor(filter)).filePath(proposed);
    // QFileDialog asks before an existing file is replaced; no extension is appended.
    return remember(filter, QFileDialog::getSaveFileName(m_parent, QString(), start, filter));
}

QString QtUserDialogs::folderFor(const QString& filter) const
{
    // Always a folder: given none, QFileDialog would open wherever any file
    // dialog of the program was last.
    return m_folders.value(filter, QDir::currentPath());
}

QString QtUserDialogs::remember(const QString& filter, const QString& path)
{
    if (!path.isEmpty())
        m_folders.insert(filter, QFileInfo(path).absolutePath());
    return path;
}

QString QtUserDialogs::exportFileName(const QString& filter, const QString& extension)
{
    // The dialog adds the default suffix itself, so its question about an
    // existing file is about the file that will be written.
    QFileDialog dialog(m_parent, QString(), folderFor(filter), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(extension.mid(1));
    return remember(filter, dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString());
}
