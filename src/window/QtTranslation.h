#pragma once

class QCoreApplication;

/// Installs Qt's own German texts (qtbase_de from the Qt translations folder)
/// on the application, so that standard dialogs and buttons read "Öffnen",
/// "Abbrechen", "Ja" and so on. The program's own texts are German already and
/// are not translated. Returns false when the translation is not installed.
bool installQtGermanTranslation(QCoreApplication& app);
