#pragma once

#include "TestCaptures.h"
#include "WindowFixture.h"

#include "core/Protocol.h"
#include "window/DrawSurface.h"

#include <QCoreApplication>
#include <QEvent>

/// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

/// The main window shown on the fake port and identified as an 80 MHz module
/// with `samples` samples. Captures come through the fake port as the module
/// sends them; controls are found by objectName and used through QTest events.
struct CaptureWindow : WindowFixture {
    explicit CaptureWindow(int samples)
    {
        serial.replyTo(Protocol::Identify, identificationFor(samples));
        window->show();
        identified = QTest::qWaitForWindowExposed(window.get())
                     && QTest::qWaitFor([this] { return !dialogs.messages.isEmpty(); }, 10000)
                     && dialogs.messages.first().startsWith(QStringLiteral("Quennix "));
        dialogs.messages.clear();
        traceArea = ui.surface(QStringLiteral("Samplebox"));
        paints = new PaintCounter(traceArea);
    }

    /// Clicks "Start"; no reply is scripted, so the capture waits for `deliver`.
    void startCapture()
    {
        ui.click(QStringLiteral("B_Start"));
        settle();
    }

    /// Hands a whole capture to the receive handler at once: the first
    /// transfer now, a second half when the window asks for it with "*".
    void deliver(const QList<QByteArray>& transfers)
    {
        serial.replyToStop(transfers.value(1));
        serial.deliver(transfers.first());
    }

    /// Lets the window run until nothing is on its way to it, then once more
    /// for the paints of what the last handler updated. Spins without
    /// sleeping (benchmarks time it), up to a generous number of turns.
    bool settle()
    {
        for (int turn = 0; turn < 100000 && serial.deliveryPending(); ++turn)
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return !serial.deliveryPending();
    }

    /// Runs the event loop until the trace area has been painted after `before` paints.
    bool waitForPaint(int before)
    {
        for (int turn = 0; turn < 100000 && paints->count == before; ++turn)
            QCoreApplication::processEvents();
        return paints->count > before;
    }

    bool identified = false;
    DrawSurface* traceArea = nullptr;
    PaintCounter* paints = nullptr;
};
