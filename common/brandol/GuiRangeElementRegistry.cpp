/*
 * Maps element names to prototype editors and makes new editors by calling the matching
 * prototype's create. The registry owns its prototypes as children, while the map holds guarded
 * pointers.
 */
#include "brandol/GuiRangeElementRegistry.h"

#include "brandol/GuiRangeElement.h"

#include "vessik/IRangeElement.h"

namespace morvel3d {

GuiRangeElementRegistry* GuiRangeElementRegistry::global_ = nullptr;

GuiRangeElementRegistry::GuiRangeElementRegistry(QObject* parent) : QObject(parent) { global_ = this; }

GuiRangeElementRegistry::~GuiRangeElementRegistry() {
    if (global_ == this) global_ = nullptr;
}

void GuiRangeElementRegistry::registerElement(QObject* prototype, const QString& name) {
    if (!prototype) return;
    prototype->setParent(this);
    prototypes_.insert(name, prototype);
}

// A prototype deleted elsewhere reads as null here, just like an unknown name, so its elements get
// the generic editor.
QObject* GuiRangeElementRegistry::find(const QString& name) const { return prototypes_.value(name).data(); }

GuiRangeElement* GuiRangeElementRegistry::createGuiRangeElement(IRangeElement* element, QObject* parent) const {
    if (!element) return nullptr;
    if (QObject* prototype = find(element->getName())) {
        const auto* kind = qobject_cast<const GuiRangeElement*>(prototype);
        // A registered object that is not a GuiRangeElement yields null; the generic editor is not
        // used as a substitute.
        return kind ? kind->create(element, parent) : nullptr;
    }
    return new GuiRangeElement(element, parent);
}

} // namespace morvel3d
