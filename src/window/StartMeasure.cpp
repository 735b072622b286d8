// The "Analyse" entries of the measurements: the window "Messungen", the
// pulses its histogram leads to, the trend across a history, and the glitch
// marks on the trace area with the keys that step through them.
#include "window/Start.h"

#include "analysis/GlitchMarks.h"
#include "history/HistoryBrowser.h"
#include "window/DrawSurface.h"
#include "window/MeasurementWindow.h"
#include "window/TrendWindow.h"
#include "window/UserDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

void Start::buildMeasureMenu(QMenu* menu)
{
    QAction* messungen = menu->addAction(QStringLiteral("Messungen …"));
    messungen->setObjectName(QStringLiteral("LA_Messungen"));
    connect(messungen, &QAction::triggered, this, &Start::LA_Messungen_Click);
    QAction* trend = menu->addAction(QStringLiteral("Trend …"));
    trend->setObjectName(QStringLiteral("LA_Trend"));
    connect(trend, &QAction::triggered, this, &Start::LA_Trend_Click);

    // Off at start-up: the trace area shows exactly its usual picture until asked.
    Glitches_Markieren = menu->addAction(QStringLiteral("Glitches markieren"));
    Glitches_Markieren->setObjectName(QStringLiteral("Glitches_Markieren"));
    Glitches_Markieren->setCheckable(true);
    connect(Glitches_Markieren, &QAction::toggled, this, [this] {
        if (view().Flag_Anzeige && capture().Flag_Daten)
            Update_View();
    });

    for (const bool forward : {true, false}) {
        auto* shortcut = new QShortcut(forward ? QKeySequence(Qt::Key_G) : QKeySequence(Qt::SHIFT | Qt::Key_G), this);
        connect(shortcut, &QShortcut::activated, this, [this, forward] { stepGlitch(forward); });
    }
}

void Start::LA_Messungen_Click()
{
    if (!measurementWindow) {
        measurementWindow = std::make_unique<MeasurementWindow>(traceView);
        connect(measurementWindow.get(), &MeasurementWindow::pulseChosen, this, &Start::showPulse);
        connect(measurementWindow.get(), &MeasurementWindow::glitchWidthChanged, this, [this] {
            if (Glitches_Markieren->isChecked() && view().Flag_Anzeige && capture().Flag_Daten)
                Update_View();
        });
    }
    measurementWindow->show();
    measurementWindow->raise();
    measurementWindow->activateWindow();
    measurementsFollowView();
}

void Start::LA_Trend_Click()
{
    const QString path = dialogs.openFileName(QStringLiteral("Verlauf (*.sqlite)"));
    if (path.isEmpty())
        return;
    if (!trendWindow) {
        trendWindow = std::make_unique<TrendWindow>();
        // A dot of the window's own history shows that capture in the main window.
        connect(trendWindow.get(), &TrendWindow::captureChosen, this, [this](qint64 number) {
            if (history->isOpen() && QFileInfo(trendWindow->historyPath()) == QFileInfo(history->path()))
                showFromHistory(number);
        });
    }
    trendWindow->showHistory(path);
}

void Start::measurementsFollowView()
{
    if (!measurementWindow || !measurementWindow->isVisible())
        return;
    std::array<bool, 8> shown{};
    std::array<QString, 8> names;
    for (int n = 0; n < 8; ++n) {
        shown[n] = Kanal[n]->isChecked();
        names[n] = Kanaltext[n]->text();
    }
    measurementWindow->refresh(shown, names);
}

void Start::showPulse(int first, int last)
{
    // Both markers go first, so that neither new place counts as the other
    // marker's (which would remove it); then they are placed as clicks place them.
    view().Marker1_Pos = 0;
    view().Marker2_Pos = 0;
    view().Anzeige_Pos = static_cast<int16_t>(first);
    Update_View();
    Set_Marker(0, first, 1);
    Set_Marker(0, last + 1, 2);
    Show_Messwerte();
    measurementsFollowView();
}

const GlitchList& Start::shownGlitches()
{
    std::vector<int> channels;
    for (int n = 0; n < 8; ++n) {
        if (Kanal[n]->isChecked())
            channels.push_back(n);
    }
    const int width = measurementWindow ? measurementWindow->glitchWidth() : DefaultGlitchWidth;
    const CaptureKey key = CaptureKey::of(capture());
    if (!foundGlitches || foundGlitches->capture != key || foundGlitches->channels != channels
        || foundGlitches->width != width)
        foundGlitches = FoundGlitches{key, channels, width, findGlitches(capture(), channels, width)};
    return foundGlitches->glitches;
}

void Start::drawGlitchMarks(const ChannelSelection& shown)
{
    if (!Glitches_Markieren || !Glitches_Markieren->isChecked() || !capture().Flag_Daten)
        return;
    Samplebox->writePixels(glitchMarkPixels(shownGlitches(), capture(), view(), shown, Samplebox->pixelScale()));
}

void Start::stepGlitch(bool forward)
{
    // Like the other keys: only while the view may move, and only while the glitches show.
    if (!Glitches_Markieren->isChecked() || !capture().Flag_Daten || !view().Flag_Anzeige || !B_For->isEnabled())
        return;
    // From the glitch the last step went to, unless the view has moved since.
    const int from = steppedGlitch && view().Anzeige_Pos == steppedGlitchCentre ? *steppedGlitch : view().Anzeige_Pos;
    const GlitchList& glitches = shownGlitches();
    const std::optional<Glitch> glitch = forward ? glitches.next(from) : glitches.previous(from);
    if (!glitch)
        return;
    view().Anzeige_Pos = static_cast<int16_t>(glitch->first);
    Update_View();
    steppedGlitch = glitch->first;
    steppedGlitchCentre = view().Anzeige_Pos;
}
