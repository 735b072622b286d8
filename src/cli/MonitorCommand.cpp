/*
 * Runs captures on the module in a loop without a window and acts on each one as it arrives.
 * monitorCaptures checks the options, opens the history and builds a Monitor, whose run() connects
 * to the module, starts a series of captures and hands each to judge(). A text returned by judge()
 * or waitForModule() is the reason the run ends; an empty one means it goes on. The capture count,
 * the deadline and that reason are kept in the Monitor, because the conversation with the module
 * is replaced each time the module is lost.
 */
#include "cli/MonitorCommand.h"
#include "cli/HelpText.h"

#include "analysis/RuleOutcome.h"
#include "cli/CaptureArguments.h"
#include "cli/CliArguments.h"
#include "cli/ModuleConversation.h"
#include "cli/MonitorLog.h"
#include "cli/RuleCheck.h"
#include "cli/SampleTimeChoice.h"
#include "decode/DecodeSetup.h"
#include "history/HistoryStore.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <cstdio>
#include <limits>
#include <memory>

#include <unistd.h>

namespace {

/// How often a module that went away is looked for again.
constexpr int ReconnectIntervalMs = 500;

/// "8h", "30m", "90s" as milliseconds.
qint64 runDurationOf(const QString& text)
{
    // At most six digits are accepted, so even 999999h, about 3.6e12 ms, fits a qint64. A sign, a
    // missing unit or a mix such as 1h30m does not match.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,6})(s|m|h)$"));
    const QRegularExpressionMatch match = form.match(text);
    // The form lets 0s through, so zero is refused separately.
    if (!match.hasMatch() || match.captured(1).toLongLong() == 0)
        throw UsageError(
            QStringLiteral("--duration erwartet eine Dauer wie 90s, 30m oder 8h, nicht \"%1\".").arg(text));
    // 90s gives 90 * 1000 = 90,000 ms, 8h gives 8 * 3,600,000 = 28,800,000 ms. The last branch
    // needs no test because the form leaves only h.
    const qint64 unitMs = match.captured(2) == u's' ? 1000 : match.captured(2) == u'm' ? 60'000 : 3'600'000;
    return match.captured(1).toLongLong() * unitMs;
}

/// One run of the monitor: the module, the rules, the history and the log.
class Monitor {
public:
    // m_profile is built from m_setup, so m_setup must stay declared before it: members are
    // initialised in the order of their declaration, not of this list.
    Monitor(const CliArguments& arguments, const std::optional<Capture>& historyReference, HistoryStore* history)
        : m_port(choosePort(arguments))
        , m_timeoutSeconds(arguments.number(QStringLiteral("--timeout"), 1, 86400, 5))
        , m_setup(captureSetupOf(arguments))
        , m_sampleTime(SampleTimeChoice::of(arguments))
        , m_profile(profileOf(m_setup, arguments))
        , m_rules(arguments, historyReference)
        , m_history(history)
        , m_log(arguments.text(QStringLiteral("--log"), {}))
        , m_progress(::isatty(STDERR_FILENO) == 1)
    {
        if (arguments.has(QStringLiteral("--decode"))) {
            Parsed<BusOptions> decode = parseDecodeSetup(arguments.text(QStringLiteral("--decode")));
            if (!decode)
                throw UsageError(QStringLiteral("--decode: ") + decode.error);
            m_decode = *decode.value;
        }
        if (arguments.has(QStringLiteral("--captures")))
            m_captureLimit = arguments.number(QStringLiteral("--captures"), 1, std::numeric_limits<int>::max());
        // The time starts to run here, so connecting to the module already counts towards it.
        if (arguments.has(QStringLiteral("--duration")))
            m_deadline.setRemainingTime(runDurationOf(arguments.text(QStringLiteral("--duration"))));
    }

    /// Runs until the captures or the time are used up, a rule stops it or
    /// the user interrupts; the exit status.
    int run()
    {
        // Stands outside the try below on purpose of effect: a module that does not answer at the
        // start ends the command, while one lost later is waited for.
        connectModule();
        // Needs the module's identity, so it can only follow connectModule. The profile gets the
        // same code, since files saved for a rule are written with it.
        m_setup.sampleTimeCode = m_sampleTime.codeFor(m_module->session().identity());
        m_profile.sampleTimeIndex = m_setup.sampleTimeCode;
        QString end;
        while (end.isEmpty()) {
            try {
                // m_number survives a lost module, so a new series only asks for what is left:
                // with --captures 100 and 40 judged, the next one asks for 60. Without a limit the
                // largest int stands in for "no end".
                const int remaining = m_captureLimit ? *m_captureLimit - m_number : std::numeric_limits<int>::max();
                m_module->capture(m_setup, remaining, [this](int, const Capture& captured) {
                    // Judging happens inside the callback, so a reason to stop takes effect before
                    // another capture begins.
                    if (!judge(captured).isEmpty())
                        m_module->endRun();
                });
                // A normal return without a reason means the series ran to its full count.
                end = m_stopReason.isEmpty() ? QStringLiteral("captures") : m_stopReason;
            } catch (const CommandFailure& failure) {
                // An interrupt also arrives as a CommandFailure, so it has to be told apart here
                // before the failure is taken for a lost module.
                if (ModuleConversation::interrupted()) {
                    end = QStringLiteral("signal");
                    break;
                }
                m_log.event(QStringLiteral("module-lost"), QString::fromUtf8(failure.what()));
                std::fprintf(stderr, "quennix-cli: %s Warte auf das Modul …\n", failure.what());
                // Empty when the module is back, which keeps the loop going with a new series;
                // otherwise the reason ends it.
                end = waitForModule();
            }
        }
        if (m_progress)
            std::fprintf(stderr, "\n");
        // Written before the log's error is looked at, so that a failure on this last line is
        // reported too.
        m_log.event(QStringLiteral("stopped"), end);
        // A log or a history that ended early is an error, whatever the rules found.
        if (!m_log.error().isEmpty())
            throw CommandFailure(m_log.error());
        if (!m_historyError.isEmpty())
            throw CommandFailure(m_historyError);
        return m_failed ? 1 : 0;
    }

private:
    // Replaces the conversation with a new one and identifies the module. Used for the first
    // connection and for each attempt after a loss; a CommandFailure is left to the caller.
    void connectModule()
    {
        // Destroys the old conversation first. Assigning alone would build the new one while the
        // old one still exists for the same port.
        m_module.reset();
        m_module = std::make_unique<ModuleConversation>(m_port, m_timeoutSeconds);
        // Connected before identify() so that a change signalled during identification is not
        // missed. With the conversation as context object, the connection ends when it is
        // destroyed. A tick counts as 10 ms, so 250 ticks become 2500; widening before the
        // multiplication keeps large counts from overflowing 32 bits.
        QObject::connect(&m_module->session(), &CaptureSession::triggerEventTimeChanged, m_module.get(),
                         [this](int32_t ticks) { m_triggerEventMs = qint64(ticks) * 10; });
        m_module->identify();
    }

    /// Opens the port again and again until the module answers; empty when it
    /// did, else why the run ends.
    QString waitForModule()
    {
        for (;;) {
            // Both ends are checked before each attempt, the interrupt first, so a run that is
            // over does not reconnect once more.
            if (ModuleConversation::interrupted())
                return QStringLiteral("signal");
            if (m_deadline.hasExpired())
                return QStringLiteral("duration");
            QThread::msleep(ReconnectIntervalMs);
            try {
                // An attempt can itself wait for the module's reply, so the time between two
                // attempts may be longer than the interval.
                connectModule();
                m_log.event(QStringLiteral("module-back"), {});
                return {};
            } catch (const CommandFailure&) {
                // Still gone: look again.
            }
        }
    }

    /// Does everything one capture asks for; why the run ends after it, or empty.
    QString judge(const Capture& captured)
    {
        // Counted before anything else, because the file names, the log line and the remaining
        // count in run() all use this number, starting at 1.
        ++m_number;
        const std::vector<RuleResult> results = m_rules.evaluate(captured);
        const RuleOutcome outcome = ruleOutcome(m_rules.evaluator(), results);
        // Stays true once set: a single failing capture decides the exit status of the whole run.
        m_failed = m_failed || outcome.fails;
        // Counts captures, not hits: one capture that three rules hit adds 1.
        m_hitCaptures += outcome.hits.isEmpty() ? 0 : 1;
        if (m_history) {
            // The append comes first because flag and pin need the number the history gave the
            // capture, which is separate from m_number.
            const HistoryAppend append = m_history->append(captured);
            // A history that takes no more (a full disk) ends the run after this capture's log line.
            if (!append.stored()) {
                m_historyError = append.error;
                m_stopReason = QStringLiteral("history");
            }
            if (append.stored() && !outcome.flagReasons.isEmpty())
                m_history->setFlagged(append.number, true, outcome.flagReasons.join(QStringLiteral("; ")));
            if (append.stored() && outcome.pin)
                m_history->setPinned(append.number, true);
        }
        // A rule's files go to the current directory. The name is made from the rule, the capture
        // number and the arrival time.
        for (const RuleOutcome::Save& save : outcome.saves) {
            const QString name = ruleSaveName(save.rule, m_number, captured.arrivedAt) + fileExtension(save.format);
            saveCapturedFile(QDir::current().filePath(name), save.format, m_profile, captured,
                             m_module->session().identity());
        }
        if (outcome.sound)
            std::fputs("\a", stderr);
        // May replace the reason "history" set above; m_historyError still makes run() end with an
        // error.
        if (!outcome.stopRule.isEmpty())
            m_stopReason = QStringLiteral("rule »%1«").arg(outcome.stopRule);

        // Without --decode there are no words, and the null setup below tells the log to write the
        // capture's line alone.
        const std::vector<DecodedWord> words = m_decode ? decodeBus(captured, *m_decode) : std::vector<DecodedWord>{};
        // A log that took no more ends the run at once, and "log" replaces any earlier reason.
        if (!m_log.capture(captured.arrivedAt, m_number, m_triggerEventMs, outcome.hits,
                           m_decode ? &*m_decode : nullptr, words))
            return m_stopReason = QStringLiteral("log");
        if (m_progress)
            std::fprintf(stderr, "\rAufzeichnung %d, mit Treffern %d ", m_number, m_hitCaptures);

        // Checked after the log line is written, so the capture that ends the run is logged as
        // well. A reason found above wins over an expired deadline.
        if (!m_stopReason.isEmpty())
            return m_stopReason;
        if (m_deadline.hasExpired())
            return m_stopReason = QStringLiteral("duration");
        return {};
    }

    PortChoice m_port;
    int m_timeoutSeconds;
    // Its sampleTimeCode is set in run(), once the module has identified itself.
    CaptureSetup m_setup;
    SampleTimeChoice m_sampleTime;
    ProfileData m_profile;
    RuleCheck m_rules;
    // Not owned; null without --history. The store must outlive the Monitor.
    HistoryStore* m_history;
    MonitorLog m_log;
    std::optional<BusOptions> m_decode;
    // Empty means no limit.
    std::optional<int> m_captureLimit;
    // Does not expire unless the constructor sets a time.
    QDeadlineTimer m_deadline{QDeadlineTimer::Forever};
    // Null until run() connects.
    std::unique_ptr<ModuleConversation> m_module;
    // The last value the session signalled, logged with each capture; 0 until the first signal.
    qint64 m_triggerEventMs = 0;
    int m_number = 0;
    int m_hitCaptures = 0;
    bool m_failed = false;
    bool m_progress;
    // Empty while the run goes on. The first text set here ends it after the current capture.
    QString m_stopReason;
    QString m_historyError;  ///< why the history took a capture not
};

/// The history of --history, made when it does not exist; its reference, if any.
std::optional<Capture> openHistory(const CliArguments& arguments, HistoryStore& history)
{
    const QString path = arguments.text(QStringLiteral("--history"));
    // An existing file is continued, a missing one is created; both calls report trouble as a text
    // that is empty on success.
    const QString failure
        = QFile::exists(path) ? history.open(path, HistoryStore::Access::Write) : history.create(path);
    if (!failure.isEmpty())
        throw CommandFailure(failure);
    const std::optional<CaptureNumber> reference = history.reference();
    return reference ? history.read(*reference) : std::nullopt;
}

}  // namespace

// Returns the status from run(), or 2 on a CommandFailure, which includes a log or history that
// failed during the run.
int monitorCaptures(const CliArguments& arguments, QTextStream&)
{
    arguments.allowOnly({QStringLiteral("--port"), QStringLiteral("--baud"), QStringLiteral("--timeout"),
                         QStringLiteral("--trigger"), QStringLiteral("--sampletime"), QStringLiteral("--pretrigger"),
                         QStringLiteral("--rules"), QStringLiteral("--history"), QStringLiteral("--log"),
                         QStringLiteral("--decode"), QStringLiteral("--reference"), QStringLiteral("--duration"),
                         QStringLiteral("--captures"), QStringLiteral("--channels")});
    if (!arguments.positional().isEmpty())
        throw UsageError(QStringLiteral("Unerwartet: %1").arg(arguments.positional().join(u' ')));
    // Each of the two sets its own end to the run, so only one may be given.
    if (arguments.has(QStringLiteral("--duration")) && arguments.has(QStringLiteral("--captures")))
        throw UsageError(QStringLiteral("--duration und --captures schließen einander aus."));
    try {
        // Declared before the Monitor, which keeps a pointer to it, and so destroyed after it.
        HistoryStore history;
        const bool withHistory = arguments.has(QStringLiteral("--history"));
        // Opened before the Monitor is built, because its rules take the history's reference in
        // the constructor.
        const std::optional<Capture> historyReference = withHistory ? openHistory(arguments, history) : std::nullopt;
        Monitor monitor(arguments, historyReference, withHistory ? &history : nullptr);
        return monitor.run();
    } catch (const CommandFailure& failure) {
        std::fprintf(stderr, "quennix-cli: %s\n", failure.what());
        return 2;
    }
}

// An option added here must also go into the allowOnly list above. The lines for --port, --baud
// and --timeout come from moduleOptionsHelp().
QString monitorUsage()
{
    return usageLines({QStringLiteral("monitor --trigger MUSTER --sampletime ZEIT|CODE --pretrigger CODE "
                                      "[--rules REGELN.json] [--history VERLAUF.sqlite] [--log LOG.jsonl] "
                                      "[--decode EINSTELLUNG] [--reference DATEI|VERLAUF.sqlite#N] "
                                      "[--duration 8h | --captures N] [--channels 0,1,2] "
                                      "[--port N|COMn|PFAD] [--baud B] [--timeout S]")})
           + helpParagraph(QStringLiteral(
               "Nimmt wie \"Auto\" immer wieder auf, ohne Fenster, beurteilt jede Aufzeichnung mit den Regeln und "
               "tut, was sie verlangen; schreibt ein Protokoll mit einer JSON-Zeile je Aufzeichnung, Wort und "
               "Ereignis. Verschwindet das Modul, wartet es auf seine Rückkehr. Ende wie check."))
           + optionsHeading() + optionHelp(QStringLiteral("--trigger MUSTER"), QStringLiteral("wie bei capture"))
           + optionHelp(QStringLiteral("--sampletime ZEIT|CODE"), QStringLiteral("wie bei capture"))
           + optionHelp(QStringLiteral("--pretrigger CODE"), QStringLiteral("8 (0,0%) bis 1 (87,5%)"))
           + optionHelp(QStringLiteral("--rules REGELN.json"), QStringLiteral("die Regeldatei (docs/rules.md)"))
           + optionHelp(QStringLiteral("--history VERLAUF.sqlite"), QStringLiteral("hängt jede Aufzeichnung an"))
           + optionHelp(QStringLiteral("--log LOG.jsonl"), QStringLiteral("das Protokoll, je Aufzeichnung geschrieben"))
           + optionHelp(QStringLiteral("--decode EINSTELLUNG"),
                        QStringLiteral("dekodiert jede Aufzeichnung und protokolliert ihre Wörter, z. B. "
                                       "uart:rx=3,baud=9600"))
           + optionHelp(QStringLiteral("--reference DATEI|VERLAUF.sqlite#N"),
                        QStringLiteral("die Referenz der Regeln \"differs\""))
           + optionHelp(QStringLiteral("--duration DAUER"), QStringLiteral("so lange, z. B. 90s, 30m, 8h"))
           + optionHelp(QStringLiteral("--captures N"), QStringLiteral("so viele Aufzeichnungen"))
           + optionHelp(QStringLiteral("--channels 0,1,2"), QStringLiteral("die Kanäle gespeicherter Dateien"))
           + moduleOptionsHelp();
}
