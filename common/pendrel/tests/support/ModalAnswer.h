#pragma once
// Answers the next modal dialog from a timer: once a modal widget with a
// button is up, the answer runs with it (read its texts, press a button,
// press Escape). A modal notice without buttons (the main window's wait
// notice, up while a slow machine reads a file) is not the dialog awaited
// and is passed over. The timer lives as long as the Answer returned (keep it
// in the scope of the dialog) and gives up after a minute, so a test never
// hangs and no answer outlives its test.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "QtPrinters.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace modal {

class Answer {
public:
    explicit Answer(QTimer* timer) : timer_(timer) {}
    Answer(Answer&& o) noexcept : timer_(o.timer_) { o.timer_ = nullptr; }
    ~Answer() { delete timer_; }
    Answer(const Answer&) = delete;
    Answer& operator=(const Answer&) = delete;

private:
    QTimer* timer_;
};

// Runs answer with the next modal widget that is not ignore.
[[nodiscard]] inline Answer answer(std::function<void(QWidget*)> answer, QWidget* ignore = nullptr) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, answer, ignore] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w != ignore && w->isVisible() && w->findChild<QAbstractButton*>()) {
            timer->stop();
            answer(w);
        } else if (++*tries > 6000) {
            timer->stop();
        }
    });
    timer->start(10);
    return Answer(timer);
}

// The button of a message box (or dialog) with that text, null when none.
inline QAbstractButton* button(QWidget* w, const QString& text) {
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->text() == text || QString(b->text()).remove(QLatin1Char('&')) == text) return b;
    return nullptr;
}

inline void escape(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Clicks the button; a dialog without it fails the test and is escaped.
inline void press(QWidget* w, const QString& text) {
    if (QAbstractButton* b = button(w, text)) {
        b->click();
        return;
    }
    QStringList there;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        there << b->text();
    ADD_FAILURE() << "no button " << text.toStdString() << " among " << there.join(", ").toStdString();
    escape(w);
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
}

// The text of a message box.
inline QString text(QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    return box ? box->text() : QString();
}

// The texts of a message box's buttons with their roles ("Save As...:0"),
// in the order they were added.
inline QStringList buttonTexts(QWidget* w) {
    QStringList texts;
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
        QList<QAbstractButton*> buttons = box->buttons();
        // Qt lays the buttons out by role; the order of adding is the order
        // of the buttons as children
        std::sort(buttons.begin(), buttons.end(), [box](QAbstractButton* a, QAbstractButton* b) {
            const QObjectList& c = a->parent()->children();
            return c.indexOf(a) < c.indexOf(b);
        });
        for (QAbstractButton* b : buttons)
            texts << QStringLiteral("%1:%2").arg(b->text()).arg(int(box->buttonRole(b)));
    }
    return texts;
}

} // namespace modal
