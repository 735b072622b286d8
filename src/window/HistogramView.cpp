/*
 * Paints a pulse histogram as bars and reports clicks and key presses on it as signals.
 * setHistogram() stores the bins and the highlighted one; paintEvent() then draws the frame, the
 * bars from barRect() and the labels. A click goes through binAt() to binClicked(), but the
 * highlight moves only when setHistogram() is called with the new choice.
 */
#include "window/HistogramView.h"

#include "view/MeasurementFormat.h"
#include "window/PlotFrame.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

/// Room for the count at the top of the value axis, in pixels.
constexpr int LeftMargin = 40;

}  // namespace

HistogramView::HistogramView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Histogramm"));
    // Key presses reach only a widget with the focus; this policy lets it be taken by Tab as well
    // as by a click.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(240, 120);
}

void HistogramView::setHistogram(PulseHistogram histogram, int chosen)
{
    m_histogram = std::move(histogram);
    m_chosen = chosen;
    update();
}

QRect HistogramView::plotArea() const
{
    return ::plotArea(*this, LeftMargin);
}

QRect HistogramView::barRect(int bin) const
{
    const int count = int(m_histogram.bins.size());
    if (bin < 0 || bin >= count)
        return {};
    // Starts at 1 so that bins which are all empty do not divide by zero below.
    int fullest = 1;
    for (const HistogramBin& b : m_histogram.bins)
        fullest = std::max(fullest, b.count());
    const QRect area = plotArea();
    // Both edges come from the same formula, so neighbouring columns meet without rounding gaps.
    // With 3 bins over 100 pixels from x = 40, the columns start at 40, 73 and 106, and the last
    // ends before 140.
    const int left = area.left() + area.width() * bin / count;
    const int right = area.left() + area.width() * (bin + 1) / count;
    const int height = std::max(1, area.height() * m_histogram.bins[size_t(bin)].count() / fullest);
    // One pixel between neighbouring bars where there is room for it.
    const int gap = right - left > 3 ? 1 : 0;
    return QRect(QPoint(left, area.bottom() - height + 1), QPoint(right - 1 - gap, area.bottom()));
}

int HistogramView::binAt(int x) const
{
    const int count = int(m_histogram.bins.size());
    const QRect area = plotArea();
    if (count == 0 || x < area.left() || x > area.right())
        return -1;
    // Only x counts, so a click above a short bar still finds its bin. With 3 bins over 100
    // pixels, 50 pixels in gives 50 * 3 / 100 = 1.
    return std::clamp((x - area.left()) * count / area.width(), 0, count - 1);
}

QString HistogramView::widthText(int samples) const
{
    if (const std::optional<TimeAxis> axis = m_histogram.timeAxis())
        return formatMeasurement(samples * axis->unitsPerSample, locale()) + QLatin1Char(' ') + axis->unit;
    return QStringLiteral("%1 Samples").arg(samples);
}

void HistogramView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = plotArea();
    // front() and back() below need at least one bin, so nothing after this return may run on an
    // empty histogram.
    if (!drawPlotFrame(painter, *this, area, !m_histogram.bins.empty(), QStringLiteral("keine Pulse")))
        return;
    int fullest = 0;
    for (int bin = 0; bin < int(m_histogram.bins.size()); ++bin) {
        fullest = std::max(fullest, m_histogram.bins[size_t(bin)].count());
        painter.fillRect(barRect(bin), bin == m_chosen ? QColor(0, 160, 0) : QColor(40, 90, 200));
    }
    drawAxisLabels(painter, area, LeftMargin, QStringLiteral("0"), QString::number(fullest),
                   widthText(m_histogram.bins.front().lowest), widthText(m_histogram.bins.back().highest));
}

void HistogramView::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    const int bin = binAt(event->position().toPoint().x());
    if (event->button() == Qt::LeftButton && bin >= 0)
        emit binClicked(bin);
}

void HistogramView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_N) {
        // Other keys go on to the base class, which lets the parent widgets have them.
        QWidget::keyPressEvent(event);
        return;
    }
    emit pulseStepRequested(!(event->modifiers() & Qt::ShiftModifier));
}
