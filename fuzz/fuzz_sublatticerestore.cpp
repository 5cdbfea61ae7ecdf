// Restores arbitrary bytes as the sub-lattice grid's section of a state
// file over the two unit zones of (0, 0, 0)-(2, 1, 1), once from a stream
// that knows its length and once from one that does not. A clear Exception
// is a valid answer to bad input; anything else (crash, other exception,
// sanitizer report) is a finding. The seed is the section that the
// hand-built grid of the sub-lattice store tests writes.

#include "core/Archive.h"
#include "model/ModelData.h"
#include "sublattice/GridSB.h"

#include "gorsk/Exception.h"

#include <cstdint>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>

namespace {

// Reads front to back and cannot seek, so it cannot tell its length.
class OneWayBuffer : public std::streambuf {
public:
    explicit OneWayBuffer(std::string& bytes) {
        char* p = bytes.data();
        setg(p, p, p + bytes.size());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace morvellattice;
    static const ModelData* model = [] {
        auto* m = new ModelData;
        m->useFieldUnits = false;
        m->subgridExtent = DCube(DVect3(0, 0, 0), DVect3(2, 1, 1));
        return m;
    }();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    for (bool oneWay : {false, true}) {
        std::stringstream s(bytes, std::ios::in | std::ios::out | std::ios::binary);
        OneWayBuffer buffer(bytes);
        std::istream oneWayStream(&buffer);
        Archive ar = oneWay ? Archive(&oneWayStream, nullptr, false, true, false) : Archive(&s, false, true, false);
        GridSB grid;
        try {
            grid.archive(model, 1.0, ar);
        } catch (const Exception&) {
        }
    }
    return 0;
}
