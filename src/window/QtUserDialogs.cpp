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
    return remember(filter, QFileDialog::getOpenFileName(m_parent, QString(), m_folders.value(filter), filter));
}

QString QtUserDialogs::saveFileName(const QString& filter, const QString& proposed)
{
    // A proposed bare file name goes into the remembered folder.
    const QString folder = m_folders.value(filter);
    QString start = proposed;
    if (!folder.isEmpty() && proposed.isEmpty())
        start = folder;
    else if (!folder.isEmpty() && QFileInfo(proposed).isRelative())
        start = QDir(folder).filePath(proposed);
    // QFileDialog asks before an existing file is replaced; no extension is appended.
    return remember(filter, QFileDialog::getSaveFileName(m_parent, QString(), start, filter));
}

QString QtUserDialogs::remember(const QString& filter, const QString& path)
{
    if (!path.isEmpty())
        m_folders.insert(filter, QFileInfo(path).absolutePath());
    return path;
}
