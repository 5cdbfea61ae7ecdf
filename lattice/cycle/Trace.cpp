/*
 * Registers the first live object as the process-wide one, rejects a second, and unregisters it on
 * destruction.
 */
#include "cycle/Trace.h"

#include "gorsk/Exception.h"

namespace morvellattice {

Trace* Trace::instance_ = nullptr;

Trace::Trace() {
    if (instance_) throw Exception("Trace is a singleton class, cannot be instanciated more than once!");
    instance_ = this;
}

Trace::~Trace() {
    if (instance_ == this) instance_ = nullptr;
}

} // namespace morvellattice
