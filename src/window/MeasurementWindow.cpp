/*
 * Measures the capture held by the trace view and presents the figures as a table, a glitch count
 * and a pulse histogram. Data comes in through refresh(), which gathers what the figures depend
 * on, stops if that is unchanged, and otherwise renews the range text, the rows, the count and the
 * bars in turn. The glitch width field runs the same path with the remembered channels and names.
 * A click on a bar or a step to another pulse takes the other direction: the chosen bin and pulse
 * are stored together and then announced by pulseChosen().
 */
#include "window/MeasurementWindow.h"

#include "analysis/ChannelMeasurement.h"
#include "analysis/Glitches.h"
#include "analysis/MeasuredRange.h"
#include "analysis/MeasurementText.h"
#include "view/TraceView.h"
#include "window/HistogramView.h"
#include "window/ToolTips.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The widget starts without a parent. A layout installed on the window gives it one, so each
// result has to be added there to be shown and owned.
template <typename T> T* named(const QString& name)
{
    auto* widget = new T;
    widget->setObjectName(name);
    return widget;
}

/// The table's columns after the channel's name, in this order.
const QStringList columnTitles{
    QStringLiteral("steigende Flanken"), QStringLiteral("fallende Flanken"), QStringLiteral("Frequenz"),
    QStringLiteral("Periode min"),       QStringLiteral("Periode Mittel"),   QStringLiteral("Periode max"),
    QStringLiteral("Periode σ"),         QStringLiteral("High min"),         QStringLiteral("High Mittel"),
    QStringLiteral("High max"),          QStringLiteral("High σ"),           QStringLiteral("Low min"),
    QStringLiteral("Low Mittel"),        QStringLiteral("Low max"),          QStringLiteral("Low σ"),
    QStringLiteral("Tastgrad"),          QStringLiteral("Glitches")};

/// The text of a cell with nothing to measure (no full period, no pulse of a level, no sample period).
const QString nothing = QStringLiteral("–");

/// min, mean, max and σ of a width in seconds, or four empty cells.
std::array<QString, 4> statisticsTexts(const std::optional<Statistics>& seconds, const QLocale& locale)
{
    // A width without statistics still gives four texts, so that the columns after it do not
    // shift.
    if (!seconds)
        return {nothing, nothing, nothing, nothing};
    return {timeText(seconds->min, locale), timeText(seconds->mean, locale), timeText(seconds->max, locale),
            timeText(seconds->sd, locale)};
}

/// The cells of one measured channel, one per column title.
QStringList measurementTexts(const ChannelMeasurement& m, const QLocale& locale)
{
    // The order must follow `columnTitles`: two counts, the frequency, three widths of four texts
    // each, the duty cycle and the glitches, which makes 2 + 1 + 12 + 1 + 1 = 17 cells.
    QStringList cells{QString::number(m.rising), QString::number(m.falling)};
    const std::optional<double> frequency = m.frequencyHz();
    cells << (frequency ? frequencyText(*frequency, locale) : nothing);
    for (const std::optional<Statistics>& width : {m.periodSeconds(), m.highSeconds(), m.lowSeconds()}) {
        for (const QString& text : statisticsTexts(width, locale))
            cells << text;
    }
    // The duty cycle is held as a fraction: 0.25 is shown as 25 with one decimal in the locale's
    // notation.
    cells << (m.duty ? locale.toString(*m.duty * 100, 'f', 1) + QStringLiteral(" %") : nothing);
    cells << QString::number(m.glitches);
    return cells;
}

// Period leaves the switch and shares the final return, so the function has a result on every
// path.
QString kindName(PulseKind kind)
{
    switch (kind) {
    case PulseKind::High:
        return QStringLiteral("High-Pulse");
    case PulseKind::Low:
        return QStringLiteral("Low-Pulse");
    case PulseKind::Period:
        break;
    }
    return QStringLiteral("Perioden");
}

// Compares the kind, the bin width and each bin's lower edge and pulses. The sample period is left
// out on purpose of the result's meaning: updateHistogram() tests it separately.
bool sameBins(const PulseHistogram& a, const PulseHistogram& b)
{
    if (a.kind != b.kind || a.binWidth != b.binWidth || a.bins.size() != b.bins.size())
        return false;
    for (size_t i = 0; i < a.bins.size(); ++i) {
        if (a.bins[i].lowest != b.bins[i].lowest || a.bins[i].pulses != b.bins[i].pulses)
            return false;
    }
    return true;
}

}  // namespace

// Qt::Window makes this a window of its own even when it has a parent. The tool tips follow once
// the controls exist.
MeasurementWindow::MeasurementWindow(const TraceView& traceView, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_traceView(traceView)
{
    setObjectName(QStringLiteral("Messungen"));
    setWindowTitle(QStringLiteral("Messungen"));
    buildControls();
    applyToolTips(*this);
}

void MeasurementWindow::buildControls()
{
    m_range = named<QLabel>(QStringLiteral("L_Bereich"));
    m_table = named<QTableWidget>(QStringLiteral("Messtabelle"));
    // One column more than there are titles: column 0 holds the channel's name, so title i belongs
    // to column i + 1.
    m_table->setColumnCount(int(columnTitles.size()) + 1);
    m_table->setHorizontalHeaderLabels(QStringList{QStringLiteral("Kanal")} + columnTitles);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();

    m_glitchWidth = named<QSpinBox>(QStringLiteral("B_Glitch_Breite"));
    // Range and start value are set before the signal is connected. A valueChanged at this point
    // would run refresh(), which needs the histogram controls created further down.
    m_glitchWidth->setRange(2, 100'000);
    m_glitchWidth->setValue(DefaultGlitchWidth);
    m_glitchWidth->setPrefix(QStringLiteral("kürzer als "));
    m_glitchWidth->setSuffix(QStringLiteral(" Samples"));
    m_glitchCount = named<QLabel>(QStringLiteral("L_Glitches"));
    // The field knows only the width, so the channels and names of the last refresh are used
    // again. The width is part of the compared inputs, hence the new value gets past the early
    // return in refresh().
    connect(m_glitchWidth, &QSpinBox::valueChanged, this, [this](int samples) {
        refresh(m_shown, m_names);
        emit glitchWidthChanged(samples);
    });

    m_histogramChannel = named<QComboBox>(QStringLiteral("B_Histogramm_Kanal"));
    m_histogramKind = named<QComboBox>(QStringLiteral("B_Histogramm_Art"));
    // Each entry carries its PulseKind as data, which updateHistogram() reads back; the order of
    // the entries is therefore free.
    m_histogramKind->addItem(QStringLiteral("High-Breite"), int(PulseKind::High));
    m_histogramKind->addItem(QStringLiteral("Low-Breite"), int(PulseKind::Low));
    m_histogramKind->addItem(QStringLiteral("Periode"), int(PulseKind::Period));
    m_histogram = new HistogramView;
    auto* next = named<QPushButton>(QStringLiteral("B_Naechster_Puls"));
    next->setText(QStringLiteral("Nächster Puls"));
    m_bin = named<QLabel>(QStringLiteral("L_Klasse"));
    // Connected only after the kinds were added: the first entry moves the current index from -1
    // to 0 and would otherwise call updateHistogram() before the histogram view exists.
    connect(m_histogramChannel, &QComboBox::currentIndexChanged, this, &MeasurementWindow::updateHistogram);
    connect(m_histogramKind, &QComboBox::currentIndexChanged, this, &MeasurementWindow::updateHistogram);
    connect(m_histogram, &HistogramView::binClicked, this, &MeasurementWindow::chooseBin);
    connect(m_histogram, &HistogramView::pulseStepRequested, this, &MeasurementWindow::stepPulse);
    // The lambda drops the `checked` flag of clicked(). Connected directly, that flag would arrive
    // as `forward`, and false would step backwards.
    connect(next, &QPushButton::clicked, this, [this] { stepPulse(true); });

    auto* glitches = new QHBoxLayout;
    glitches->addWidget(new QLabel(QStringLiteral("Glitches:")));
    glitches->addWidget(m_glitchWidth);
    glitches->addWidget(m_glitchCount, 1);
    auto* histogramChoices = new QHBoxLayout;
    histogramChoices->addWidget(new QLabel(QStringLiteral("Histogramm:")));
    histogramChoices->addWidget(m_histogramChannel);
    histogramChoices->addWidget(m_histogramKind);
    histogramChoices->addStretch();
    histogramChoices->addWidget(next);
    // Installing the layout on the window makes the window the parent of the widgets added to it.
    // Spare height is shared 2 to 1 between table and histogram.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_range);
    layout->addWidget(m_table, 2);
    layout->addLayout(glitches);
    layout->addLayout(histogramChoices);
    layout->addWidget(m_histogram, 1);
    layout->addWidget(m_bin);
    resize(900, 680);
}

int MeasurementWindow::glitchWidth() const
{
    return m_glitchWidth->value();
}

// Cheap to call on every redraw: the inputs are collected first, and the measuring starts only if
// one of them differs from the last time.
void MeasurementWindow::refresh(const std::array<bool, 8>& kanalShown, const std::array<QString, 8>& kanaltext)
{
    const Capture& capture = m_traceView.capture();
    const MeasuredRange range = measuredRange(capture, m_traceView.viewState());
    const Inputs inputs{CaptureKey::of(capture), capture.Flag_Daten, capture.Takt_Zeit, range.samples,
                        range.betweenMarkers,    kanalShown,         kanaltext,         glitchWidth()};
    // Before the first refresh the optional is empty and equals no inputs, so the first call
    // always goes through.
    if (inputs == m_shownInputs)
        return;
    m_shownInputs = inputs;
    // Has to be stored before the calls below, since shownChannels(), offerHistogramChannels() and
    // fillTable() read these members instead of the parameters.
    m_shown = kanalShown;
    m_names = kanaltext;
    offerHistogramChannels();
    // Without a capture the table loses its rows, and updateHistogram() arrives at a histogram
    // without bins, which also drops the chosen pulse if bars were shown before.
    if (!capture.Flag_Daten) {
        m_range->setText(QStringLiteral("Keine Aufzeichnung"));
        m_table->setRowCount(0);
        m_glitchCount->clear();
        updateHistogram();
        return;
    }
    m_range->setText(
        (range.betweenMarkers ? QStringLiteral("Zwischen Marker 1 und Marker 2") : QStringLiteral("Ganze Aufzeichnung"))
        + QStringLiteral(" (Samples %1 bis %2)").arg(range.samples.from).arg(range.samples.to));
    const std::vector<int> channels = shownChannels();
    fillTable(range.samples, channels);
    // This count ignores the markers and covers the whole capture, while the table's rows are
    // measured over `range`. The two can therefore differ.
    const int count = findGlitches(capture, channels, glitchWidth()).count();
    m_glitchCount->setText(QStringLiteral("%1 in der ganzen Aufzeichnung").arg(count));
    updateHistogram();
}

// Ascending channel numbers, which gives the table and the histogram's channel list the same
// order.
std::vector<int> MeasurementWindow::shownChannels() const
{
    std::vector<int> channels;
    for (int n = 0; n < 8; ++n) {
        if (m_shown[n])
            channels.push_back(n);
    }
    return channels;
}

void MeasurementWindow::fillTable(SampleRange range, const std::vector<int>& channels)
{
    // The cells keep their items and take only texts that changed, and the
    // columns are fitted again only then: a redraw that changes no
    // measurement (a zoom, a scroll) costs no text layout.
    const std::vector<MeasuredChannel> rows = measureChannels(m_traceView.capture(), channels, range, glitchWidth());
    // A different number of rows counts as a change even if the texts of the remaining rows stay
    // the same.
    bool changed = m_table->rowCount() != int(rows.size());
    m_table->setRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row) {
        const MeasuredChannel& measured = rows[size_t(row)];
        // A channel without a measurement gives a list with one text. cells.value() returns an
        // empty string past its end, so the old figures in the other columns are wiped.
        const QStringList cells = measured.measurement ? measurementTexts(*measured.measurement, locale())
                                                       : QStringList{QStringLiteral("keine Flanke")};
        // `|=` evaluates the call in every case; a short-circuiting `||` would stop writing cells
        // after the first change.
        changed |= setCellText(row, 0, m_names[measured.channel]);
        for (int column = 1; column <= int(columnTitles.size()); ++column)
            changed |= setCellText(row, column, cells.value(column - 1));
        // The single text of an unmeasured channel stretches over all 17 figure columns. When the
        // channel has edges again, the span goes back to 1 and the cells behind it reappear.
        const int span = measured.measurement ? 1 : int(columnTitles.size());
        if (m_table->columnSpan(row, 1) != span) {
            m_table->setSpan(row, 1, 1, span);
            changed = true;
        }
    }
    if (changed)
        m_table->resizeColumnsToContents();
}

// Creates the item the first time a cell is written, and the table then owns it. Later calls touch
// it only for a different text, which is what lets fillTable() skip fitting the columns.
bool MeasurementWindow::setCellText(int row, int column, const QString& text)
{
    QTableWidgetItem* item = m_table->item(row, column);
    if (!item) {
        m_table->setItem(row, column, new QTableWidgetItem(text));
        return true;
    }
    if (item->text() == text)
        return false;
    item->setText(text);
    return true;
}

// Rebuilds the channel list only if a name or a number differs, so that an unchanged list is left
// alone during redraws.
void MeasurementWindow::offerHistogramChannels()
{
    QList<std::pair<QString, int>> offered;
    for (const int n : shownChannels())
        offered.append({m_names[n], n});
    // The sizes are compared first; the loop then runs only for equal lengths and ends at the
    // first difference.
    bool same = m_histogramChannel->count() == offered.size();
    for (int i = 0; same && i < offered.size(); ++i) {
        same = m_histogramChannel->itemText(i) == offered[i].first
               && m_histogramChannel->itemData(i).toInt() == offered[i].second;
    }
    if (same)
        return;
    // The choice is remembered by channel number, not by position. If 0, 3 and 5 were offered with
    // 3 chosen and channel 0 is hidden, 3 is found again at index 0.
    const QVariant chosen = m_histogramChannel->currentData();
    // Clearing and filling would change the current index several times and start
    // updateHistogram() each time. refresh() calls it once after the list is complete.
    QSignalBlocker quiet(m_histogramChannel);
    m_histogramChannel->clear();
    for (const auto& [name, n] : offered)
        m_histogramChannel->addItem(name, n);
    // A channel no longer offered gives -1 from findData(), and the first entry is taken. In an
    // empty list the index stays at -1, which updateHistogram() checks for.
    m_histogramChannel->setCurrentIndex(std::max(0, m_histogramChannel->findData(chosen)));
}

// Always counts over the whole capture, regardless of the markers. Without a capture or a channel
// the histogram stays empty.
void MeasurementWindow::updateHistogram()
{
    const Capture& capture = m_traceView.capture();
    PulseHistogram histogram;
    if (capture.Flag_Daten && m_histogramChannel->currentIndex() >= 0) {
        histogram = pulseHistogram(capture, m_histogramChannel->currentData().toInt(),
                                   PulseKind(m_histogramKind->currentData().toInt()), SampleRange::whole(capture));
    }
    // A redraw of the same capture (say after a bar's pulse was shown) keeps
    // the chosen bar, and the drawing as it is.
    if (sameBins(histogram, m_histogram->histogram())) {
        // With equal bins but another sample period the view is given the new histogram, and the
        // chosen bar stays.
        if (histogram.samplePeriodNs != m_histogram->histogram().samplePeriodNs)
            m_histogram->setHistogram(std::move(histogram), m_chosenBin);
    } else {
        // Bin index and pulse belong to the old bins and must be dropped together:
        // showChosenPulse() uses the index unchecked as soon as a pulse is set.
        m_chosenBin = -1;
        m_chosenPulse.reset();
        m_histogram->setHistogram(std::move(histogram), m_chosenBin);
    }
    showChosenPulse();
}

void MeasurementWindow::chooseBin(int bin)
{
    const std::vector<HistogramBin>& bins = m_histogram->histogram().bins;
    if (bin < 0 || bin >= int(bins.size()))
        return;
    m_chosenBin = bin;
    m_chosenPulse = bins[size_t(bin)].pulses.front();
    // The pulse was copied into the member beforehand, and `bins` is not read after this call,
    // which sets the view's histogram anew.
    m_histogram->setHistogram(m_histogram->histogram(), bin);
    showChosenPulse();
    // Sent last, when bin, pulse and text agree. Should a receiver refresh this window in turn,
    // the same bins keep the choice.
    emit pulseChosen(m_chosenPulse->first, m_chosenPulse->last);
}

void MeasurementWindow::stepPulse(bool forward)
{
    const std::vector<HistogramBin>& bins = m_histogram->histogram().bins;
    // Until a bar was clicked there is no pulse to step from, and the request is ignored.
    if (!m_chosenPulse || m_chosenBin < 0 || m_chosenBin >= int(bins.size()))
        return;
    const HistogramBin& bin = bins[size_t(m_chosenBin)];
    // At either end the steps go round to the other.
    m_chosenPulse = forward ? bin.nextAfter(m_chosenPulse->first).value_or(bin.pulses.front())
                            : bin.previousBefore(m_chosenPulse->first).value_or(bin.pulses.back());
    showChosenPulse();
    emit pulseChosen(m_chosenPulse->first, m_chosenPulse->last);
}

// Chooses between three texts: no pulses at all, bars without a choice, and the chosen pulse with
// its place in its bin.
void MeasurementWindow::showChosenPulse()
{
    const PulseHistogram& histogram = m_histogram->histogram();
    if (histogram.bins.empty()) {
        m_bin->setText(QStringLiteral("Keine %1 in der ganzen Aufzeichnung").arg(kindName(histogram.kind)));
        return;
    }
    if (!m_chosenPulse) {
        m_bin->setText(
            QStringLiteral("%1 %2 in der ganzen Aufzeichnung; ein Klick auf einen Balken zeigt seinen ersten Puls")
                .arg(histogram.pulseCount())
                .arg(kindName(histogram.kind)));
        return;
    }
    const HistogramBin& bin = histogram.bins[size_t(m_chosenBin)];
    // The choice is stored as a sample span, so its place is looked up in the bin. The distance
    // counts from 0 and the text from 1: the third pulse has distance 2 and is shown as 3.
    const auto at = std::find(bin.pulses.begin(), bin.pulses.end(), *m_chosenPulse);
    m_bin->setText(QStringLiteral("%1 bis %2: Puls %3 von %4, Samples %5 bis %6")
                       .arg(m_histogram->widthText(bin.lowest), m_histogram->widthText(bin.highest))
                       .arg(at - bin.pulses.begin() + 1)
                       .arg(bin.count())
                       .arg(m_chosenPulse->first)
                       .arg(m_chosenPulse->last));
}
