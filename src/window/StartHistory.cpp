// The capture history: the file every capture goes into, the "Verlauf"
// window, stepping through the captures with the keys, and the marks where
// the shown capture differs from the reference.
#include "window/Start.h"

#include "view/PositionRounding.h"

#include "history/HistoryBrowser.h"
#include "view/TraceMapping.h"
#include "window/DrawSurface.h"
#include "window/HistoryWindow.h"
#include "window/UserDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <cmath>

namespace {

const QString historyFilter = QStringLiteral("Quennix-Verlauf (*.sqlite)");

QString withoutHistory(const QString& reason)
{
    return reason + QStringLiteral("\nQuennix arbeitet ohne Verlauf weiter.");
}

QString removalNotice(const QString& path)
{
    return QStringLiteral("Der Verlauf %1 hat seine Größengrenze erreicht: für jede neue Aufzeichnung werden die "
                          "ältesten entfernt, die weder angeheftet noch markiert noch die Referenz sind.")
        .arg(path);
}

/// The colour of the marks of a difference: no trace, marker or trigger uses it.
constexpr uint32_t DifferencePixel = 0xFFFF00FF;

/// The marks of `ranges` between the samples X_Anfang and X_Ende (inclusive)
/// on the channels shown: a band in each channel's row, below its low level
/// and clear of the channel beneath, at least one pixel column wide.
PixelRuns differenceBands(const std::vector<DiffRange>& ranges, const std::array<bool, 8>& shown,
                          const TraceMapping& mapping, const SurfaceScale& scale, int X_Anfang, int X_Ende)
{
    PixelRuns bands;
    for (const DiffRange& range : ranges) {
        if (!shown[range.channel] || range.last < X_Anfang || range.first > X_Ende)
            continue;
        const int first = std::max(range.first, X_Anfang);
        const int end = std::min(range.last, X_Ende) + 1;
        const int left = int(scale.columnOf(mapping.xOf(first)));
        // Every column that holds a part of the range, so that one sample of 32000 shows.
        const int right = std::max(left + 1, int(std::ceil(mapping.xOf(end) * scale.pixelWidth / scale.userWidth)));
        const int top = int(scale.rowOf(TraceMapping::lowY(range.channel) + 0.5));
        const int bottom = std::max(top, int(scale.rowOf(TraceMapping::lowY(range.channel) + 1.25)) - 1);
        bands.runs.push_back({top, bottom, left, right - left, 0});
        if (bands.pixels.size() < size_t(right - left))
            bands.pixels.resize(size_t(right - left), DifferencePixel);
    }
    return bands;
}

}  // namespace

void Start::connectHistory()
{
    history = std::make_unique<HistoryBrowser>();
    openHistory(QStringLiteral("Quennix-Verlauf.sqlite"), HistoryFile::OpenOrCreate);

    connect(&session, &CaptureSession::startPrepared, this, [this] {
        history->liveReplaced();
        // A start the user asked for shows its capture; the restarts of an
        // auto run leave a capture the user stepped back to in view.
        if (B_Start->isEnabled() && !traceView.showsLive())
            showFromHistory(std::nullopt);
    });
    connect(&session, &CaptureSession::captureReady, this, &Start::keepInHistory);

    const auto key = [this](const QKeySequence& sequence, auto handler) {
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, handler);
    };
    for (const QKeySequence& sequence : {QKeySequence(Qt::Key_PageUp), QKeySequence(Qt::CTRL | Qt::Key_Left)})
        key(sequence, [this] { stepHistory(history->previous()); });
    for (const QKeySequence& sequence : {QKeySequence(Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::Key_Right)})
        key(sequence, [this] { stepHistory(history->next()); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { stepHistory(history->first()); });
    key(QKeySequence(Qt::CTRL | Qt::Key_End), [this] { stepHistory(history->last()); });
    key(QKeySequence(Qt::Key_D), [this] { jumpToDifference(true); });
    key(QKeySequence(Qt::SHIFT | Qt::Key_D), [this] { jumpToDifference(false); });
}

void Start::openHistory(const QString& path, HistoryFile how)
{
    const QString error = how == HistoryFile::Create ? history->create(path)
                          : how == HistoryFile::Open ? history->open(path)
                                                     : history->openOrCreate(path);
    if (!error.isEmpty())
        dialogs.message(withoutHistory(error));
    toldOfRemovals = false;
    if (!traceView.showsLive())
        showFromHistory(std::nullopt);
    else
        refreshHistoryWindow();
}

void Start::Verlauf_Oeffnen_Click()
{
    const QString path = dialogs.openFileName(historyFilter);
    if (!path.isEmpty())
        openHistory(path, HistoryFile::Open);
}

void Start::Neuer_Verlauf_Click()
{
    const QString path = dialogs.saveFileName(historyFilter, QStringLiteral("Quennix-Verlauf.sqlite"));
    // An existing file is never replaced: it may be another program's history.
    if (!path.isEmpty())
        openHistory(path, HistoryFile::Create);
}

void Start::Verlauf_Click()
{
    if (!historyWindow) {
        historyWindow = std::make_unique<HistoryWindow>(*history, dialogs);
        connect(historyWindow.get(), &HistoryWindow::captureChosen, this,
                [this](CaptureNumber number) { showFromHistory(number); });
        connect(historyWindow.get(), &HistoryWindow::referenceChanged, this, [this] {
            if (view().Flag_Anzeige && capture().Flag_Daten)
                Update_View();
        });
        refreshDifferences();
    }
    historyWindow->show();
    historyWindow->raise();
}

void Start::keepInHistory()
{
    const Capture& live = session.capture();
    if (!history->isOpen() || !live.Flag_Daten)
        return;
    const HistoryAppend appended = history->append(live);
    if (!appended.stored()) {
        // Told once: the history is closed, so an auto run does not repeat it.
        dialogs.message(withoutHistory(appended.error));
        history->close();
    } else if (!appended.removed.isEmpty() && !toldOfRemovals) {
        toldOfRemovals = true;
        dialogs.message(removalNotice(history->path()));
    }
    refreshHistoryWindow();
}

void Start::liveCaptureReplaced()
{
    history->liveReplaced();
    history->follow();
    refreshHistoryWindow();
}

void Start::stepHistory(std::optional<CaptureNumber> number)
{
    if (number)
        showFromHistory(number);
}

void Start::showFromHistory(std::optional<CaptureNumber> number)
{
    if (!number || history->isLive(*number)) {
        history->follow();
        traceView.showLive();
    } else if (const Capture* held = history->hold(*number)) {
        traceView.showCapture(*held);
    } else {
        dialogs.message(history->lastError());
        refreshHistoryWindow();
        return;
    }
    // A capture shows as it did after its start: zoom 1, both markers removed.
    // Stepping is no readout of the auto run: its count stays.
    traceView.resetForStart();
    const int16_t count = view().Trigger_Anzahl;
    const QString countText = B_Trigger_Anzahl->text();
    Update_View();
    view().Trigger_Anzahl = count;
    B_Trigger_Anzahl->setText(countText);
    refreshHistoryWindow();
}

void Start::refreshHistoryWindow()
{
    if (historyWindow)
        historyWindow->refresh();
}

void Start::refreshDifferences()
{
    const Capture* reference = history->referenceCapture();
    std::optional<CaptureDiff> found;
    QString readout;
    if (reference && capture().Flag_Daten) {
        found.emplace(capture(), *reference);
        readout = found->compared() ? QStringLiteral("Referenz %1: %2 Unterschiede auf %3 Kanälen")
                                          .arg(*history->reference())
                                          .arg(found->rangeCount())
                                          .arg(found->channelCount())
                                    : found->note();
        if (!found->compared())
            found.reset();
    } else if (history->reference()) {
        readout = QStringLiteral("Referenz %1").arg(*history->reference());
    }
    // A jump goes on from the last difference only within the same capture.
    if (capture().arrivedAt != differencesOf)
        differenceCursor.reset();
    differencesOf = capture().arrivedAt;
    differences = std::move(found);
    differencesReadout = readout;
    if (historyWindow)
        historyWindow->showComparison(readout);
}

void Start::drawDifferences(int X_Anfang, int X_Ende)
{
    if (!differences || differences->ranges().empty())
        return;
    std::array<bool, 8> shown{};
    for (int k = 0; k < 8; ++k)
        shown[k] = Kanal[k]->isChecked();
    Samplebox->writePixels(differenceBands(differences->ranges(), shown, TraceMapping::of(capture(), view()),
                                           Samplebox->pixelScale(), X_Anfang, X_Ende));
}

void Start::jumpToDifference(bool forward)
{
    if (!differences || !view().Flag_Anzeige)
        return;
    const int32_t from = differenceCursor.value_or(forward ? -1 : capture().Sample_Anzahl);
    const std::optional<int32_t> found
        = forward ? differences->nextDifference(from) : differences->previousDifference(from);
    if (!found)
        return;
    differenceCursor = *found;
    view().Anzeige_Pos = clampPosition(capture(), *found);
    Update_View();
    QStringList channels;
    for (const DiffRange& range : differences->ranges()) {
        if (range.first == *found)
            channels << QString::number(range.channel);
    }
    if (historyWindow)
        historyWindow->showComparison(differencesReadout
                                      + QStringLiteral("; Unterschied bei Sample %1 (Kanal %2)")
                                            .arg(*found)
                                            .arg(channels.join(QStringLiteral(", "))));
}
