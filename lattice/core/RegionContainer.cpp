/*
 * Owns a linked list of regions, finds the one that wins at a point, and saves or restores the
 * list. A save checks all regions before writing its first byte, while a restore empties the list
 * and then adds each region once its body is read.
 */
#include "core/RegionContainer.h"

#include "core/Archive.h"
#include "core/Region.h"

#include "gorsk/Exception.h"

#include <memory>

namespace morvellattice {

namespace {

const char* const kInvalidType = "Invalid Region type";

// Type and priority: the smallest saved region (a joint region).
constexpr size_t kMinRegionBytes = 2 * sizeof(int32_t);

// type is a public field that can drift from the object's class. A restore picks the class from
// the stored type, so a mismatch would make it read the wrong body.
void checkKind(const Region_base& region) {
    const bool matches = (region.type == Region_base::Rectangular && dynamic_cast<const rectRegion*>(&region)) ||
                         (region.type == Region_base::Joint && dynamic_cast<const jointRegion*>(&region));
    if (!matches) throw Exception(kInvalidType);
}

} // namespace

int32_t RegionContainer::formatVersion = 1;

RegionContainer::~RegionContainer() { clear(); }

// The region must come from new and be in no list yet: its next link is overwritten here and clear
// deletes it.
void RegionContainer::add(Region_base* region) {
    if (!region) return;
    region->next = head_;
    head_ = region;
}

void RegionContainer::clear() {
    while (head_) {
        Region_base* region = head_;
        // The link is read before the delete, after which it is gone.
        head_ = region->next;
        delete region;
    }
}

int32_t RegionContainer::count() const {
    int32_t n = 0;
    for (const Region_base* r = head_; r; r = r->next)
        ++n;
    return n;
}

bool RegionContainer::regionAt(const DVect3& p, int& id) const {
    const Region_base* winner = nullptr;
    int32_t winnerId = -1;
    int32_t bestPriority = 0;
    for (const Region_base* r = head_; r; r = r->next) {
        const int32_t n = r->regionAt(p);
        // Starting from 0 with a strict comparison, priorities 3, 5, 5 in list order let the
        // second region win.
        if (n >= 0 && r->priority > bestPriority) {
            bestPriority = r->priority;
            winnerId = n;
            winner = r;
        }
    }
    if (!winner) return false;
    id = winnerId;
    return true;
}

void RegionContainer::archive(Archive& ar) {
    if (ar.isStore()) {
        for (const Region_base* r = head_; r; r = r->next)
            checkKind(*r);
        ar.archiveInt32(formatVersion);
        int32_t n = count();
        ar.archiveInt32(n);
        for (Region_base* r = head_; r; r = r->next) {
            int32_t type = r->type;
            ar.archiveInt32(type);
            r->archive(ar);
        }
        return;
    }

    // Read before clear, so if this read throws, the present regions stay.
    ar.archiveInt32(formatVersion);
    clear();
    int32_t n = 0;
    ar.archiveCount(n, kMinRegionBytes);
    for (int32_t i = 0; i < n; ++i) {
        int32_t type = -1;
        ar.archiveInt32(type);
        // Holds the region until its body is complete; if the archive throws, it is freed and
        // never enters the list.
        std::unique_ptr<Region_base> region;
        if (type == Region_base::Rectangular)
            region = std::make_unique<rectRegion>();
        else if (type == Region_base::Joint)
            region = std::make_unique<jointRegion>();
        else
            throw Exception(kInvalidType);
        region->archive(ar);
        add(region.release());
    }
}

} // namespace morvellattice
