#pragma once

#include "analysis/TrendMetric.h"
#include "history/HistoryTrend.h"

#include <QWidget>

#include <optional>
#include <vector>

/// A drawing of a trend: one dot per capture with a value, its arrival time
/// across (the capture's place in the history when some capture has no time),
/// its value up. A click near a dot chooses that capture.
class TrendView : public QWidget {
    Q_OBJECT
public:
    explicit TrendView(QWidget* parent = nullptr);

    void setTrend(std::vector<TrendPoint> points, Metric metric);
    const std::vector<TrendPoint>& points() const { return m_points; }

    /// The pixel of point `index`; nothing for a point without a value.
    std::optional<QPoint> dotOf(size_t index) const;

signals:
    /// The dot of this capture was clicked.
    void captureChosen(qint64 number);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QSize sizeHint() const override { return {520, 240}; }

private:
    QRect plotArea() const;
    /// The value as the readouts write it, for the axis.
    QString valueText(double value) const;
    /// Where a point lies across, 0 … 1.
    double across(size_t index) const;

    std::vector<TrendPoint> m_points;
    Metric m_metric = Metric::Duty;
    double m_lowest = 0;
    double m_highest = 1;
    bool m_byTime = false;
};
