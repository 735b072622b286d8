#pragma once

#include "view/PixelRuns.h"
#include "view/SurfaceScale.h"
#include "view/TraceSegments.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

/// A drawing surface of the window: the trace area, the overview strip and the
/// status lamp. What is drawn is kept in an image and stays until `clear()`;
/// lines and boxes are given in user coordinates set by `scale()`, and mouse
/// presses come back in the same coordinates. Child controls (labels, lines)
/// show above the drawing and are not affected by it.
class DrawSurface : public QWidget {
    Q_OBJECT
public:
    explicit DrawSurface(QWidget* parent = nullptr);

    /// User coordinates: (0, 0) is the top left, (width, height) the bottom right
    /// corner of the surface.
    void scale(double width, double height);
    /// The x of the right edge in user coordinates.
    double userWidth() const { return m_userWidth; }
    /// Erases the picture to the background colour.
    void clear();
    void setBackground(const QColor& colour);
    QColor background() const { return m_background; }

    /// A straight line one pixel wide; outside parts are clipped.
    void line(double x1, double y1, double x2, double y2, const QColor& colour);
    /// Many lines at once (the traces), each as `line` draws it.
    void lines(const std::vector<TraceSegment>& segments);
    /// A filled rectangle with the two points as opposite corners.
    void box(double x1, double y1, double x2, double y2, const QColor& colour);
    /// Copies runs of pixels straight into the picture's rows (clipped): the
    /// traces of a whole window at the cost of a few row copies.
    void writePixels(const PixelRuns& pixels);
    /// Writes `texts[i]` centred into the pixel rectangle `places[i]` (edges
    /// included), clipped to it, in `colour` and `font`.
    void texts(const std::vector<QRect>& places, const QStringList& texts, const QColor& colour, const QFont& font);

    /// The pixel every point of the picture holds while nothing has been drawn
    /// since the last `clear()`; nothing once something has.
    std::optional<uint32_t> blankPixel() const;

    /// The pixel holding a point given in user coordinates, and the user
    /// coordinates of a pixel position.
    QPointF toPixel(double x, double y) const;
    QPointF toUser(const QPointF& pixel) const;
    /// The mapping of user coordinates to pixels at the surface's current size.
    SurfaceScale pixelScale() const;

    /// With this set, a left press is reported as `mouseDown` only when the
    /// button comes up again without the pointer having moved: a press that
    /// moves on is a drag.
    void setLeftClickOnRelease(bool onRelease) { m_leftClickOnRelease = onRelease; }
    /// The tooltip text at a point in user coordinates; an empty text shows none.
    void setToolTipSource(std::function<QString(double x, double y)> source) { m_toolTipSource = std::move(source); }

    /// What has been drawn, at the surface's size in pixels.
    const QImage& picture() const { return m_picture; }

signals:
    /// A mouse button went down: 1 left, 2 right, 4 middle; x and y in user coordinates.
    void mouseDown(int button, double x, double y);
    /// The left button went down at `fromX` and the pointer has moved beyond the
    /// drag distance; it is now at `toX` (user coordinates). `dragStarted` comes
    /// before the first of these.
    void dragStarted();
    void dragged(double fromX, double toX);
    /// The wheel turned by whole notches at x: positive away from the user (or
    /// to the left). `sideways` for a horizontal wheel or the wheel with Shift.
    void wheelTurned(double x, int steps, bool sideways);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    void fitPicture();

    QImage m_picture;
    QColor m_background = Qt::black;
    double m_userWidth = 1;
    double m_userHeight = 1;
    bool m_blank = true;  ///< nothing drawn since the last clear
    bool m_leftClickOnRelease = false;
    std::optional<QPointF> m_leftPress;  ///< pixel position of a left press while the button is held
    bool m_dragging = false;
    QPoint m_wheelRemainder;  ///< eighths of a degree not yet a whole notch
    std::function<QString(double x, double y)> m_toolTipSource;
};
