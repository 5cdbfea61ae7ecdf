/*
 * Builds a wheel between two step buttons and relays what they do as its own signals. The setters
 * pass range and wrapping straight to the wheel and the buttons step it, so no number is kept here
 * that could disagree with it. The constructor creates the four child widgets first and then lays
 * them out in the order the orientation asks for.
 */
#include "brandol/ComboThumb.h"

#include "brandol/ThumbWheel.h"
#include "brandol/ToolButton.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QVariant>

namespace morvel3d {

namespace {

ToolButton* stepButton(const QString& text, int side, QWidget* parent) {
    auto* b = new ToolButton(parent);
    b->setAutoRepeat(true);
    b->setText(text);
    b->setFixedSize(side, side);
    return b;
}

} // namespace

ComboThumb::ComboThumb(int orientation, QWidget* parent) : QWidget(parent) {
    const QFontMetrics fm(font());
    // Twice the wider of the two signs, so both buttons are equal squares whichever sign is wider:
    // with 5 pixels for the minus and 8 for the plus, side is 16.
    const int side = 2 * qMax(fm.horizontalAdvance(QStringLiteral("-")), fm.horizontalAdvance(QStringLiteral("+")));
    low_ = stepButton(QStringLiteral("-"), side, this);
    wheel_ = new ThumbWheel(this);
    wheel_->setRange(-100, 100);
    wheel_->setProperty("wrapsAround", QVariant(true));
    wheel_->setProperty("transmissionRatio", QVariant(3.0));
    connect(wheel_, &ThumbWheel::sliderPressed, this, &ComboThumb::sliderPressed);
    high_ = stepButton(QStringLiteral("+"), side, this);
    icon_ = new QLabel(this);

    QBoxLayout* layout;
    if (orientation == 2) {
        layout = new QVBoxLayout(this);
        layout->addWidget(low_, 0, Qt::AlignCenter);
        // Only the wheel has a stretch factor, so it takes the spare length while the buttons keep
        // their fixed size.
        layout->addWidget(wheel_, 1);
        layout->addWidget(high_, 0, Qt::AlignCenter);
        layout->addWidget(icon_);
        wheel_->setOrientation(Qt::Vertical);
    } else {
        layout = new QHBoxLayout(this);
        layout->addWidget(icon_);
        layout->addWidget(low_, 0, Qt::AlignCenter);
        layout->addWidget(wheel_, 1);
        layout->addWidget(high_, 0, Qt::AlignCenter);
    }
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    low_->show();
    wheel_->show();
    high_->show();
    icon_->show();
    connect(low_, &ToolButton::clicked, this, &ComboThumb::onLowButtonClicked);
    connect(high_, &ToolButton::clicked, this, &ComboThumb::onHighButtonClicked);
    connect(wheel_, &ThumbWheel::incremented, this, &ComboThumb::incremented);
}

void ComboThumb::setRange(int minimum, int maximum) { wheel_->setRange(minimum, maximum); }

void ComboThumb::setWrapsAround(bool on) { wheel_->setWrapsAround(on); }

void ComboThumb::setToolTips(const QString& low, const QString& high, const QString& wheel) {
    low_->setToolTip(low);
    high_->setToolTip(high);
    wheel_->setToolTip(wheel);
}

void ComboThumb::setPixmap(const QPixmap& pixmap) { icon_->setPixmap(pixmap); }

// Steps the wheel before emitting, so a receiver of buttonClicked finds the step already made;
// false marks the low button.
void ComboThumb::onLowButtonClicked(Qt::KeyboardModifiers modifiers) {
    if (wheel_) wheel_->decSingleStep(modifiers);
    emit buttonClicked(false, modifiers);
}

void ComboThumb::onHighButtonClicked(Qt::KeyboardModifiers modifiers) {
    if (wheel_) wheel_->incSingleStep(modifiers);
    emit buttonClicked(true, modifiers);
}

} // namespace morvel3d
