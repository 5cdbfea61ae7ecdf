/*
 * Shows a GuiRange and passes the user's edits on. The name, the save button and the selected
 * element go out as signals for the owner to handle, while the union button changes the range
 * itself. The set methods bring the widgets up to date from outside: RangeDialog connects the
 * range's signals to them, so the display follows the range and not the click.
 */
#include "RangeControl.h"

#include "RangeElementList.h"

#include "cassel/AttributeTools.h"
#include "cassel/GuiRange.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace morvel3d {

RangeControl::RangeControl(GuiRange* range, QWidget* parent) : QFrame(parent), range_(range) {
    setLineWidth(1);
    setMidLineWidth(0);
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(5, 5, 5, 5);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    unionButton_ = new QToolButton(this);
    unionButton_->setAutoRaise(true);
    unionButton_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(unionButton_, &QToolButton::clicked, this, &RangeControl::internalUnionChange);
    label_ = new QLabel(this);
    top->addWidget(unionButton_);
    top->addWidget(label_, 1);
    column->addLayout(top);

    list_ = new RangeElementList(range, this);
    connect(list_, &RangeElementList::selectedRangeElementChanged, this, &RangeControl::selectedRangeElementChanged);
    column->addWidget(list_, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    nameEdit_ = new TextEdit(QString(), this);
    connect(nameEdit_, &TextEdit::textFinishedChanging, this, &RangeControl::nameChanged);
    save_ = new QPushButton(QStringLiteral("Save Project Range"), this);
    connect(save_, &QPushButton::clicked, this, &RangeControl::saveNamedRange);
    bottom->addWidget(nameEdit_, 1);
    bottom->addWidget(save_);
    column->addLayout(bottom);

    // Needs unionButton_ and label_, created above; without a range the control shows an
    // intersection.
    setUnion(range_ && range_->getUnion());
    if (range_) nameEdit_->setText(range_->getName());
}

// Changes the icon and the label and leaves the range alone, so calling it from the range's
// unionChanged starts no loop.
void RangeControl::setUnion(bool on) {
    unionButton_->setIcon(
        QIcon(on ? QStringLiteral(":/Icons/union_normal.png") : QStringLiteral(":/Icons/intersection_normal.png")));
    label_->setText(on ? QStringLiteral("Union of:") : QStringLiteral("Intersection of:"));
}

void RangeControl::internalUnionChange() {
    // The icon and label are not touched here: they change when the range's unionChanged comes
    // back to setUnion.
    if (range_) range_->setUnion(!range_->getUnion());
}

void RangeControl::setName(const QString& name) { nameEdit_->setText(name); }

void RangeControl::regenerateList() { list_->regenerateList(); }

void RangeControl::setNot(IRangeElement* element, bool on) { list_->setNot(element, on); }

void RangeControl::selectElement(int index) {
    // With three elements, index 3 or -1 sets a null current item, so none is selected.
    list_->setCurrentItem(index >= 0 && index < list_->topLevelItemCount() ? list_->topLevelItem(index) : nullptr);
}

} // namespace morvel3d
