/*
 * Joins a label and a PromptLineEdit in one row and relays the entry's signals as its own. The
 * label depends on both busy_ and promptText_, and setPrompt and setBusy keep it right whichever
 * is called first.
 */
#include "Prompt.h"

#include "PromptLineEdit.h"

#include <QHBoxLayout>
#include <QLabel>

namespace morvel3d {

Prompt::Prompt(QWidget* parent)
    : QWidget(parent), label_(new QLabel(QStringLiteral("BUSY>"), this)), edit_(new PromptLineEdit(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(label_, 0);
    layout->addWidget(edit_, 1);
    connect(edit_, &PromptLineEdit::myReturnPressed, this, &Prompt::myReturnPressed);
    connect(edit_, &PromptLineEdit::keyPressed, this, &Prompt::keyPressed);
    connect(edit_, &PromptLineEdit::escPressed, this, &Prompt::escPressed);
}

void Prompt::setPrompt(const QString& prompt, const QString& start) {
    promptText_ = prompt;
    // While busy the new prompt is only stored; setBusy(false) shows it later.
    if (!busy_) label_->setText(prompt);
    if (!start.isEmpty()) edit_->setText(start);
}

void Prompt::setGetKeyMode() { edit_->setGetKeyMode(); }

void Prompt::setFocus() { edit_->setFocus(Qt::OtherFocusReason); }

void Prompt::setBusy(bool busy) {
    busy_ = busy;
    label_->setText(busy ? QStringLiteral("BUSY>") : promptText_);
}

} // namespace morvel3d
