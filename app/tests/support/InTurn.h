#pragma once
// Answers modal widgets that come up one after the other.

#include "ModalAnswer.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

// Answers the modal widgets that come up one after the other, each with
// the next handler; a widget still up after its handler is not answered
// twice.
class InTurn {
public:
    explicit InTurn(std::vector<std::function<void(QWidget*)>> handlers) : handlers_(std::move(handlers)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || w == last_.data() || next_ >= handlers_.size()) return;
            last_ = w;
            handlers_[next_++](w);
        });
        timer_.start(10);
    }
    size_t answered() const { return next_; }

private:
    std::vector<std::function<void(QWidget*)>> handlers_;
    size_t next_ = 0;
    QPointer<QWidget> last_;
    QTimer timer_;
};
