/*
 * Keeps a drawing in an image of the widget's size and turns mouse and wheel events into signals
 * in user coordinates. The drawing calls bring the image to the widget's size through
 * fitPicture(), paint into it and ask for an update; paintEvent() merely copies the image to the
 * screen. Positions given to line(), lines() and box() are mapped by pixelScale(), while texts()
 * and writePixels() take pixels. m_blank tracks whether the image is still plain background, and
 * m_leftPress with m_dragging carry a left press through the moves to its release.
 */
#include "window/DrawSurface.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>

DrawSurface::DrawSurface(QWidget* parent)
    : QWidget(parent)
{
    // Qt then does not erase the widget before paintEvent(), which covers the whole area with the
    // picture anyway.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Changes only how later coordinates are mapped: pixels already drawn stay where they are until
// the caller clears and draws again.
void DrawSurface::scale(double width, double height)
{
    // A zero-sized system (no module identified yet) would divide by zero.
    m_userWidth = width > 0 ? width : 1;
    m_userHeight = height > 0 ? height : 1;
}

void DrawSurface::clear()
{
    fitPicture();
    m_picture.fill(m_background);
    m_blank = true;
    update();
}

// Goes through clear(), so a new background also erases the drawing, and blankPixel() stays in
// step with the picture.
void DrawSurface::setBackground(const QColor& colour)
{
    m_background = colour;
    clear();
}

// Built anew on each call from the current widget size, so drawing and mouse positions follow a
// resize without a new scale().
SurfaceScale DrawSurface::pixelScale() const
{
    return {m_userWidth, m_userHeight, width(), height()};
}

QPointF DrawSurface::toPixel(double x, double y) const
{
    const SurfaceScale scale = pixelScale();
    return {scale.columnOf(x), scale.rowOf(y)};
}

QPointF DrawSurface::toUser(const QPointF& pixel) const
{
    const SurfaceScale scale = pixelScale();
    return {scale.userX(pixel.x()), scale.userY(pixel.y())};
}

std::optional<uint32_t> DrawSurface::blankPixel() const
{
    if (!m_blank)
        return std::nullopt;
    // rgb() has the same 0xAARRGGBB layout as a pixel of the picture, so callers can compare the
    // two directly.
    return m_background.rgb();
}

void DrawSurface::line(double x1, double y1, double x2, double y2, const QColor& colour)
{
    fitPicture();
    QPainter painter(&m_picture);
    painter.setPen(QPen(colour, 0));  // cosmetic: one pixel whatever the scale
    painter.drawLine(toPixel(x1, y1), toPixel(x2, y2));
    m_blank = false;
    update();
}

void DrawSurface::lines(const std::vector<TraceSegment>& segments)
{
    fitPicture();
    QPainter painter(&m_picture);
    for (const TraceSegment& s : segments) {
        painter.setPen(QPen(QColor(QRgb(static_cast<uint32_t>(s.colour))), 0));
        painter.drawLine(toPixel(s.x1, s.y1), toPixel(s.x2, s.y2));
    }
    // An empty list draws nothing and must not end the blank state.
    m_blank = m_blank && segments.empty();
    update();
}

void DrawSurface::box(double x1, double y1, double x2, double y2, const QColor& colour)
{
    fitPicture();
    // An integer QRect holds the pixels of both corners, so even a mark
    // narrower than a pixel (8 samples of 32000 on the overview strip) shows.
    const QRect pixels(toPixel(x1, y1).toPoint(), toPixel(x2, y2).toPoint());
    QPainter painter(&m_picture);
    painter.fillRect(pixels.normalized(), colour);
    m_blank = false;
    update();
}

void DrawSurface::texts(const std::vector<QRect>& places, const QStringList& texts, const QColor& colour,
                        const QFont& font)
{
    if (places.empty())
        return;
    fitPicture();
    QPainter painter(&m_picture);
    painter.setFont(font);
    painter.setPen(colour);
    for (size_t i = 0; i < places.size(); ++i) {
        // The clip is replaced for each text, so a long one is cut at its own rectangle instead of
        // running into its neighbour.
        painter.setClipRect(places[i]);
        painter.drawText(places[i], Qt::AlignCenter, texts[static_cast<qsizetype>(i)]);
    }
    m_blank = false;
    update();
}

void DrawSurface::writePixels(const PixelRuns& pixels)
{
    fitPicture();
    const int columns = m_picture.width();
    const int rows = m_picture.height();
    // Taken after fitPicture(), which may replace the image and with it the pixel memory.
    uchar* const bits = m_picture.bits();
    const qsizetype stride = m_picture.bytesPerLine();
    const qsizetype pixelBytes = sizeof(QRgb);  // Format_RGB32: one 0xFFRRGGBB a pixel
    for (const PixelRun& run : pixels.runs) {
        // Example: a run with left = -3 and length = 10 gives left = 0 and right = 7; the source
        // then starts 3 pixels into the run and 7 pixels are copied. Without this clipping the
        // copy would write outside the row.
        const int left = std::max(run.left, 0);
        const int right = std::min(run.left + run.length, columns);  // excluded
        if (left >= right)
            continue;
        const uint32_t* source = &pixels.pixels[run.offset + static_cast<size_t>(left - run.left)];
        const size_t bytes = static_cast<size_t>((right - left) * pixelBytes);
        // Each row from top to bottom, both included, receives the same source pixels.
        for (int y = std::max(run.top, 0); y <= std::min(run.bottom, rows - 1); ++y)
            std::memcpy(bits + y * stride + left * pixelBytes, source, bytes);
        m_blank = false;
    }
    update();
}

void DrawSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

void DrawSurface::resizeEvent(QResizeEvent*)
{
    fitPicture();
}

// Brings the picture to the widget's size. The old picture is copied unscaled to the top left: a
// larger widget gains background at the right and bottom, a smaller one cuts the drawing off. A
// blank picture therefore stays blank.
void DrawSurface::fitPicture()
{
    // A hidden widget gets its resize event only when shown; drawing must
    // work before that too.
    if (m_picture.size() == size())
        return;
    QImage resized(size(), QImage::Format_RGB32);
    resized.fill(m_background);
    QPainter painter(&resized);
    painter.drawImage(0, 0, m_picture);
    m_picture = resized;
}

void DrawSurface::mousePressEvent(QMouseEvent* event)
{
    int button = 0;
    switch (event->button()) {
    case Qt::LeftButton:
        button = 1;
        break;
    case Qt::RightButton:
        button = 2;
        break;
    case Qt::MiddleButton:
        button = 4;
        break;
    default:
        return;
    }
    if (button == 1) {
        // Kept in pixels and converted when a signal is sent, so the start of a drag follows a
        // scale changed in the meantime.
        m_leftPress = event->position();
        m_dragging = false;
        // The press is not reported yet: mouseReleaseEvent() does so if no drag has begun by then.
        if (m_leftClickOnRelease)
            return;
    }
    const QPointF user = toUser(event->position());
    emit mouseDown(button, user.x(), user.y());
}

void DrawSurface::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_leftPress || !(event->buttons() & Qt::LeftButton))
        return;
    // Small movements are swallowed until the drag distance is reached. From then on every move is
    // reported, even one that returns close to the press.
    if (!m_dragging) {
        const QPointF moved = event->position() - *m_leftPress;
        if (moved.manhattanLength() < QApplication::startDragDistance())
            return;
        m_dragging = true;
        emit dragStarted();
    }
    emit dragged(toUser(*m_leftPress).x(), toUser(event->position()).x());
}

void DrawSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_leftPress)
        return;
    const QPointF press = *m_leftPress;
    // Cleared before the signal goes out, so that a slot running its own event loop does not find
    // the press still open.
    m_leftPress.reset();
    if (m_leftClickOnRelease && !m_dragging) {
        // The click is reported where the button went down, not where it came up.
        const QPointF user = toUser(press);
        emit mouseDown(1, user.x(), user.y());
    }
    m_dragging = false;
}

void DrawSurface::wheelEvent(QWheelEvent* event)
{
    // Touchpads turn in small parts of a notch: they add up to whole ones.
    m_wheelRemainder += event->angleDelta();
    // Division truncates towards zero, so both directions behave alike. With 120 units to a notch,
    // three turns of 50 add up to 150: one step is reported and 30 remain; -150 gives -1 and
    // leaves -30.
    const int horizontal = m_wheelRemainder.x() / QWheelEvent::DefaultDeltasPerStep;
    const int vertical = m_wheelRemainder.y() / QWheelEvent::DefaultDeltasPerStep;
    m_wheelRemainder -= QPoint(horizontal, vertical) * QWheelEvent::DefaultDeltasPerStep;
    const double x = toUser(event->position()).x();
    if (horizontal != 0)
        emit wheelTurned(x, horizontal, true);
    if (vertical != 0)
        emit wheelTurned(x, vertical, event->modifiers().testFlag(Qt::ShiftModifier));
    event->accept();
}

bool DrawSurface::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !m_toolTipSource)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QPointF user = toUser(help->pos());
    const QString text = m_toolTipSource(user.x(), user.y());
    if (text.isEmpty()) {
        // A tooltip still showing from an earlier point would otherwise stay up over a place that
        // has no text.
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), text, this);
    }
    return true;
}
