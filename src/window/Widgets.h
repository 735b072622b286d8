#pragma once

#include "core/Twips.h"

#include <QColor>
#include <QFont>
#include <QWidget>

/// Small helpers the windows use to lay out their controls as defined in twips.
namespace widgets {

/// The installed plain sans-serif at `points` (fixed pixel size), bold or regular.
QFont font(double points, bool bold);

/// Creates a child of `parent` named `name`, placed at left,top with width×height, all in twips.
template <typename W, typename... Args>
W* make(QWidget* parent, const QString& name, int left, int top, int width, int height, Args&&... args)
{
    auto* w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(name);
    w->setGeometry(px(left), px(top), px(width), px(height));
    return w;
}

/// Background and text colour of a control.
void colour(QWidget* w, const QColor& background, const QColor& text);

/// Text colour only, on a transparent background (labels over the trace area).
void textColour(QWidget* w, const QColor& text);

}  // namespace widgets
