/*
 * Puts a program into the shared ProgramAccess object and takes it out again, doing neither when
 * no instance exists.
 */
#include "FakeProgram.h"

#include "cassel/ProgramAccess.h"

ProgramInAccess::ProgramInAccess(morvel::IProgram* program) {
    if (auto* access = morvel3d::ProgramAccess::instance()) access->setProgram(program);
}

ProgramInAccess::~ProgramInAccess() {
    if (auto* access = morvel3d::ProgramAccess::instance()) access->setProgram(nullptr);
}
