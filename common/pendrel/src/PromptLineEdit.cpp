/*
 * Handles the command keys before QLineEdit sees them and walks history_ with historyPosition_,
 * where 0 is the empty line. Return emits the text, then records it and clears the entry, which
 * puts the position back at 0.
 */
#include "PromptLineEdit.h"

#include <QKeyEvent>

namespace morvel3d {

namespace {
// Counts the blank entry too, so at most 99 entered lines are kept.
const int historyLimit = 100;
}

PromptLineEdit::PromptLineEdit(QWidget* parent) : QLineEdit(parent), history_{QString()} {
    // keys travel through queued connections to the kernel communication
    qRegisterMetaType<Qt::Key>("Qt::Key");
}

// With ["", "b", "a"], entering "a" drops the blank and the old "a" and gives ["", "a", "b"].
void PromptLineEdit::addToHistory(const QString& text) {
    history_.removeFirst();
    const int same = history_.indexOf(text);
    if (same >= 0) history_.removeAt(same);
    history_.prepend(text);
    history_.prepend(QString());
    while (history_.size() > historyLimit)
        history_.removeLast();
    historyPosition_ = 0;
}

void PromptLineEdit::keyPressEvent(QKeyEvent* event) {
    if (getKeyMode_) {
        // The mode ends before the signal, so a directly connected slot can arm it again for the
        // next key.
        getKeyMode_ = false;
        emit keyPressed(Qt::Key(event->key()));
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        emit escPressed();
        clear();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const QString line = text();
        emit myReturnPressed(line);
        addToHistory(line);
        clear();
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_F3:
        if (historyPosition_ < history_.size() - 1) ++historyPosition_;
        setText(history_.at(historyPosition_));
        break;
    case Qt::Key_Down:
        if (historyPosition_ > 0) --historyPosition_;
        setText(history_.at(historyPosition_));
        break;
    default:
        event->ignore();
        break;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace morvel3d
