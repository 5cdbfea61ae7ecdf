#pragma once
// Accepts every message box while it lives (the kernel's notices of a run)
// and keeps their titles and texts.

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

class MessageBoxNotices {
public:
    MessageBoxNotices() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                titles << box->windowTitle();
                texts << box->text();
                box->accept();
            }
        });
        timer_.start(50);
    }
    QStringList titles;
    QStringList texts;

private:
    QTimer timer_;
};
