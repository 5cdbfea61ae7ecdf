/*
 * Copies the new name before releasing the old one, so passing the record's own name() also works.
 */
#include "core/MaterialRecord.h"

#include <cstring>

namespace morvellattice {

void MaterialRecord::setName(const char* name) {
    if (!name) {
        name_.reset();
        return;
    }
    const size_t n = std::strlen(name) + 1;
    std::unique_ptr<char[]> copy(new char[n]);
    std::memcpy(copy.get(), name, n);
    name_ = std::move(copy);
}

} // namespace morvellattice
