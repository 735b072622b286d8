#pragma once

#include <QString>
#include <QStringList>

// The pieces of the commands' usage texts, so that every --help reads alike:
// lines of at most 79 characters, option descriptions from column 25.

/// "Aufruf: quennix-cli FORM" for the first form, the others below it;
/// a long form continues indented.
QString usageLines(const QStringList& forms);

/// `text` as a paragraph, wrapped, followed by an empty line.
QString helpParagraph(const QString& text);

/// One option: "  --port N|PFAD  description", the description wrapped from
/// column 25 (on a line of its own below a long option).
QString optionHelp(const QString& option, const QString& description);

/// The heading of the options' list.
QString optionsHeading();
