#pragma once
// A file that shows a progress dialog while it is read: after showProgress
// the dialog follows the bytes read, in per mille of the file's size.

#include <QFile>
#include <QPointer>
#include <QProgressDialog>

namespace morvel3d {

class ProgressFile : public QFile {
    Q_OBJECT

public:
    explicit ProgressFile(const QString& name);
    ~ProgressFile() override;

    // "Reading <kind> file <name>..." over parent, window-modal, without a
    // cancel button.
    void showProgress(const QString& kind, QWidget* parent);
    int shownValue() const { return shown_; }
    const QProgressDialog* dialog() const { return dialog_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private:
    int shown_ = 0;
    qint64 size_ = 0;
    qint64 read_ = 0;
    // the dialog is a child of its parent window, which may go first
    QPointer<QProgressDialog> dialog_;
};

} // namespace morvel3d
