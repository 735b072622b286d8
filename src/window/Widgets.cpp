#include "window/Widgets.h"

#include <QPalette>

namespace widgets {

QFont font(double points, bool bold)
{
    // Liberation Sans has the widths of the classic Windows sans-serif the
    // layout was made for; DejaVu Sans serves where it is missing.
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(fontPixels(points));
    f.setBold(bold);
    return f;
}

void colour(QWidget* w, const QColor& background, const QColor& text)
{
    QPalette p = w->palette();
    // A disabled box keeps the look of a disabled one: grey text on the window colour.
    const QColor disabledBase = p.color(QPalette::Disabled, QPalette::Window);
    const QColor disabledText = p.color(QPalette::Disabled, QPalette::Text);
    for (auto role : {QPalette::Base, QPalette::Window, QPalette::Button})
        p.setColor(role, background);
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        p.setColor(role, text);
    p.setColor(QPalette::Disabled, QPalette::Base, disabledBase);
    p.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void textColour(QWidget* w, const QColor& text)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, text);
    w->setPalette(p);
    w->setAutoFillBackground(false);
    w->setAttribute(Qt::WA_TranslucentBackground);
}

}  // namespace widgets
