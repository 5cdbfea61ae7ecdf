#include "core/StateVersion.h"

#include <atomic>

namespace morvellattice {

namespace {
std::atomic<int32_t> versionInForce{StateVersion::current};
std::atomic<int32_t> restoredMajorVersion{10};
std::atomic<int32_t> restoredMinorVersion{35};
} // namespace

int32_t StateVersion::inForce() { return versionInForce.load(); }

void StateVersion::setInForce(int32_t minor) { versionInForce.store(minor); }

int32_t StateVersion::restoredMajor() { return restoredMajorVersion.load(); }
int32_t StateVersion::restoredMinor() { return restoredMinorVersion.load(); }
void StateVersion::setRestoredMajor(int32_t major) { restoredMajorVersion.store(major); }
void StateVersion::setRestoredMinor(int32_t minor) { restoredMinorVersion.store(minor); }

StateVersion::Scope::Scope(int32_t minor) : previous_(versionInForce.exchange(minor)) {}

StateVersion::Scope::~Scope() { versionInForce.store(previous_); }

} // namespace morvellattice
