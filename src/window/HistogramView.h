#pragma once

#include "analysis/PulseHistogram.h"

#include <QWidget>

/// A drawing of a pulse histogram: one bar per bin, as tall as its count
/// against the fullest bin, the width axis labelled in the readouts' time
/// units (in samples while the sample period is unknown). A click on a bin's
/// column chooses it; "N" asks for the chosen bin's next pulse, Shift+N for
/// its previous one.
class HistogramView : public QWidget {
    Q_OBJECT
public:
    explicit HistogramView(QWidget* parent = nullptr);

    /// Shows `histogram` with bin `chosen` highlighted (−1 for none).
    void setHistogram(PulseHistogram histogram, int chosen);
    const PulseHistogram& histogram() const { return m_histogram; }

    /// The painted bar of `bin` in pixels, at least one pixel tall.
    QRect barRect(int bin) const;
    /// The text under the axis at a width of `samples` samples ("12,500 µs").
    QString widthText(int samples) const;

signals:
    /// The user clicked on the column of `bin`.
    void binClicked(int bin);
    /// "N" (forward) or Shift+N (back) was pressed.
    void pulseStepRequested(bool forward);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QSize sizeHint() const override { return {420, 200}; }

private:
    /// The area the bars take, inside the margins of the labels.
    QRect plotArea() const;
    int binAt(int x) const;

    PulseHistogram m_histogram;
    int m_chosen = -1;
};
