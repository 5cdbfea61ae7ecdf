/*
 * Reports changes of the project's ranges to the framework kernel through a callback attached at
 * construction, and answers numeric type identifiers with matching pointers.
 */
#include "program/RangeListProject.h"

namespace morvel3d {

RangeListProject* RangeListProject::global_ = nullptr;

RangeListProject::RangeListProject() {
    global_ = this;
    // additions and removals both mark the project changed
    attach([] {
        // The list can exist without a kernel; the change then goes unrecorded.
        if (KernelBase::global_) KernelBase::global_->setProjectChanged();
    });
}

RangeListProject::~RangeListProject() {
    if (global_ == this) global_ = nullptr;
}

void* RangeListProject::convert(uint32_t id) {
    switch (id) {
    case 1283545790u:
    case 1283546006u:
        return this;
    case 1283546007u:
        return rangeListInterface();
    default:
        return nullptr;
    }
}

} // namespace morvel3d
