#include "KernelOutput.h"

#include <QMessageBox>

void KernelOutput::information(const QString& text) {
    emit messageSignal(1, text);
    if (collects())
        list_->append(text);
    else
        QMessageBox::information(nullptr, QString(), text);
}

void KernelOutput::warning(const QString& text) {
    emit messageSignal(2, text);
    if (collects())
        list_->append(text);
    else
        QMessageBox::warning(nullptr, QString(), text);
}

void KernelOutput::error(const QString& text) {
    emit messageSignal(3, text);
    if (collects())
        list_->append(text);
    else
        QMessageBox::critical(nullptr, QString(), text);
}

void KernelOutput::progress(int percent, const QString& text) { emit progressSignal(percent, text); }

void KernelOutput::waitNotice(const QString& text) { emit waitNoticeSignal(!text.isEmpty(), text); }
