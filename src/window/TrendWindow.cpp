/*
 * Shows the trend of one metric and channel of a history, with lists to choose both. The lists and
 * the button all lead to redraw, which reads the points from the store again, passes them to the
 * view and writes their number below. showHistory has to open the store first; until then redraw
 * does nothing.
 */
#include "window/TrendWindow.h"

#include "history/HistoryTrend.h"
#include "window/ToolTips.h"
#include "window/TrendView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

/// The metrics as the list offers them, in the order of AllMetrics.
QString metricCaption(Metric metric)
{
    switch (metric) {
    case Metric::Frequency:
        return QStringLiteral("Frequenz");
    case Metric::Period:
        return QStringLiteral("Periode (Mittel)");
    case Metric::High:
        return QStringLiteral("High-Breite (Mittel)");
    case Metric::Low:
        return QStringLiteral("Low-Breite (Mittel)");
    case Metric::Duty:
        return QStringLiteral("Tastgrad");
    case Metric::Rising:
        return QStringLiteral("steigende Flanken");
    case Metric::Falling:
        return QStringLiteral("fallende Flanken");
    case Metric::Glitches:
        // Leaves the switch for the return at the end, which also gives a text for a value outside
        // the enumeration.
        break;
    }
    return QStringLiteral("Glitches");
}

}  // namespace

TrendWindow::TrendWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Trend_Fenster"));
    setWindowTitle(QStringLiteral("Trend"));
    m_channel = new QComboBox;
    m_channel->setObjectName(QStringLiteral("B_Trend_Kanal"));
    for (int n = 0; n < 8; ++n)
        m_channel->addItem(QStringLiteral("Kanal %1").arg(n), n);
    m_metric = new QComboBox;
    m_metric->setObjectName(QStringLiteral("B_Trend_Metrik"));
    // The metric travels as item data, so redraw depends neither on the caption nor on the place
    // in the list.
    for (const Metric metric : AllMetrics)
        m_metric->addItem(metricCaption(metric), int(metric));
    m_metric->setCurrentIndex(m_metric->findData(int(Metric::Duty)));
    auto* reload = new QPushButton(QStringLiteral("Neu lesen"));
    reload->setObjectName(QStringLiteral("B_Trend_Neu"));
    m_view = new TrendView;
    m_note = new QLabel;
    m_note->setObjectName(QStringLiteral("L_Trend"));
    // Connected only after the lists are filled and Duty is chosen, so that setting them up calls
    // no redraw.
    connect(m_channel, &QComboBox::currentIndexChanged, this, &TrendWindow::redraw);
    connect(m_metric, &QComboBox::currentIndexChanged, this, &TrendWindow::redraw);
    connect(reload, &QPushButton::clicked, this, &TrendWindow::redraw);
    connect(m_view, &TrendView::captureChosen, this, &TrendWindow::captureChosen);

    auto* choices = new QHBoxLayout;
    choices->addWidget(m_channel);
    choices->addWidget(m_metric);
    choices->addStretch();
    choices->addWidget(reload);
    auto* layout = new QVBoxLayout(this);
    // The controls were made without a parent; the layouts make them children of the window, which
    // then deletes them.
    layout->addLayout(choices);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_note);
    resize(640, 360);
    applyToolTips(*this);
}

void TrendWindow::showHistory(const QString& path)
{
    m_store.close();
    if (const QString error = m_store.open(path, HistoryStore::Access::ReadOnly); !error.isEmpty()) {
        // Clears the dots of the history shown before, which would otherwise stand above the error
        // text.
        m_view->setTrend({}, Metric::Duty);
        m_note->setText(error);
    } else {
        redraw();
    }
    show();
    raise();
    activateWindow();
}

void TrendWindow::redraw()
{
    // A choice made while no history is open leaves the note alone, so an error text stays
    // readable.
    if (!m_store.isOpen())
        return;
    const auto metric = Metric(m_metric->currentData().toInt());
    std::vector<TrendPoint> points = historyTrend(m_store, m_channel->currentData().toInt(), metric);
    // The count is taken before the points are moved into the view.
    m_note->setText(QStringLiteral("%1 Aufzeichnungen in %2").arg(points.size()).arg(m_store.path()));
    m_view->setTrend(std::move(points), metric);
}
