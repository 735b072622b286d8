#pragma once

#include <QRect>
#include <QString>

class QPainter;
class QWidget;

/// Where the plots of the measurement windows draw: their area inside the
/// margins that hold the labels of the value axis (left) and the width or
/// time axis (below), in pixels of `widget`.
QRect plotArea(const QWidget& widget, int leftMargin);

/// Paints the plot's background and its two axes; while there is nothing to
/// plot, `empty` in the middle instead. Returns whether there is something.
bool drawPlotFrame(QPainter& painter, const QWidget& widget, const QRect& area, bool hasData, const QString& empty);

/// The labels at both ends of the value axis (left of the area) and of the axis below it.
void drawAxisLabels(QPainter& painter, const QRect& area, int leftMargin, const QString& lowest, const QString& highest,
                    const QString& first, const QString& last);
