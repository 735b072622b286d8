#include "window/QtUserDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

void QtUserDialogs::message(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok, m_parent);
    box.exec();
}

QString QtUserDialogs::openFileName(const QString& filter)
{
    return QFileDialog::getOpenFileName(m_parent, QString(), QString(), filter);
}

QString QtUserDialogs::saveFileName(const QString& filter, const QString& proposed)
{
    // QFileDialog asks before an existing file is replaced; no extension is appended.
    return QFileDialog::getSaveFileName(m_parent, QString(), proposed, filter);
}

QString QtUserDialogs::exportFileName(const QString& filter, const QString& extension)
{
    // The dialog adds the default suffix itself, so its question about an
    // existing file is about the file that will be written.
    QFileDialog dialog(m_parent, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(extension.mid(1));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}
