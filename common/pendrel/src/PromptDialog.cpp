/*
 * Builds the question from comma-separated captions and turns the code that closes it into an
 * option number. The constructor gives button n the id n, a click ends the dialog with n + 2, and
 * ask takes the 2 off again; the codes 0 and 1 become the cancel and ok numbers.
 */
#include "PromptDialog.h"

#include "IDPushButton.h"

#include "brandol/Application.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QVBoxLayout>

namespace morvel3d {

namespace {
// Result codes 0 and 1 are the dialog's own (rejected, accepted); option n
// closes it with n + 2, so that every button's answer is its own.
constexpr int firstOptionCode = 2;
} // namespace

QString PromptDialog::caption(const QString& option, QChar key) {
    QString text;
    // Both sides are compared in upper case, so "Abort" with 'a' gives "&Abort"; a null key marks
    // nothing.
    const QChar upperKey = key.toUpper();
    for (const QChar c : option) {
        if (!key.isNull() && c.toUpper() == upperKey) text += QLatin1Char('&');
        if (c == QLatin1Char('&')) text += QLatin1Char('&');
        text += c;
    }
    return text;
}

PromptDialog::PromptDialog(const QString& message, const QString& options, const QString& keys, unsigned ok,
                           QWidget* parent)
    : QDialog(parent) {
    setSizeGripEnabled(false);
    setWindowTitle(Application::getDialogTitle());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(size, size));
    icon->setObjectName(QStringLiteral("icon"));
    top->addWidget(icon);
    auto* text = new QLabel(message, this);
    text->setObjectName(QStringLiteral("message"));
    top->addWidget(text, 0, Qt::AlignLeft);
    column->addLayout(top);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addStretch();
    const QStringList list = options.split(QLatin1Char(','));
    for (int n = 0; n < list.size(); ++n) {
        // An option beyond the end of keys gets a null key and so no mnemonic.
        auto* button = new IDPushButton(caption(list[n], n < keys.size() ? keys[n] : QChar()), n, this);
        connect(button, qOverload<int>(&IDPushButton::clicked), this, [this](int id) { done(id + firstOptionCode); });
        // Push buttons in a dialog are auto-default unless told otherwise, so the others are
        // switched off here. If ok matches no option, no button is made the default.
        button->setAutoDefault(unsigned(n) == ok);
        if (unsigned(n) == ok) button->setDefault(true);
        row->addWidget(button, 0);
    }
    row->addStretch();
    column->addLayout(row);
}

unsigned PromptDialog::ask(const QString& message, const QString& options, const QString& keys, unsigned ok,
                           unsigned cancel, QWidget* parent) {
    PromptDialog dialog(message, options, keys, ok, parent);
    const int code = dialog.exec();
    // With three options, the last button closes with 2 + 2 = 4 and the answer is 2; Escape gives
    // 0 and so cancel.
    if (code == QDialog::Rejected) return cancel;
    if (code == QDialog::Accepted) return ok;
    return unsigned(code - firstOptionCode);
}

} // namespace morvel3d
