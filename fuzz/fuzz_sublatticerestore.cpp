// Restores arbitrary bytes as the sub-lattice grid's section of a state
// file over the two unit zones of (0, 0, 0)-(2, 1, 1), once from a stream
// that knows its length and once from one that does not. A clear Exception
// is a valid answer to bad input; anything else (crash, other exception,
// sanitizer report) is a finding. The seed is the section that the
// hand-built grid of the sub-lattice store tests writes.

#include "RestoreBothWays.h"

#include "core/Archive.h"
#include "model/ModelData.h"
#include "sublattice/GridSB.h"

#include "gorsk/Exception.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace morvellattice;
    static const ModelData* model = [] {
        auto* m = new ModelData;
        m->useFieldUnits = false;
        m->subgridExtent = DCube(DVect3(0, 0, 0), DVect3(2, 1, 1));
        return m;
    }();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzzsupport::restoreBothWays(bytes, [&](Archive& ar) {
        GridSB grid;
        try {
            grid.archive(nullptr, model, 1.0, ar);
        } catch (const Exception&) {
        }
    });
    return 0;
}
