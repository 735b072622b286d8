/*
 * Computes the word boxes for a sample range, writes them as pixels and puts their labels on top
 * in one call.
 */
#include "window/AnnotationDrawing.h"

#include "window/DrawSurface.h"

#include <QFontMetrics>

#include <algorithm>

void drawWordBoxes(DrawSurface& surface, const AnnotationSource& source, const Capture& capture, const ViewState& view,
                   int X_Anfang, int X_Ende)
{
    const SurfaceScale scale = surface.pixelScale();
    QFont font = surface.font();
    // The label takes three quarters of a row of y: the box is 1,4 rows high.
    font.setPixelSize(std::max(8, static_cast<int>(scale.rowOf(1.0) * 0.75)));
    const QFontMetrics metrics(font);
    // Label widths are measured with the same font that draws them, so the fit decided here holds
    // on the surface.
    const std::vector<AnnotationBox> boxes
        = annotationBoxes(source, capture, view, X_Anfang, X_Ende, scale,
                          [&metrics](const QString& label) { return metrics.horizontalAdvance(label); });
    surface.writePixels(annotationPixels(boxes));
    std::vector<QRect> places;
    QStringList labels;
    for (const AnnotationBox& box : boxes) {
        // Skipping the box in both lists keeps places and labels paired by index.
        if (box.label.isEmpty())
            continue;
        places.emplace_back(QPoint(box.left, box.top), QPoint(box.right, box.bottom));
        labels << box.label;
    }
    surface.texts(places, labels, Qt::white, font);
}
