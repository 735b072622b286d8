#pragma once

#include "window/UserDialogs.h"

#include <QStringList>

/// UserDialogs for tests: records every message and file-dialog request and
/// answers the file dialogs from a queue (an empty answer is a cancel). Nothing
/// blocks.
class RecordingDialogs : public UserDialogs {
public:
    void message(const QString& text) override { messages << text; }

    QString openFileName(const QString& filter) override
    {
        openFilters << filter;
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }

    QString saveFileName(const QString& filter, const QString& proposed) override
    {
        saveFilters << filter;
        saveProposals << proposed;
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }

    /// Answers as a user types: the extension is left to the window.
    QString exportFileName(const QString& filter, const QString& extension) override
    {
        exportFilters << filter;
        exportExtensions << extension;
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }

    QStringList messages;
    QStringList fileAnswers;  ///< answers of the next file dialogs, in order
    QStringList openFilters;
    QStringList saveFilters;
    QStringList saveProposals;
    QStringList exportFilters;
    QStringList exportExtensions;
};
