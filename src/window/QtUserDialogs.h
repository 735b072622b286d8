#pragma once

#include "core/UserDialogs.h"

class QWidget;

/// The real dialogs: QMessageBox and QFileDialog, modal to the main window.
class QtUserDialogs : public UserDialogs {
public:
    explicit QtUserDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void message(const QString& text) override;
    QString openFileName(const QString& filter) override;
    QString saveFileName(const QString& filter, const QString& proposed) override;
    QString exportFileName(const QString& filter, const QString& extension) override;

private:
    QWidget* m_parent;
};
