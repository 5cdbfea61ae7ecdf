/*
 * Keeps the prototypes in a vector and looks them up by index or exact name; they end through
 * destroy(), on replacement or with the registry.
 */
#include "vessik/RangeElementRegistry.h"

#include "vessik/IRangeElement.h"

namespace morvel3d {

RangeElementRegistry::~RangeElementRegistry() {
    for (IRangeElement* p : prototypes_)
        p->destroy();
}

void RangeElementRegistry::add(IRangeElement* prototype) {
    if (!prototype) return;
    for (IRangeElement*& p : prototypes_) {
        if (p->getName() == prototype->getName()) {
            // Pointers that get or find gave out for this name end here; the index stays the same.
            p->destroy();
            p = prototype;
            return;
        }
    }
    prototypes_.push_back(prototype);
}

const IRangeElement* RangeElementRegistry::get(int index) const {
    return index >= 0 && index < int(prototypes_.size()) ? prototypes_[size_t(index)] : nullptr;
}

const IRangeElement* RangeElementRegistry::find(const QString& name) const {
    for (const IRangeElement* p : prototypes_)
        if (p->getName() == name) return p;
    return nullptr;
}

} // namespace morvel3d
