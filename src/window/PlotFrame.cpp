/*
 * Divides a widget into a plot area and label margins and paints the background, axes and labels
 * around it. A plot gets its area first, draws the frame, and adds the labels with the same left
 * margin.
 */
#include "window/PlotFrame.h"

#include <QPainter>
#include <QWidget>

namespace {

// Used for the area and again for the labels below it, so both change together.
constexpr int BottomMargin = 20;
constexpr int Margin = 8;

}  // namespace

QRect plotArea(const QWidget& widget, int leftMargin)
{
    return widget.rect().adjusted(leftMargin, Margin, -Margin, -BottomMargin);
}

bool drawPlotFrame(QPainter& painter, const QWidget& widget, const QRect& area, bool hasData, const QString& empty)
{
    painter.fillRect(widget.rect(), widget.palette().base());
    // The pen stays set for later drawing.
    painter.setPen(widget.palette().text().color());
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topLeft());
    if (!hasData)
        painter.drawText(area, Qt::AlignCenter, empty);
    return hasData;
}

void drawAxisLabels(QPainter& painter, const QRect& area, int leftMargin, const QString& lowest, const QString& highest,
                    const QString& first, const QString& last)
{
    // Leaves 4 pixels before the axis: a margin of 50 gives labels 46 wide.
    const QRect values(0, area.top(), leftMargin - 4, area.height());
    painter.drawText(values, Qt::AlignRight | Qt::AlignTop, highest);
    painter.drawText(values, Qt::AlignRight | Qt::AlignBottom, lowest);
    const QRect below(area.left(), area.bottom() + 2, area.width(), BottomMargin - 2);
    painter.drawText(below, Qt::AlignLeft | Qt::AlignTop, first);
    painter.drawText(below, Qt::AlignRight | Qt::AlignTop, last);
}
