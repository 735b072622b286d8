#pragma once

#include "window/DrawSurface.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

/// The controls of a window (the main window or one of its dialogs), found by
/// their objectName as the program names them ("Kanal(3)", "C_1_Pos",
/// "B_Start", "LA_Load", "Com(2)", "Samplebox" …) and worked as a user works
/// them: a mouse click on a button or check box, a menu entry triggered, a
/// mouse press on a drawing surface at the pixel of a point. The typed look-ups
/// stop the test on a name that finds no control of that kind: that is a
/// mistake in the test, not in the window.
class WindowControls {
public:
    explicit WindowControls(QWidget& window)
        : m_window(window)
    {
    }

    QWidget& window() const { return m_window; }

    /// A child by its objectName, or nullptr, e.g. child<QCheckBox>("Kanal(3)").
    template <typename T> T* child(const QString& name) const { return m_window.findChild<T*>(name); }

    QPushButton* button(const QString& name) const { return need<QPushButton>(name); }
    QCheckBox* checkBox(const QString& name) const { return need<QCheckBox>(name); }
    QComboBox* list(const QString& name) const { return need<QComboBox>(name); }
    /// A text box: the value and position readouts, the name boxes of a dialog.
    QLineEdit* box(const QString& name) const { return need<QLineEdit>(name); }
    QLabel* label(const QString& name) const { return need<QLabel>(name); }
    QWidget* widget(const QString& name) const { return need<QWidget>(name); }
    QAction* action(const QString& name) const { return need<QAction>(name); }
    DrawSurface* surface(const QString& name) const { return need<DrawSurface>(name); }
    QTimer* timer(const QString& name) const { return need<QTimer>(name); }

    /// A left click in the middle of a button or check box.
    void click(const QString& name) const { QTest::mouseClick(need<QAbstractButton>(name), Qt::LeftButton); }
    /// Chooses a menu entry.
    void trigger(const QString& name) const { action(name)->trigger(); }
    /// Types `text` over the whole content of a text box.
    void type(const QString& name, const QString& text) const
    {
        QLineEdit* edit = box(name);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // QTest knows the keys of ASCII only; other characters come as text.
        for (const QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(edit, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    /// Chooses the entry at `index` of a list.
    void choose(const QString& name, int index) const { list(name)->setCurrentIndex(index); }
    /// Chooses the entry of a list that reads `entry`; false when the list offers none.
    [[nodiscard]] bool chooseText(const QString& name, const QString& entry) const
    {
        QComboBox* choices = list(name);
        const int index = choices->findText(entry);
        if (index >= 0)
            choices->setCurrentIndex(index);
        return index >= 0;
    }

    /// Clicks `button` on a drawing surface at the pixel that holds the point
    /// (x, y) of its user coordinates; returns the user coordinates of that
    /// pixel, which is what the surface reports. QTest takes the pixel (0, 0)
    /// for the middle of the surface, so a point there stops the test.
    QPointF pressAt(const QString& surfaceName, Qt::MouseButton button, double x, double y) const
    {
        DrawSurface* drawing = surface(surfaceName);
        const QPoint pixel = drawing->toPixel(x, y).toPoint();
        if (pixel.isNull())
            qFatal("QTest cannot press at the pixel (0, 0)");
        QTest::mouseClick(drawing, button, {}, pixel);
        return drawing->toUser(pixel);
    }

    /// A window the program opened beside this one (a dialog without a
    /// parent), by its objectName.
    template <typename T = QWidget> static T* topLevel(const QString& name)
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == name) {
                if (auto* found = qobject_cast<T*>(window))
                    return found;
            }
        }
        qFatal("no window named \"%s\"", qPrintable(name));
    }

private:
    template <typename T> T* need(const QString& name) const
    {
        T* found = child<T>(name);
        if (!found)
            qFatal("%s has no %s named \"%s\"", qPrintable(m_window.objectName()), T::staticMetaObject.className(),
                   qPrintable(name));
        return found;
    }

    QWidget& m_window;
};
