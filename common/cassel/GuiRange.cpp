/*
 * Wraps a heap-allocated Range that lives as long as the object, and turns each change made
 * through this class into signals. Single changes are announced only when something really
 * changed, whereas assignment announces name, switch and count every time. Code that holds element
 * pointers relies on aboutToChangeElements coming before they are removed or replaced.
 */
#include "cassel/GuiRange.h"

#include "cassel/ProgramAccess.h"
#include "morvel/IProgram.h"
#include "vessik/IRangeElement.h"
#include "vessik/IRangeElementRegistry.h"
#include "vessik/IRangeList.h"
#include "vessik/Range.h"
#include "vessik/RangeElementNamed.h"

namespace morvel3d {

GuiRange::GuiRange(QObject* parent) : QObject(parent), range_(new Range) {}

GuiRange::GuiRange(const GuiRange& other) : QObject(nullptr), range_(new Range(*other.range_)), type_(other.type_) {}

GuiRange::~GuiRange() { delete range_; }

GuiRange& GuiRange::operator=(const GuiRange& other) {
    if (this == &other) return *this;
    emit aboutToChangeElements();
    range_->copy(*other.range_);
    type_ = other.type_;
    emit nameChanged(range_->getName());
    emit unionChanged(range_->getUnion());
    emit elementListChanged(range_->getNumberOfElements());
    return *this;
}

IRange* GuiRange::getIRange() const { return range_; }
QString GuiRange::getName() const { return range_->getName(); }
bool GuiRange::getUnion() const { return range_->getUnion(); }
int GuiRange::getNumberOfElements() const { return range_->getNumberOfElements(); }
IRangeElement* GuiRange::getIRangeElement(int index) const { return range_->getElement(index); }

// The element stays null when the project list, the registry or the kind is not found; the index
// the range returns then decides whether anything is announced.
int GuiRange::addElement(const QString& name, const QString& info) {
    IRangeElement* element = nullptr;
    {
        // The claim covers the lookup and creation only. It ends with this block, before the range
        // changes and before slots run.
        ClaimProgram claim;
        const morvel::IProgram* program = claim.program();
        if (name == RangeElementNamed::kindName()) {
            const auto* list =
                program ? static_cast<const IRangeList*>(program->findInterface(QStringLiteral("RangeListProject")))
                        : nullptr;
            if (list) element = new RangeElementNamed(list, info);
        } else if (const auto* kinds = morvel::findInterface<IRangeElementRegistry>(program)) {
            if (const IRangeElement* prototype = kinds->find(name)) element = prototype->create();
        }
    }
    const int index = range_->addElement(element);
    if (index < 0) return -1;
    emit elementListChanged(range_->getNumberOfElements());
    emit elementChanged(element, index);
    return index;
}

bool GuiRange::removeElement(int index) {
    // Tested before the announcement, so that a bad index does not make listeners drop their
    // elements for nothing.
    if (!getIRangeElement(index)) return false;
    emit aboutToChangeElements();
    if (!range_->removeElement(index)) return false;
    emit elementListChanged(range_->getNumberOfElements());
    return true;
}

// The pointer is used only after it was found in the list, so one to an element already removed is
// merely compared.
void GuiRange::setNot(IRangeElement* element, bool on) {
    for (int i = 0; i < getNumberOfElements(); ++i)
        if (getIRangeElement(i) == element) {
            if (element->getNot() == on) return;
            element->setNot(on);
            emit notChanged(element, on);
            return;
        }
}

bool GuiRange::isIn(const morvel::IThing* thing) const {
    return thing ? range_->isIn(thing) : range_->getNumberOfElements() == 0;
}

void GuiRange::setName(const QString& name) {
    // An unchanged name ends here, so a control that writes the name back on nameChanged does not
    // start a loop.
    if (name == range_->getName()) return;
    range_->setName(name);
    emit nameChanged(name);
}

void GuiRange::setUnion(bool on) {
    if (on == range_->getUnion()) return;
    range_->setUnion(on);
    emit unionChanged(on);
}

} // namespace morvel3d
