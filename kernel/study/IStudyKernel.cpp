/*
 * Defines the pointer behind instance(), null until setInstance() stores a kernel.
 */
#include "study/IStudyKernel.h"

namespace morvellattice {

IStudyKernel* IStudyKernel::instance_ = nullptr;

} // namespace morvellattice
