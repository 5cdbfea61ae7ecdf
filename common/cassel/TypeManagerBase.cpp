/*
 * Default behaviour for picked objects, in which the virtual methods call one another: query and
 * createTypeButton first ask supportsQuery, and query then creates, fills, shows and deletes a
 * box. As the base supports no type, both do nothing until a derived class overrides
 * supportsQuery.
 */
#include "cassel/TypeManagerBase.h"

#include "cassel/InformationBox.h"

#include <QToolButton>

namespace morvel3d {

TypeManagerBase* TypeManagerBase::global_ = nullptr;

TypeManagerBase::TypeManagerBase(QObject* parent) : QObject(parent) { global_ = this; }

TypeManagerBase::~TypeManagerBase() {
    // An older manager destroyed after a newer one was made must not clear the newer one's
    // pointer.
    if (global_ == this) global_ = nullptr;
}

bool TypeManagerBase::supportsPosition(unsigned) const { return false; }

bool TypeManagerBase::supportsQuery(unsigned) const { return false; }

DVect3 TypeManagerBase::getPosition(const PickObject& pick) const { return pick.position; }

void TypeManagerBase::query(QWidget* parent, const PickObject& pick) {
    if (!supportsQuery(unsigned(pick.kind))) return;
    InformationBox* box = createInformationBox(parent);
    if (!box) return;
    fillInformationBox(box, pick);
    // Blocks until the user closes the box, so the delete that follows comes after its use.
    box->exec();
    delete box;
}

bool TypeManagerBase::canConvert(unsigned from, unsigned to) const { return from == to; }

PickObject TypeManagerBase::convert(const PickObject& pick, unsigned) const { return pick; }

QToolButton* TypeManagerBase::createTypeButton(QWidget* parent, const PickObject& pick) {
    if (!supportsQuery(unsigned(pick.kind))) return nullptr;
    auto* button = new QToolButton(parent);
    button->setText(tr("Query"));
    // The pick is captured by value, so the button keeps its own copy; with this as context, the
    // connection ends when the manager is destroyed.
    connect(button, &QToolButton::clicked, this, [this, parent, pick] { query(parent, pick); });
    return button;
}

InformationBox* TypeManagerBase::createInformationBox(QWidget* parent) { return new InformationBox(parent); }

void TypeManagerBase::fillInformationBox(InformationBox* box, const PickObject& pick) {
    if (!box) return;
    box->clear();
    box->addEntry(tr("Type:"), QString::number(unsigned(pick.kind)));
    box->addEntry(tr("ID:"), QString::number(pick.index));
    if (supportsPosition(unsigned(pick.kind))) box->addVector(tr("Position:"), getPosition(pick));
    box->setPickObject(pick);
}

} // namespace morvel3d
