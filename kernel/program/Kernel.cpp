/*
 * Constructs the framework kernel without an input source, so kernelInput() returns null.
 */
#include "program/Kernel.h"

namespace morvel3d {

Kernel::Kernel() : KernelBase(nullptr) {}

Kernel::~Kernel() = default;

} // namespace morvel3d
