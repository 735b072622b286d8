#pragma once

#include "WaitLimit.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <functional>

/// Answers the first modal dialog of type T that opens while this object
/// lives, from the event loop that dialog runs. Should the answer leave the
/// dialog open (or a dialog it raised on top of it), both are rejected after
/// the wait limit and leftOpen() says so: a wrong answer fails the test
/// instead of blocking it in exec() until the test runner kills it.
template <typename T> class DialogAnswer {
public:
    explicit DialogAnswer(std::function<void(T&)> answer)
        : m_answer(std::move(answer))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { look(); });
        m_poll.start(10);
    }

    bool answered() const { return m_answered; }
    bool leftOpen() const { return m_leftOpen; }

private:
    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!m_answered) {
            if (auto* dialog = qobject_cast<T*>(modal)) {
                m_answered = true;
                m_dialog = dialog;
                m_since.start();
                m_answer(*dialog);
            }
            return;
        }
        if (raisedByOurDialog(modal) && m_since.elapsed() > WaitLimitMs) {
            m_leftOpen = true;
            if (auto* stuck = qobject_cast<QDialog*>(modal))
                stuck->reject();
        }
    }

    // The dialog itself, or one opened with it as parent (a dialog is a window
    // of its own, so QWidget::isAncestorOf would not see it).
    bool raisedByOurDialog(const QObject* modal) const
    {
        for (const QObject* object = modal; m_dialog && object; object = object->parent())
            if (object == m_dialog)
                return true;
        return false;
    }

    std::function<void(T&)> m_answer;
    QTimer m_poll;
    QElapsedTimer m_since;
    QPointer<QDialog> m_dialog;
    bool m_answered = false;
    bool m_leftOpen = false;
};
