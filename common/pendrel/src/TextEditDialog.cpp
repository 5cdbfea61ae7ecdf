/*
 * Starts with the given text as the result and replaces it only in accept(), so getText can return
 * the result without asking how the dialog was closed.
 */
#include "TextEditDialog.h"

#include "ui_TextEditDialog.h"

namespace morvel3d {

TextEditDialog::TextEditDialog(const QString& title, const QString& text, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TextEditDialog>()), result_(text) {
    ui_->setupUi(this);
    ui_->textEdit->setText(text);
    connect(ui_->okButton, &QPushButton::pressed, this, &TextEditDialog::accept);
    connect(ui_->cancelButton, &QPushButton::pressed, this, &QDialog::reject);
    setWindowTitle(title);
}

TextEditDialog::~TextEditDialog() = default;

void TextEditDialog::accept() {
    // Stored first, because QDialog::accept() hides the dialog and ends the exec() in getText.
    result_ = ui_->textEdit->toPlainText();
    QDialog::accept();
}

QString TextEditDialog::getText(const QString& title, const QString& text, QWidget* parent) {
    TextEditDialog dialog(title, text, parent);
    dialog.exec();
    return dialog.resultText();
}

} // namespace morvel3d
