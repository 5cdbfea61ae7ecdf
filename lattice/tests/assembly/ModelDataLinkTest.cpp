// Links between a lattice and its model description: cleared while the
// description is alive, never by the lattice's destructor, and not left
// behind by a failed initialisation.

#include "assembly/ModelDataLink.h"
#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "cycle/LatticeParts.h"
#include "cycle/ModelBuild.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <memory>

using namespace morvellattice;

namespace {

// Two boreholes, the second with two cluster records, all linked.
void linkAll(ModelData& model) {
    model.boreholes.resize(2);
    model.boreholes[0].latticeLink = 5;
    model.boreholes[1].latticeLink = 6;
    model.boreholes[1].segments.resize(1);
    model.boreholes[1].segments[0].clusters.resize(2);
    model.boreholes[1].segments[0].clusters[0].clusterId = 3;
    model.boreholes[1].segments[0].clusters[1].clusterId = 4;
}

bool anyLink(const ModelData& model) {
    for (const HfBorehole& b : model.boreholes) {
        if (b.latticeLink != 0) return true;
        for (const Segment& s : b.segments)
            for (const ClusterSpecification& c : s.clusters)
                if (c.clusterId != 0) return true;
    }
    return false;
}

} // namespace

TEST(ModelDataLink, unkeptLinkClearsEveryBackLinkAndKeptOneStays) {
    ModelData model;
    linkAll(model);
    Lattice lattice(nullptr);
    createLatticeParts(lattice);
    {
        ModelDataLink link(lattice, &model);
        EXPECT_EQ(&model, lattice.runSettings().modelData);
        link.keep();
    }
    EXPECT_EQ(&model, lattice.runSettings().modelData);
    EXPECT_TRUE(anyLink(model));
    { ModelDataLink link(lattice, &model); }
    EXPECT_EQ(nullptr, lattice.runSettings().modelData);
    EXPECT_FALSE(anyLink(model));
    ModelDataLink::clear(lattice); // nothing linked: nothing to do
}

// The description may be gone when the lattice goes: its destructor leaves
// the records alone (a description that outlives it keeps its links).
TEST(ModelDataLink, latticeDestructorDoesNotTouchTheDescription) {
    ModelData model;
    linkAll(model);
    {
        Lattice lattice(nullptr);
        createLatticeParts(lattice);
        lattice.bindModelData(&model);
    }
    EXPECT_TRUE(anyLink(model));

    // Under AddressSanitizer a read of the destroyed records is reported.
    auto gone = std::make_unique<ModelData>();
    linkAll(*gone);
    auto lattice = std::unique_ptr<Lattice>(newLattice(nullptr));
    lattice->bindModelData(gone.get());
    gone.reset();
    lattice.reset();
}

// A failed build leaves neither the lattice's link nor back links, so the
// model may outlive its description.
TEST(ModelDataLink, failedInitialisationLeavesNoLinkBehind) {
    Global global(nullptr);
    {
        auto model = std::make_unique<ModelData>();
        linkAll(*model);
        EXPECT_THROW(ModelBuild(global).initialize(global.runControl(), model.get(), false, QString(), {}, true),
                     Exception);
        ASSERT_NE(nullptr, global.L()) << "the build failed before making its lattice";
        EXPECT_EQ(nullptr, global.L()->runSettings().modelData);
        EXPECT_FALSE(anyLink(*model));
    }
}
