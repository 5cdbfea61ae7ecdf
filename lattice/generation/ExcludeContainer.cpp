/*
 * Links regions through their own next pointer, so a region can be in one list only, and only
 * once.
 */
#include "generation/ExcludeContainer.h"

#include "core/DebugTrace.h"
#include "generation/Exclude.h"

namespace morvellattice {

void ExcludeContainer::pushFront(Exclude* region) {
    if (!region) return;
    region->next = head_;
    head_ = region;
}

void ExcludeContainer::clear() {
    DebugTrace::print(output_, QStringLiteral(" Destructing ExcludeContainer ...\n"));
    Exclude* region = head_;
    head_ = nullptr;
    while (region) {
        // Read before the delete, which destroys the link.
        Exclude* next = region->next;
        delete region;
        region = next;
    }
}

void ExcludeContainer::removeByOwner(const void* owner) {
    // link addresses the pointer leading to the region, head_ or a predecessor's next, so
    // unlinking the head needs no special case.
    for (Exclude** link = &head_; *link; link = &(*link)->next) {
        Exclude* region = *link;
        if (region->owner != owner) continue;
        *link = region->next;
        delete region;
        return;
    }
}

} // namespace morvellattice
