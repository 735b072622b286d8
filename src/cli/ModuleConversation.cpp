/*
 * Turns the signal-driven capture session into blocking steps for a command. identify() and
 * capture() connect slots, start something on the session and then sit in waitForStep, whose local
 * event loop delivers the session's signals. The slots record a result in m_outcome, where the
 * first one stands, and a short timer notices it and leaves the loop. waitForStep sets the outcome
 * back for the next step and turns anything but success into a CommandFailure, after stopping and
 * shutting down the session. An interrupt only sets a flag, which the same timer looks at.
 */
#include "cli/ModuleConversation.h"

#include "cli/CliArguments.h"
#include "cli/HelpText.h"
#include "core/Protocol.h"
#include "session/QtSerialComm.h"

#include <QEventLoop>
#include <QFileInfo>

#include <QTimer>
#include <atomic>

#include <cstdio>

QSet<QString> moduleOptions()
{
    return {QStringLiteral("--port"), QStringLiteral("--baud"), QStringLiteral("--timeout")};
}

QString moduleOptionsHelp()
{
    return optionHelp(QStringLiteral("--port N|COMn|PFAD"),
                      QStringLiteral("die Schnittstelle: 1 bis 9 oder COM1 bis COM9 öffnen wie \"Com\u00A0n\" im "
                                     "Fenster (die Datei COMn im Arbeitsordner, sonst /dev/ttyS<n-1>), ein PFAD das "
                                     "Gerät selbst; ohne die Option der Port aus Quennix.ini im Arbeitsordner "
                                     "(nur gelesen), sonst 1"))
           + optionHelp(QStringLiteral("--baud B"),
                        QStringLiteral("die Baudrate; ohne die Option die aus Quennix.ini, sonst 500000"))
           + optionHelp(QStringLiteral("--timeout S"),
                        QStringLiteral("so viele Sekunden wartet jeder Schritt auf das Modul (1 bis 86400, sonst 5)"));
}

int moduleTimeout(const CliArguments& arguments)
{
    return arguments.number(QStringLiteral("--timeout"), 1, 86400, 5);
}

// The session owns the serial object through the unique_ptr; m_serial is a plain pointer to it,
// valid only while the session keeps it. Since m_session is initialised from m_serial, m_serial
// has to be declared before it in the class.
ModuleConversation::ModuleConversation(const PortChoice& port, int timeoutSeconds)
    : m_port(port)
    , m_timeoutSeconds(timeoutSeconds)
    , m_serial(new QtSerialComm)
    , m_session(std::unique_ptr<SerialComm>(m_serial))
{
    // Qt would look for a bare name in /dev; the user means the working directory.
    m_serial->setDevicePath(QFileInfo(port.device).absoluteFilePath());
    m_session.setPort({port.comPort, port.baudrate});

    connect(&m_session, &CaptureSession::message, this, [this](const QString& text) {
        // The identification shows the module's reply; the command prints it its own way.
        if (m_session.awaited().Flag_Kennung && text.contains(QLatin1String(Protocol::ModuleName)))
            return;
        if (m_outcome == Outcome::Failed)
            return;  // said in the user's words instead
        std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    connect(&m_session, &CaptureSession::lampChanged, this, [this](Lamp colour) {
        if (colour == Lamp::Red)
            fail(portProblem(m_port.device));
    });
    connect(&m_session, &CaptureSession::deviceLost, this, [this] {
        fail(QStringLiteral("Das Modul an %1 ist nicht mehr erreichbar (Verbindung unterbrochen).").arg(m_port.device));
    });
    // The carriage return makes each count overwrite the one before; waitForStep ends the line
    // when the step is over.
    connect(m_serial, &QtSerialComm::bytesArrived, this, [this](qsizetype pending) {
        if (m_progress && !m_session.awaited().Flag_Kennung)
            std::fprintf(stderr, "\rEmpfangen: %lld Bytes ", static_cast<long long>(pending));
    });
}

// The first result stands: when a red lamp and a lost device are both reported, the user reads the
// text of whichever came first.
void ModuleConversation::fail(const QString& text)
{
    if (m_outcome != Outcome::Pending)
        return;
    m_failure = text;
    m_outcome = Outcome::Failed;
}

namespace {
std::atomic<bool> interruptRequested{false};
// A handler can interrupt the very code that reads the flag, so an atomic built on a lock could
// block for good.
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
}  // namespace

void ModuleConversation::requestInterrupt()
{
    interruptRequested = true;
}

bool ModuleConversation::interrupted()
{
    return interruptRequested;
}

// Waits until a slot, the time limit or an interrupt has settled the outcome. Loop and timers are
// local, so their connections end with the call. Returning normally means Done; after an exception
// the session is shut down.
void ModuleConversation::waitForStep(const QString& what)
{
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, [this] {
        if (m_outcome == Outcome::Pending)
            m_outcome = Outcome::TimedOut;
    });
    // The outcome is set by slots, an interrupt by a signal handler; look at both often.
    QTimer poll;
    // The interrupt flag is not cleared here, so a later step that is still pending would end as
    // interrupted too. A result that arrived before the interrupt is kept.
    connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
        if (interruptRequested && m_outcome == Outcome::Pending)
            m_outcome = Outcome::Interrupted;
        if (m_outcome != Outcome::Pending)
            loop.quit();
    });
    // The longest limit, 86400 s, makes 86,400,000 ms and still fits an int.
    limit.start(m_timeoutSeconds * 1000);
    poll.start(10);
    // A slot may already have run while the step was being started, for instance for a port that
    // cannot be opened; then there is nothing to wait for.
    if (m_outcome == Outcome::Pending)
        loop.exec();
    if (m_progress)
        std::fprintf(stderr, "\n");

    // Setting it back to Pending lets the next step record its own result; a Done left standing
    // would end that step at once.
    const Outcome outcome = std::exchange(m_outcome, Outcome::Pending);
    if (outcome == Outcome::Done)
        return;
    // Whatever ended the wait, the module stops and the port is released.
    m_session.stop();
    m_session.shutDown();
    switch (outcome) {
    case Outcome::TimedOut:
        throw CommandFailure(QStringLiteral("Keine Antwort vom Modul an %1 innerhalb von %2 s (%3).")
                                 .arg(m_port.device)
                                 .arg(m_timeoutSeconds)
                                 .arg(what));
    case Outcome::Interrupted:
        throw CommandFailure(QStringLiteral("Abgebrochen (%1).").arg(what));
    default:
        throw CommandFailure(m_failure);
    }
}

void ModuleConversation::identify()
{
    // Any completed identification ends the wait, and who answered is judged afterwards. A foreign
    // device therefore gets a message of its own instead of a timeout.
    bool fromModule = false;
    const QMetaObject::Connection done
        = connect(&m_session, &CaptureSession::identificationDone, this, [this, &fromModule](bool named) {
              fromModule = named;
              if (m_outcome == Outcome::Pending)
                  m_outcome = Outcome::Done;
          });
    m_session.reset(CaptureSetup{});
    waitForStep(QStringLiteral("Kennung"));
    disconnect(done);
    if (!fromModule)
        throw CommandFailure(QStringLiteral("Die Antwort an %1 kommt nicht vom Modul (kein \"%2\" darin).")
                                 .arg(m_port.device, QString::fromLatin1(Protocol::ModuleName).trimmed()));
}

// Runs `count` captures as one automatic series and calls `ready` after each, numbered from 1. The
// time limit applies to each capture separately, not to the series.
void ModuleConversation::capture(const CaptureSetup& setup, int count,
                                 const std::function<void(int, const Capture&)>& ready)
{
    int started = 0;
    const QMetaObject::Connection onStart = connect(&m_session, &CaptureSession::captureStarted, this, [&] {
        // The last capture of the run is not followed by another.
        if (++started == count)
            m_session.setAutoRepeat(false);
    });
    const QMetaObject::Connection onReady = connect(&m_session, &CaptureSession::captureReady, this, [this] {
        if (m_outcome == Outcome::Pending)
            m_outcome = Outcome::Done;
    });
    m_session.setAutoRepeat(count > 1);
    m_session.start(setup);
    for (int i = 1; i <= count; ++i) {
        waitForStep(QStringLiteral("Aufzeichnung %1").arg(i));
        ready(i, m_session.capture());
        // A request to end the series takes effect after the capture at hand has been delivered,
        // and reading it clears it for the next run. Only before the last capture is stop()
        // needed, because by then the repeat is already off.
        if (std::exchange(m_runEnds, false)) {
            if (i < count)
                m_session.stop();
            break;
        }
    }
    disconnect(onStart);
    disconnect(onReady);
}
