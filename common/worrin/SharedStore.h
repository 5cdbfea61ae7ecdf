#pragma once
// Stores for the set-up that pool threads read between regions. A store to
// a line the participants of the last region read takes it back from all
// their caches, even when it writes what the line held; these store a value
// only when its bytes differ from those in place, so that a set-up repeated
// from pass to pass with the same values leaves its lines shared.

#include <cstring>
#include <type_traits>
#include <vector>

namespace morvel {

// slot = value, unless slot holds value's bytes already.
template <typename T> inline void storeChanged(T& slot, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>, "compared and copied as bytes");
    if (std::memcmp(&slot, &value, sizeof(T)) != 0) std::memcpy(&slot, &value, sizeof(T));
}

// slot = value, elements compared as bytes; the storage is kept.
template <typename T> inline void storeChanged(std::vector<T>& slot, const std::vector<T>& value) {
    static_assert(std::is_trivially_copyable_v<T>, "compared and copied as bytes");
    if (slot.size() == value.size() &&
        (value.empty() || std::memcmp(slot.data(), value.data(), value.size() * sizeof(T)) == 0))
        return;
    slot = value;
}

} // namespace morvel
