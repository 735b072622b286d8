/*
 * Places the points of a trend as dots and turns a click near a dot into the number of its
 * capture. setTrend settles the value range and the kind of horizontal axis; painting and clicking
 * then both go through dotOf, so a click is measured against the very pixels that were drawn. A
 * point without a value keeps its place across, but gets no dot and does not count for the range.
 */
#include "window/TrendView.h"

#include "analysis/MeasurementText.h"
#include "window/PlotFrame.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

/// Room for the values at the ends of the value axis, in pixels.
constexpr int LeftMargin = 80;
/// How far from a dot a click still chooses it, in pixels.
constexpr int ClickReach = 8;

}  // namespace

TrendView::TrendView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Trend"));
    setMinimumSize(300, 140);
}

void TrendView::setTrend(std::vector<TrendPoint> points, Metric metric)
{
    m_points = std::move(points);
    m_metric = metric;
    // Time is used only when all points have one and the last is later than the first, which keeps
    // the divisor in across() above zero.
    m_byTime = !m_points.empty() && std::all_of(m_points.begin(), m_points.end(), [](const TrendPoint& p) {
        return p.arrivedAt.isValid();
    }) && m_points.front().arrivedAt < m_points.back().arrivedAt;
    bool any = false;
    for (const TrendPoint& point : m_points) {
        if (!point.value)
            continue;
        // The first value replaces the range left by the previous trend; only later ones are
        // compared with it.
        m_lowest = any ? std::min(m_lowest, *point.value) : *point.value;
        m_highest = any ? std::max(m_highest, *point.value) : *point.value;
        any = true;
    }
    // dotOf divides by the height of the range, so it must not be zero: a lone value 5 gives 4 to
    // 6, no value at all gives -1 to 1.
    if (!any || m_highest == m_lowest) {
        // A flat trend lies in the middle.
        const double middle = any ? m_lowest : 0;
        m_lowest = middle - 1;
        m_highest = middle + 1;
    }
    update();
}

QRect TrendView::plotArea() const
{
    return ::plotArea(*this, LeftMargin);
}

double TrendView::across(size_t index) const
{
    // A lone point goes to the middle; by index it would be divided by zero.
    if (m_points.size() < 2)
        return 0.5;
    if (!m_byTime)
        return double(index) / double(m_points.size() - 1);
    const qint64 first = m_points.front().arrivedAt.toMSecsSinceEpoch();
    const qint64 last = m_points.back().arrivedAt.toMSecsSinceEpoch();
    return double(m_points[index].arrivedAt.toMSecsSinceEpoch() - first) / double(last - first);
}

std::optional<QPoint> TrendView::dotOf(size_t index) const
{
    if (index >= m_points.size() || !m_points[index].value)
        return std::nullopt;
    const QRect area = plotArea();
    const double up = (*m_points[index].value - m_lowest) / (m_highest - m_lowest);
    // The -1 keeps share 1 on the last pixel inside: with a width of 101 it lands on left + 100.
    // Pixels count downwards, so the height is subtracted.
    return QPoint(area.left() + int(std::lround(across(index) * (area.width() - 1))),
                  area.bottom() - int(std::lround(up * (area.height() - 1))));
}

QString TrendView::valueText(double value) const
{
    switch (m_metric) {
    case Metric::Frequency:
        // A flat trend at 0 has its lower end at -1; the axis shows 0 there, as no frequency or
        // time is negative.
        return frequencyText(std::max(0.0, value), locale());
    case Metric::Period:
    case Metric::High:
    case Metric::Low:
        return timeText(std::max(0.0, value), locale());
    case Metric::Duty:
        return locale().toString(value * 100, 'f', 1) + QStringLiteral(" %");
    case Metric::Rising:
    case Metric::Falling:
    case Metric::Glitches:
        break;
    }
    return locale().toString(value, 'f', 0);
}

void TrendView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = plotArea();
    // The labels below read the first and the last point, so an empty trend must end here.
    if (!drawPlotFrame(painter, *this, area, !m_points.empty(), QStringLiteral("keine Aufzeichnungen")))
        return;
    const auto label = [this](const TrendPoint& p) {
        return m_byTime ? p.arrivedAt.toLocalTime().toString(QStringLiteral("dd.MM. hh:mm:ss"))
                        : QStringLiteral("Nr. %1").arg(p.number);
    };
    drawAxisLabels(painter, area, LeftMargin, valueText(m_lowest), valueText(m_highest), label(m_points.front()),
                   label(m_points.back()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 90, 200));
    for (size_t i = 0; i < m_points.size(); ++i) {
        if (const std::optional<QPoint> dot = dotOf(i))
            painter.drawEllipse(*dot, 2, 2);
    }
}

void TrendView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    std::optional<size_t> nearest;
    // One more than the reach, compared with "less than": 5 across and 3 down (8) still counts, 5
    // and 4 (9) does not. Of equally near dots the first wins.
    int nearestDistance = ClickReach + 1;
    for (size_t i = 0; i < m_points.size(); ++i) {
        if (const std::optional<QPoint> dot = dotOf(i)) {
            const int distance = (*dot - at).manhattanLength();
            if (distance < nearestDistance) {
                nearest = i;
                nearestDistance = distance;
            }
        }
    }
    if (nearest)
        emit captureChosen(m_points[*nearest].number);
}
