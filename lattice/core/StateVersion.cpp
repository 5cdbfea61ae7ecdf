#include "core/StateVersion.h"

#include <atomic>

namespace morvellattice {

namespace {
std::atomic<int32_t> versionInForce{StateVersion::current};
}

int32_t StateVersion::inForce() { return versionInForce.load(); }

void StateVersion::setInForce(int32_t minor) { versionInForce.store(minor); }

StateVersion::Scope::Scope(int32_t minor) : previous_(versionInForce.exchange(minor)) {}

StateVersion::Scope::~Scope() { versionInForce.store(previous_); }

} // namespace morvellattice
