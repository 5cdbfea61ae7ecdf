#pragma once
// The range side of a test's kernel program: its element kinds offered as
// the program's IRangeElementRegistry (unless withKinds is false) and its
// named ranges as the "RangeListProject" list. A test adds the kinds and
// ranges it needs.

#include "FakeProgram.h"

#include "vessik/RangeElementRegistry.h"
#include "vessik/RangeList.h"

namespace testsupport {

struct RangeKernel {
    explicit RangeKernel(bool withKinds = true) {
        if (withKinds) program.offer<morvel3d::IRangeElementRegistry>(&kinds);
        program.registerInterface("RangeListProject", static_cast<morvel3d::IRangeList*>(&named), true);
    }
    FakeProgram program;
    morvel3d::RangeElementRegistry kinds;
    morvel3d::RangeList named;
};

} // namespace testsupport
