// The manual pages and the bash completion of quennix-cli as a user meets
// them: man renders them without a warning, and bash completes from the
// program's own help.
#include "WaitLimit.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    // Stays apart from the codes a program returns itself: -1 stands for a crash.
    int exitCode = -1;
    QString out;
    QString err;
};

// The environment given replaces the inherited one completely, so callers start from
// withProgramOnPath(). An empty `folder` keeps the working directory of the test.
Run run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
        const QString& folder = QString())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    process.waitForFinished(WaitLimitMs);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

/// The environment with the built quennix-cli first on the path, as an installed one would be.
QProcessEnvironment withProgramOnPath()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString folder = QFileInfo(qEnvironmentVariable("QUENNIX_CLI")).absolutePath();
    // In front of the old value, so that the built program wins over one already installed, while
    // man, bash and lexgrog are still found behind it.
    environment.insert(QStringLiteral("PATH"), folder + u':' + environment.value(QStringLiteral("PATH")));
    // A fixed locale keeps messages and encoding the same on each machine; the output is read as
    // UTF-8 in run().
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // A fixed width gives the same line breaks in every rendering, which comparing two renderings
    // as whole texts relies on.
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    return environment;
}

QString manPage(const QString& name)
{
    // The macro has to be a string literal, because the compiler joins it with "/".
    return QStringLiteral(QUENNIX_MAN_DIR "/") + name;
}

/// What bash offers for the command line `line` (the cursor at its end) in
/// `folder`, with bash-completion and our script loaded, sorted.
QStringList completions(const QString& line, const QString& folder)
{
    QProcessEnvironment environment = withProgramOnPath();
    // Handed over as a variable and not pasted into the script, so quotes or dollar signs in the
    // line need no escaping.
    environment.insert(QStringLiteral("LINE"), line);
    // Sets by hand the COMP_ variables that bash fills when Tab is pressed, then calls the
    // completion function. `read` drops a trailing blank, so an empty word is added for it:
    // "quennix-cli decode " gives three words and COMP_CWORD 2, while "quennix-cli ide" gives two
    // words and COMP_CWORD 1. Exit code 3 tells that a script could not be loaded.
    const QString script = QStringLiteral("source '" QUENNIX_BASH_COMPLETION_SCRIPT
                                          "' && source '" QUENNIX_BASH_COMPLETION "' || exit 3\n"
                                          "COMP_LINE=$LINE; COMP_POINT=${#COMP_LINE}\n"
                                          "read -ra COMP_WORDS <<<\"$COMP_LINE\"\n"
                                          "[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=('')\n"
                                          "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                                          "_quennix_cli\n"
                                          "printf '%s\\n' \"${COMPREPLY[@]}\"\n");
    const Run completed = run(QStringLiteral("bash"), {QStringLiteral("-c"), script}, environment, folder);
    // The error comes back as the only word, so the failed comparison in completes() prints what
    // bash said.
    if (completed.exitCode != 0)
        return {QStringLiteral("bash ended with %1: %2").arg(completed.exitCode).arg(completed.err)};
    // Without an offer, printf still writes one empty line; skipping empty parts turns it into an
    // empty list.
    QStringList words = completed.out.split(u'\n', Qt::SkipEmptyParts);
    // Sorted as text, so expected lists need that order too: "16k" and "32k" come before "4k".
    words.sort();
    words.removeDuplicates();
    return words;
}

}  // namespace

// Both halves test files from the build through the tools that read them, man and lexgrog or bash,
// and the paths come in as macros. The tests share no state and can run in any order.
class TestCliDocs : public QObject {
    Q_OBJECT
private slots:
    void manPageRenders_data();
    void manPageRenders();
    void manPageHasEveryCommand();
    void completionIsRegistered();
    void completes_data();
    void completes();
};

void TestCliDocs::manPageRenders_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");  // as whatis names it
    QTest::newRow("the window") << "quennix.1"
                                << "quennix - Bedienprogramm";
    QTest::newRow("the command line, from its help") << "quennix-cli.1"
                                                     << "quennix-cli - das AVR-Quennix-Modul";
}

// The -l makes man take its argument as a file, so the page under test is shown and not an
// installed one of the same name.
void TestCliDocs::manPageRenders()
{
    QFETCH(QString, page);
    QFETCH(QString, name);
    // man runs groff with its warnings on; any of them goes to standard error.
    const Run shown = run(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"), manPage(page)},
                          withProgramOnPath());
    // Checked before the exit code, so a failure shows the text of the warning.
    QCOMPARE(shown.err, QString());
    QCOMPARE(shown.exitCode, 0);
    QVERIFY2(shown.out.contains(QStringLiteral("BESCHREIBUNG")), qPrintable(shown.out));
    // The compressed page, as it is installed, reads the same.
    QCOMPARE(
        run(QStringLiteral("man"), {QStringLiteral("-l"), manPage(page + QStringLiteral(".gz"))}, withProgramOnPath())
            .out,
        shown.out);
    // lexgrog reads the name line as the index behind whatis and apropos does; a page it cannot
    // parse would not be found there.
    const Run indexed = run(QStringLiteral("lexgrog"), {manPage(page)}, withProgramOnPath());
    QCOMPARE(indexed.exitCode, 0);
    QVERIFY2(indexed.out.contains(name), qPrintable(indexed.out));
}

// Takes the commands from the program's own overview, so a new command without its section in the
// page fails here with no change to the test.
void TestCliDocs::manPageHasEveryCommand()
{
    const QProcessEnvironment environment = withProgramOnPath();
    const QString overview = run(qEnvironmentVariable("QUENNIX_CLI"), {QStringLiteral("--help")}, environment).out;
    const QString page
        = run(QStringLiteral("man"), {QStringLiteral("-l"), manPage(QStringLiteral("quennix-cli.1"))}, environment).out;
    // The text between the heading "Befehle:" and the next blank line, one command per line.
    const QString commandsList
        = overview.section(QStringLiteral("Befehle:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    // Without that heading section() returns an empty text, and the loop would then look for a
    // command without a name.
    QVERIFY(!commandsList.isEmpty());
    for (const QString& line : commandsList.split(u'\n')) {
        // The first word of the line; the description behind it is cut off.
        const QString command = line.trimmed().section(u' ', 0, 0);
        // Its section heading, and its usage line as the help writes it.
        QVERIFY2(page.contains(QStringLiteral("\n   ") + command + u'\n'), qPrintable(command));
        // The blank behind the name keeps a longer command that begins alike from passing for this
        // one.
        QVERIFY2(page.contains(QStringLiteral("quennix-cli ") + command + u' '), qPrintable(command));
    }
}

void TestCliDocs::completionIsRegistered()
{
    // `complete -p` prints the registration as a command and fails when there is none.
    const Run registered = run(
        QStringLiteral("bash"),
        {QStringLiteral("-c"), QStringLiteral("source '" QUENNIX_BASH_COMPLETION_SCRIPT
                                              "' && source '" QUENNIX_BASH_COMPLETION "' && complete -p quennix-cli")},
        withProgramOnPath());
    QCOMPARE(registered.err, QString());
    QCOMPARE(registered.out, QStringLiteral("complete -F _quennix_cli quennix-cli\n"));
}

// A line ending in a blank asks for the next word, one without a blank for the rest of the last
// word. The expected words must be sorted, as completions() sorts what it returns.
void TestCliDocs::completes_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("a command begun") << "quennix-cli ide" << QStringList{"identify"};
    QTest::newRow("every command") << "quennix-cli "
                                   << QStringList{"capture", "check",    "compare", "decode",  "export", "help",
                                                  "history", "identify", "measure", "monitor", "search", "trend"};
    QTest::newRow("the program's own options") << "quennix-cli --v" << QStringList{"--version"};
    QTest::newRow("help names a command") << "quennix-cli help ex" << QStringList{"export"};
    QTest::newRow("the protocols of decode") << "quennix-cli decode " << QStringList{"i2c", "spi", "uart"};
    // Of the files made in completes(), decode is offered the .qnd file and the folder, through
    // which a user can go on.
    QTest::newRow("a capture file after the protocol") << "quennix-cli decode spi " << QStringList{"a.qnd", "sub"};
    QTest::newRow("an option begun") << "quennix-cli capture --sa" << QStringList{"--sampletime"};
    QTest::newRow("the values an option lists")
        << "quennix-cli decode spi a.qnd --memory " << QStringList{"16k", "32k", "4k", "8k"};
    QTest::newRow("UART parity") << "quennix-cli decode uart a.qnd --parity " << QStringList{"even", "none", "odd"};
    QTest::newRow("no value for a placeholder") << "quennix-cli capture --count " << QStringList{};
    // notes.txt and the COM1 link are missing here: neither has an extension that export writes.
    QTest::newRow("the files -o writes, by extension")
        << "quennix-cli export a.qnd -o " << QStringList{"a.qnd", "b.vcd", "c.sr", "d.csv", "sub"};
    QTest::newRow("the COMn links of the folder") << "quennix-cli identify --port CO" << QStringList{"COM1"};
    QTest::newRow("an option the command lacks") << "quennix-cli identify --sc" << QStringList{};
}

void TestCliDocs::completes()
{
    QFETCH(QString, line);
    QFETCH(QStringList, expected);
    // A new folder for each row, so that the offered file names are exactly those made below.
    QTemporaryDir folder;
    // The files stay empty, as completion goes by their names.
    for (const char* name : {"a.qnd", "b.vcd", "c.sr", "d.csv", "notes.txt"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    // A link to a device that exists on the system takes the place of a serial port.
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), folder.filePath(QStringLiteral("COM1"))));
    // Compares whole lists, so an offer too many fails the row like a missing one.
    QCOMPARE(completions(line, folder.path()), expected);
}

// Needs no display, as the test just starts other programs.
QTEST_GUILESS_MAIN(TestCliDocs)
#include "tst_clidocs.moc"
