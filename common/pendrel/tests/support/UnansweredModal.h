#pragma once
// Fails a test under a modal dialog that nobody answers, instead of letting
// the test program hang in the dialog's event loop: a dialog with buttons
// that stays the active modal widget for limitMs is recorded as a failure
// naming its class, title and text, and closed. The answers of
// modal::answer come within milliseconds; a notice without buttons (the
// main window's wait notice) goes away by itself and is passed over.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class UnansweredModal {
public:
    explicit UnansweredModal(qint64 limitMs = 60000) : limitMs_(limitMs) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { check(); });
        timer_.start(250);
    }

private:
    void check() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || !w->findChild<QAbstractButton*>()) {
            seen_ = nullptr;
            return;
        }
        if (w != seen_) {
            seen_ = w;
            since_.start();
            return;
        }
        if (since_.elapsed() < limitMs_) return;
        const auto* box = qobject_cast<QMessageBox*>(w);
        ADD_FAILURE() << "a modal " << w->metaObject()->className() << " \"" << w->windowTitle().toStdString()
                      << "\" was left unanswered" << (box ? ": " + box->text().toStdString() : std::string());
        seen_ = nullptr;
        w->close();
    }

    QTimer timer_;
    QPointer<QWidget> seen_;
    QElapsedTimer since_;
    qint64 limitMs_;
};
