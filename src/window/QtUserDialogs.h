#pragma once

#include "window/UserDialogs.h"

#include <QHash>

class QWidget;

/// The real dialogs: QMessageBox and QFileDialog, modal to the main window.
/// A file dialog opens in the folder last used for the same kind of file
/// (the same filter) during this run; the first one in the working directory.
class QtUserDialogs : public UserDialogs {
public:
    explicit QtUserDialogs(QWidget* parent = nullptr)
        : m_parent(parent)
    {
    }
    void setParent(QWidget* parent) { m_parent = parent; }

    void message(const QString& text) override;
    QString openFileName(const QString& filter) override;
    QString saveFileName(const QString& filter, const QString& proposed) override;
    QString exportFileName(const QString& filter, const QString& extension) override;

private:
    QString folderFor(const QString& filter) const;
    /// Remembers the folder of a chosen path for its filter; an empty path
    /// (cancelled) changes nothing. Returns the path.
    QString remember(const QString& filter, const QString& path);

    QWidget* m_parent;
    QHash<QString, QString> m_folders;  ///< filter → folder last used with it
};
