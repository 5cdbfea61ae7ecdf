#include "cassel/ProgramAccess.h"

#include <exception>

namespace morvel3d {

ProgramAccess* ProgramAccess::instance_ = nullptr;

ProgramAccess::ProgramAccess() { instance_ = this; }

ProgramAccess::~ProgramAccess() {
    if (instance_ == this) instance_ = nullptr;
}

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
