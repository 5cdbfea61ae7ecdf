// Restores arbitrary bytes as the fluid network's section of a state file
// into a new network of a small hand-built model (three springs with ids 1
// to 3), once from a stream that knows its length and once from one that
// does not. A clear Exception is a valid answer to bad input; anything else
// (crash, other exception, sanitizer report) is a finding. The seed is the
// section that the three-joint network of the save-state tests writes.

#include "../lattice/tests/fluid/NetworkTestSupport.h"
#include "RestoreBothWays.h"

#include "core/Archive.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace morvellattice;
    static networktest::NetworkModel* model = [] {
        auto* m = new networktest::NetworkModel;
        for (int i = 0; i < 3; ++i)
            m->spring(DVect3(double(i), 0, 0), 1e-3);
        m->lattice->indexSpringsById(3);
        return m;
    }();
    static const ModelData* description = new ModelData;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzzsupport::restoreBothWays(bytes, [&](Archive& ar) {
        FluidJoint network;
        QHash<int64_t, FJoint*> idMap;
        try {
            network.archive(ar, model->global, *description, idMap);
        } catch (const Exception&) {
        }
        // The springs must not keep joints that go with the network.
        for (SpringML* spring : model->lattice->springs())
            spring->setFluidElement(nullptr);
    });
    return 0;
}
