/*
 * Counts the bytes that pass through readData and, once showProgress has opened a dialog, turns
 * them into its value; an empty file leaves the value at 0.
 */
#include "ProgressFile.h"

#include "gorsk/Format.h"

#include <QProgressDialog>

namespace morvel3d {

ProgressFile::ProgressFile(const QString& name) : QFile(name) {}

ProgressFile::~ProgressFile() {
    delete dialog_;
    close();
}

void ProgressFile::showProgress(const QString& kind, QWidget* parent) {
    const QString label = qformatPercent("Reading %1 file %2...", kind, fileName());
    delete dialog_;
    dialog_ = new QProgressDialog(label, QString(), 0, 1000, parent, Qt::WindowFlags());
    dialog_->setCancelButton(nullptr);
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(0);
    dialog_->show();
    size_ = size();
    shown_ = size_ > 0 ? int(read_ * 1000 / size_) : 0;
    dialog_->setValue(shown_);
}

qint64 ProgressFile::readData(char* data, qint64 maxSize) {
    const qint64 n = QFile::readData(data, maxSize);
    if (n > 0) read_ += n;
    if (dialog_ && size_ > 0) {
        // 3000 of 12000 bytes give 250; the cap holds the value at 1000 when a seek makes bytes
        // count twice.
        const int value = int(qMin<qint64>(read_ * 1000 / size_, 1000));
        // setValue processes events for a modal dialog, so it runs on a change of value, not on
        // each read.
        if (value != shown_) {
            shown_ = value;
            dialog_->setValue(value);
        }
    }
    return n;
}

} // namespace morvel3d
