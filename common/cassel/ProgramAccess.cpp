/*
 * Tracks the living access objects and lets scope objects claim or open the program through the
 * newest one. They look it up afresh at each step, so one that has gone is not called.
 */
#include "cassel/ProgramAccess.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace morvel3d {

namespace {

// every live object, the most recent last
std::vector<ProgramAccess*>& live() {
    static std::vector<ProgramAccess*> objects;
    return objects;
}

} // namespace

ProgramAccess::ProgramAccess() { live().push_back(this); }

ProgramAccess::~ProgramAccess() { live().erase(std::remove(live().begin(), live().end(), this), live().end()); }

ProgramAccess* ProgramAccess::instance() { return live().empty() ? nullptr : live().back(); }

ClaimProgram::ClaimProgram(unsigned timeout) {
    if (ProgramAccess* access = ProgramAccess::instance()) granted_ = access->claimAccess(timeout);
}

ClaimProgram::~ClaimProgram() { release(); }

morvel::IProgram* ClaimProgram::program() const {
    ProgramAccess* access = ProgramAccess::instance();
    return granted_ && access ? access->program() : nullptr;
}

void ClaimProgram::release() {
    if (!granted_) return;
    // Cleared first, so the destructor after an explicit release does not end the claim twice.
    granted_ = false;
    if (ProgramAccess* access = ProgramAccess::instance()) access->releaseClaim();
}

AllowAccess::AllowAccess() : exceptions_(std::uncaught_exceptions()) {
    if (ProgramAccess* access = ProgramAccess::instance()) {
        access->allowAccess();
        open_ = true;
    }
}

AllowAccess::~AllowAccess() noexcept(false) {
    if (!open_) return;
    ProgramAccess* access = ProgramAccess::instance();
    if (!access) return;
    // A higher count than at construction means this scope is being unwound, where a second
    // exception would end the program. A window opened during unwinding starts at 1 and closes at
    // 1, so its own exception still gets out.
    if (std::uncaught_exceptions() > exceptions_) {
        try {
            access->reclaimAccess();
        } catch (...) {
            // the exception already leaving the scope is the one reported
        }
        return;
    }
    access->reclaimAccess();
}

} // namespace morvel3d
