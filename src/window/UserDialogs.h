#pragma once

#include <QString>

/// What the windows ask of the user through modal dialogs: message boxes with
/// only an OK button, and the file open and save dialogs. The program uses
/// QtUserDialogs; tests put a recorder in its place so that no dialog blocks.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    /// A modal message box with the text and only an OK button; returns when it is closed.
    virtual void message(const QString& text) = 0;

    /// The file-open dialog. `filter` is "Description (*.ext)"; returns the chosen
    /// path, or an empty text when the user cancels.
    virtual QString openFileName(const QString& filter) = 0;

    /// The file-save dialog, asking before an existing file is replaced; `proposed`
    /// is the file name filled in (may be empty). Empty on cancel.
    virtual QString saveFileName(const QString& filter, const QString& proposed) = 0;

    /// The file-save dialog of an export: no name proposed; a name typed without
    /// `extension` (".vcd") gets it before the dialog asks about replacing the
    /// file. Empty on cancel.
    virtual QString exportFileName(const QString& filter, const QString& extension) = 0;
};
