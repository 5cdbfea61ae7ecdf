/*
 * Keeps the version in force in an atomic, which Scope swaps and puts back, and the restored and
 * written versions in four plain integers without synchronisation. The in-place accessors return
 * references to the same storage the setters change, so a held reference sees later sets and
 * resets. resetToDefaults leaves the version in force alone.
 */
#include "core/StateVersion.h"

#include <atomic>

namespace morvellattice {

namespace {
std::atomic<int32_t> versionInForce{StateVersion::current};
int32_t restoredMajorVersion = 10;
int32_t restoredMinorVersion = 35;
int32_t writtenMajorVersion = StateVersion::currentMajor;
int32_t writtenMinorVersion = StateVersion::current;
} // namespace

int32_t StateVersion::inForce() { return versionInForce.load(); }

void StateVersion::setInForce(int32_t minor) { versionInForce.store(minor); }

int32_t StateVersion::restoredMajor() { return restoredMajorVersion; }
int32_t StateVersion::restoredMinor() { return restoredMinorVersion; }
void StateVersion::setRestoredMajor(int32_t major) { restoredMajorVersion = major; }
void StateVersion::setRestoredMinor(int32_t minor) { restoredMinorVersion = minor; }
int32_t& StateVersion::restoredMajorInPlace() { return restoredMajorVersion; }
int32_t& StateVersion::restoredMinorInPlace() { return restoredMinorVersion; }
int32_t& StateVersion::writtenMajor() { return writtenMajorVersion; }
int32_t& StateVersion::writtenMinor() { return writtenMinorVersion; }

void StateVersion::resetToDefaults() {
    restoredMajorVersion = 10;
    restoredMinorVersion = 35;
    writtenMajorVersion = currentMajor;
    writtenMinorVersion = current;
}

// The exchange fetches the old version and installs the new one in one atomic step. Nested scopes
// must end in reverse order: 40, then 35 inside, then 40 again.
StateVersion::Scope::Scope(int32_t minor) : previous_(versionInForce.exchange(minor)) {}

StateVersion::Scope::~Scope() { versionInForce.store(previous_); }

} // namespace morvellattice
