#include "cli/HelpText.h"

namespace {

constexpr int lineWidth = 79;
constexpr int descriptionColumn = 24;

/// The words on lines of at most lineWidth characters where the words allow:
/// the first line after `firstPrefix`, the others after `indent` spaces.
QString wrapped(const QStringList& words, const QString& firstPrefix, int indent)
{
    QString result;
    QString line = firstPrefix;
    bool lineHasWord = false;
    for (const QString& word : words) {
        if (lineHasWord && line.size() + 1 + word.size() > lineWidth) {
            result += line + u'\n';
            line = QString(indent, u' ');
            lineHasWord = false;
        }
        line += (lineHasWord ? QStringLiteral(" ") : QString()) + word;
        lineHasWord = true;
    }
    return result + line + u'\n';
}

QString wrapped(const QString& text, const QString& firstPrefix, int indent)
{
    return wrapped(text.split(u' ', Qt::SkipEmptyParts), firstPrefix, indent);
}

/// The words of a form of a command; an optional part in brackets ("[--cs N]")
/// and an option with its value ("--from T|M1|M2") stay one word, so that a
/// line never breaks inside them.
QStringList synopsisWords(const QString& form)
{
    QStringList words;
    int depth = 0;
    bool afterOption = false;
    for (const QString& piece : form.split(u' ', Qt::SkipEmptyParts)) {
        const bool isValue = afterOption && !piece.startsWith(u'-') && !piece.startsWith(u'[');
        if (depth > 0 || isValue)
            words.last() += u' ' + piece;
        else
            words << piece;
        afterOption = depth == 0 && piece.startsWith(u'-');
        depth += piece.count(u'[') - piece.count(u']');
    }
    return words;
}

}  // namespace

QString usageLines(const QStringList& forms)
{
    QString text;
    for (qsizetype i = 0; i < forms.size(); ++i) {
        const QString prefix = i == 0 ? QStringLiteral("Aufruf: ") : QString(8, u' ');
        // A long form continues indented below the program's name.
        text += wrapped(synopsisWords(QStringLiteral("quennix-cli ") + forms[i]), prefix, 12);
    }
    return text + u'\n';
}

QString helpParagraph(const QString& text)
{
    return wrapped(text, QString(), 0) + u'\n';
}

QString optionHelp(const QString& option, const QString& description)
{
    const QString name = QStringLiteral("  ") + option;
    if (name.size() + 2 > descriptionColumn)
        return name + u'\n' + wrapped(description, QString(descriptionColumn, u' '), descriptionColumn);
    return wrapped(description, name.leftJustified(descriptionColumn), descriptionColumn);
}

QString optionsHeading()
{
    return QStringLiteral("Optionen:\n");
}
