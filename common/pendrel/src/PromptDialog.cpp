#include "PromptDialog.h"

#include "brandol/Application.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvel3d {

namespace {
// result codes 0 and 1 are the dialog's own (rejected, accepted); option n
// closes the dialog with n + 2
constexpr int firstOptionCode = 2;
} // namespace

PromptDialog::PromptDialog(const QString& message, const QStringList& options, const QString& keys, unsigned ok,
                           QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(Application::getDialogTitle());
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(message, this));
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    for (int i = 0; i < options.size(); ++i) {
        auto* button = new QPushButton(options[i].trimmed(), this);
        if (i < keys.size()) button->setShortcut(QKeySequence(QString(keys[i])));
        button->setAutoDefault(false);
        if (unsigned(i) == ok) button->setDefault(true);
        connect(button, &QPushButton::clicked, this, [this, i] { done(i + firstOptionCode); });
        row->addWidget(button);
    }
}

unsigned PromptDialog::ask(const QString& message, const QString& options, const QString& keys, unsigned ok,
                           unsigned cancel, QWidget* parent) {
    PromptDialog dialog(message, options.split(QLatin1Char(',')), keys, ok, parent);
    const int code = dialog.exec();
    if (code == QDialog::Rejected) return cancel;
    if (code == QDialog::Accepted) return ok;
    return unsigned(code - firstOptionCode);
}

} // namespace morvel3d
