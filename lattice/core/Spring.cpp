#include "core/Spring.h"

#include "core/Archive.h"
#include "core/SpringData.h"

#include "gorsk/Exception.h"

namespace morvellattice {

// Springs hold nothing aligned beyond 8 bytes, so the pool packs them at
// 8-byte steps (a 56-byte record takes 56 bytes).
morvel::BlockMemory& Spring::pool() {
    static morvel::BlockMemory memory(256000, "springMemory", 8);
    return memory;
}

namespace {
// The pool exists from the moment the library is loaded.
[[maybe_unused]] morvel::BlockMemory& springPoolAtLoad = Spring::pool();
} // namespace

Spring::Spring() : store_(SpringStore::nursery()) {
    store_->retain();
    slot_ = int32_t(store_->appendNew());
}

Spring::~Spring() {
    delete sideRecords_;
    // Without a store: its list gave the reference back for it.
    if (store_) store_->release();
}

const void* Spring::convertToType(uint32_t type) const {
    if (type == typeCode) return this;
    if (type == interfaceTypeCode) return static_cast<const ISpring*>(this);
    return Thing::convertToType(type);
}

void Spring::archiveState(Archive& ar) {
    int64_t end1 = link().end1, end2 = link().end2;
    double area = area_;
    uint32_t flags = link().flags;
    ar.archiveInt64(id_);
    ar.archiveInt64(end1);
    ar.archiveInt64(end2);
    ar.archiveDouble(area);
    ar.archiveUInt32(flags);
    char broken = static_cast<char>(link().brokenState);
    ar.archiveBool(broken);
    if (end1 != int64_t(int32_t(end1)) || end2 != int64_t(int32_t(end2)))
        throw Exception("Spring %1 has an end node index beyond 32 bits", id_);
    setEnd1(end1);
    setEnd2(end2);
    setArea(area);
    setFlags(flags);
    setBrokenState(static_cast<uint8_t>(broken));
}

SpringData& Spring::dataPart(const char* operation) {
    return const_cast<SpringData&>(static_cast<const Spring*>(this)->dataPart(operation));
}

const SpringData& Spring::dataPart(const char* operation) const {
    const void* data = convertToType(SpringData::typeCode);
    if (!data) throw Exception("%1 needs a spring with joint and force state; spring %2 has none", operation, id_);
    return *static_cast<const SpringData*>(data);
}

double Spring::averageNeighbourValue(bool) const { return 0.0; }

const DVect3& Spring::normalDirection() const {
    static const DVect3 none;
    return none;
}

} // namespace morvellattice
