// Restores arbitrary bytes as the body of a state file against the small
// model description of the save-state tests (a 4 m cube at 50 cm with the
// test spring model loaded), once from a stream that knows its length and
// once from one that does not. A clear Exception is a valid answer to bad
// input; anything else (crash, other exception, sanitizer report, a model
// left behind) is a finding. The seeds are the states that the tests' tiny
// hand-built model saves, without and with an active sub-lattice.

#include "../lattice/tests/core/SaveStateSupport.h"

#include "gorsk/Exception.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static savetest::SpringModelScope models;
    static morvellattice::ModelData* model = [] {
        auto* m = new morvellattice::ModelData;
        savetest::describeModel(*m);
        savetest::describeSubLattice(*m);
        return m;
    }();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (bool oneWay : {false, true}) {
        try {
            savetest::restore(bytes, model, oneWay);
        } catch (const Exception&) {
        }
        if (morvellattice::Global::instance()) std::abort();
    }
    return 0;
}
