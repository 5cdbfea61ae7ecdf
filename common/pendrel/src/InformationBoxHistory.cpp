/*
 * Records the objects shown in the box and steps back through them. setPickObject pushes, goBack
 * pops and asks the type manager to fill the box again, and stackEmpty drives the button's
 * disabled state.
 */
#include "InformationBoxHistory.h"

#include "cassel/TypeManagerBase.h"

#include <QBoxLayout>
#include <QToolButton>

namespace morvel3d {

InformationBoxHistory::InformationBoxHistory(QWidget* parent) : InformationBox(parent), back_(new QToolButton(this)) {
    QIcon icon;
    icon.addFile(QStringLiteral(":/Icons/undo_normal.png"), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(QStringLiteral(":/Icons/undo_active.png"), QSize(), QIcon::Active, QIcon::Off);
    back_->setIcon(icon);
    back_->setText(tr("Back"));
    back_->setToolTip(tr("Go Back To Previous Object"));
    toolLayout()->insertWidget(0, back_);
    toolLayout()->insertSpacing(0, 5);
    back_->setDisabled(true);
    back_->show();
    connect(back_, &QToolButton::clicked, this, &InformationBoxHistory::goBack);
    connect(this, &InformationBoxHistory::stackEmpty, back_, &QToolButton::setDisabled);
}

InformationBoxHistory::~InformationBoxHistory() = default;

void InformationBoxHistory::setPickObject(const PickObject& pick) {
    InformationBox::setPickObject(pick);
    const bool wasEmpty = stack_.isEmpty();
    stack_.push_back(pick);
    // The test comes from before the push: true means the new object is the sole entry, so the
    // button is disabled.
    emit stackEmpty(wasEmpty);
}

void InformationBoxHistory::clear() { InformationBox::clear(); }

void InformationBoxHistory::goBack() {
    if (stack_.isEmpty()) return;
    stack_.pop_back(); // the object shown now
    if (stack_.isEmpty()) return;
    // Taken off, not just read, so that a refill through setPickObject doesn't leave it twice: A,
    // B, C becomes A, then A, B.
    const PickObject previous = stack_.takeLast();
    if (TypeManagerBase::global_) TypeManagerBase::global_->fillInformationBox(this, previous);
}

} // namespace morvel3d
