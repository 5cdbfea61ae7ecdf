/*
 * Keeps the controlled widget's visibility, the up/down button and hidden_ in step, where a
 * checked button means hidden. A click on the button takes the same path as a call from code,
 * since its toggled signal is connected to setHidden. setDirection turns the caption across the
 * direction of its panel.
 */
#include "PullDownCaption.h"

#include "brandol/UpDownButton.h"

#include <QLabel>
#include <QToolButton>

namespace morvel3d {

PullDownCaption::PullDownCaption(QWidget* controlled, const QString& label, bool hidden, QWidget* parent,
                                 bool closeButton)
    : QWidget(parent), controlled_(controlled), hidden_(hidden), text_(label) {
    layout_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    button_ = new UpDownButton(1, this);
    label_ = new QLabel(label, this);
    if (closeButton) {
        close_ = new QToolButton(this);
        close_->setIcon(QIcon(QStringLiteral(":/brandol/Icons/destroy_titlebar.png")));
        close_->setIconSize(QSize(16, 8));
        close_->setAutoRaise(true);
        close_->setFocusPolicy(Qt::NoFocus);
        close_->setToolButtonStyle(Qt::ToolButtonIconOnly);
        close_->setToolTip(QStringLiteral("Close controls"));
        connect(close_, &QToolButton::clicked, this, &PullDownCaption::closeButtonPressed);
        layout_->addWidget(close_);
    } else {
        layout_->addSpacing(24);
    }
    layout_->addWidget(label_, 1);
    layout_->addWidget(button_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // Without a controlled widget the caption still tracks and reports its state.
    if (controlled_) controlled_->setVisible(!hidden);
    // Set before toggled is connected, so the initial state does not run setHidden or emit
    // hiddenChanged.
    button_->setChecked(hidden);
    button_->setToolTip(QStringLiteral("Hide or show controls"));
    connect(button_, &QToolButton::toggled, this, &PullDownCaption::setHidden);
}

void PullDownCaption::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    if (controlled_) controlled_->setVisible(!hidden);
    // After a click the button has this state already and the call changes nothing; it matters
    // when setHidden is called from code.
    button_->setChecked(hidden);
    hidden_ = hidden;
    emit hiddenChanged(hidden);
}

void PullDownCaption::setLabel(const QString& text) { label_->setText(text); }

void PullDownCaption::setDirection(QBoxLayout::Direction direction) {
    QString vertical;
    // "Ab" becomes "A" and "b" on lines of their own, with a line break after the last letter too.
    for (const QChar c : text_)
        vertical += QString(c) + QLatin1Char('\n');
    switch (direction) {
    case QBoxLayout::BottomToTop:
        layout_->setDirection(QBoxLayout::RightToLeft);
        label_->setText(text_);
        break;
    case QBoxLayout::TopToBottom:
        layout_->setDirection(QBoxLayout::LeftToRight);
        label_->setText(text_);
        break;
    // The first item added goes to the bottom, so the up/down button ends on top; a left-to-right
    // panel has it at the bottom.
    case QBoxLayout::RightToLeft:
        layout_->setDirection(QBoxLayout::BottomToTop);
        label_->setText(vertical);
        break;
    case QBoxLayout::LeftToRight:
        layout_->setDirection(QBoxLayout::TopToBottom);
        label_->setText(vertical);
        break;
    }
}

} // namespace morvel3d
