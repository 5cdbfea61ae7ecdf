/*
 * Pairs each key with a detach call that runs once, on removal, on replacement or at destruction.
 */
#include "cassel/GuiSlot.h"

namespace morvel3d {

GuiSlot::~GuiSlot() { removeAllNotices(); }

void GuiSlot::attachNotice(const void* key, std::function<void()> detach) {
    removeNotice(key);
    attached_ << Attached{key, std::move(detach)};
}

bool GuiSlot::removeNotice(const void* key) {
    for (int i = 0; i < attached_.size(); ++i)
        if (attached_.at(i).key == key) {
            // The entry leaves the list before its call runs, so a detach that comes back here
            // does not find it again.
            const std::function<void()> detach = attached_.takeAt(i).detach;
            if (detach) detach();
            return true;
        }
    return false;
}

void GuiSlot::removeAllNotices() {
    while (!attached_.isEmpty()) {
        const std::function<void()> detach = attached_.takeLast().detach;
        if (detach) detach();
    }
}

} // namespace morvel3d
