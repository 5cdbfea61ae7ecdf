/*
 * Answers type code 0 with the object itself, others with null.
 */
#include "worrin/Thing.h"

namespace morvel {

Thing::~Thing() = default;

const void* Thing::convertToType(uint32_t type) const { return type == 0 ? this : nullptr; }

} // namespace morvel
