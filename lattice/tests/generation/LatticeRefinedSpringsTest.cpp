#include "RefinedTestSupport.h"

#include "cells/SpringBucket.h"
#include "core/ISpringModel.h"
#include "core/SpringModelLookup.h"

#include "generation/SpringGeneration.h"
#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace refinedtest;

namespace {

constexpr int32_t S0 = Node::secondRegionFamily;     // specification 0: 25 cm, radius 0.32185 m
constexpr int32_t S1 = Node::secondRegionFamily + 1; // specification 1: 50 cm, radius 0.6437 m
constexpr int32_t B = -1;

enum class Pass { Seams, Regions };

// Lattice and model resolution 1 m (K = 1, base radius 1.2874 m); seam 0
// at 50 cm (radius 0.6437 m), seam 1 at 10 cm (0.12874 m).
struct RefinedLattice : GridModel {
    std::vector<ResolutionSpecification> specs = {boxSpecification(DVect3(), 1, 1, 1, 25.0),
                                                  boxSpecification(DVect3(), 1, 1, 1, 50.0)};
    RefinedLattice() : GridModel({-5, -5, -5}, {5, 5, 5}) {
        addSeam(Seam::InfinitePlane, Seam::Rectangular, 50.0);
        addSeam(Seam::InfinitePlane, Seam::Rectangular, 10.0);
        lattice->setSpecificationResolutions({0.25, 0.5});
    }
    bool run(Pass pass) {
        return pass == Pass::Seams
                   ? SpringGeneration().addSeamSprings(SpringGeneration::Target::of(*lattice), global, model,
                                                       lattice->runSettings().specificationResolutions)
                   : SpringGeneration().addVarResSprings(SpringGeneration::Target::of(*lattice), global, model, specs);
    }
    std::string failure(Pass pass) {
        try {
            run(pass);
        } catch (const Exception& e) {
            return e.what();
        }
        return std::string();
    }
};

struct Placed {
    DVect3 position;
    int32_t region;
};

} // namespace

// Two nodes of one region join below K w of the lower-index node; any
// other pair with a refined end below K (w + G) / 1.9; base pairs never.
// Seam nodes are refined too, and in the seam pass a specification node is
// looked up among the resolution specifications, not the seams.
TEST(RefinedSprings, joinNodesBelowTheirRegionLimit) {
    using Pairs = std::set<std::pair<int64_t, int64_t>>;
    struct Case {
        const char* what;
        Pass pass;
        std::vector<Placed> nodes;
        Pairs expected;
    };
    const Case cases[] = {
        {"base pair", Pass::Regions, {{{0, 0, 0}, B}, {{0.5, 0, 0}, B}}, {}},
        {"one region, inside K w", Pass::Regions, {{{0, 0, 0}, S1}, {{0.64, 0, 0}, S1}}, {{0, 1}}},
        {"one region, beyond K w", Pass::Regions, {{{0, 0, 0}, S1}, {{0.65, 0, 0}, S1}}, {}},
        {"base to region, averaged", Pass::Regions, {{{0, 0, 0}, B}, {{1.0, 0, 0}, S1}}, {{0, 1}}},
        {"base to region, beyond", Pass::Regions, {{{0, 0, 0}, B}, {{1.03, 0, 0}, S1}}, {}},
        {"two regions, averaged", Pass::Regions, {{{0, 0, 0}, S1}, {{0.5, 0, 0}, S0}}, {{0, 1}}},
        {"two regions, beyond", Pass::Regions, {{{0, 0, 0}, S1}, {{0.52, 0, 0}, S0}}, {}},
        // A base node after a refined one has no region of its own: 1.1 m
        // is beyond the averaged limit 1.016 m though within K x 1.2874 m.
        {"base after refined", Pass::Regions, {{{-3, 0, 0}, S1}, {{0, 0, 0}, B}, {{1.1, 0, 0}, S1}}, {}},
        {"seam nodes", Pass::Seams, {{{0, 0, 0}, 0}, {{0.6, 0, 0}, 0}}, {{0, 1}}},
        {"two seams, averaged", Pass::Seams, {{{0, 0, 0}, 0}, {{0.39, 0, 0}, 1}}, {{0, 1}}},
        {"base to seam", Pass::Seams, {{{0, 0, 0}, B}, {{1.0, 0, 0}, 0}}, {{0, 1}}},
        {"specification in the seam pass",
         Pass::Seams,
         {{{0, 0, 0}, S0}, {{0.3, 0, 0}, S0}, {{2, 0, 0}, S0}, {{2.4, 0, 0}, S0}},
         {{0, 1}}},
    };
    for (const Case& c : cases) {
        RefinedLattice m;
        for (const Placed& p : c.nodes)
            m.addRegionNode(p.position, p.region);
        EXPECT_EQ(!c.expected.empty(), m.run(c.pass)) << c.what;
        EXPECT_EQ(c.expected, m.pairs()) << c.what;
    }
}

// Ids continue from nextSpringId without a gap and the springs enter the
// spring cell space; a pass without a pair leaves the id alone and fails
// model initialisation.
TEST(RefinedSprings, continueTheSpringIdsAndEnterTheSpringCells) {
    {
        RefinedLattice m;
        m.lattice->springCellsSlot().reset(new SpringBucket);
        m.lattice->springCells()->fill(m.lattice->springs(), *m.lattice->nodeCells(), m.lattice->nodeArray(), 1.0,
                                       false, m.lattice->runControl());
        m.lattice->statistics().nextSpringId = 7;
        m.addRegionNode({0, 0, 0}, B);
        m.addRegionNode({3, 0, 0}, B);
        m.addRegionNode({0.5, 0, 0}, S1);
        m.addRegionNode({3.5, 0, 0}, S1);
        ASSERT_TRUE(m.run(Pass::Regions));
        ASSERT_EQ(2u, m.lattice->springs().size());
        EXPECT_EQ(7, m.lattice->springs()[0]->id_);
        EXPECT_EQ(0, m.lattice->springs()[0]->end1());
        EXPECT_EQ(8, m.lattice->springs()[1]->id_);
        EXPECT_EQ(1, m.lattice->springs()[1]->end1());
        EXPECT_EQ(9, m.lattice->statistics().nextSpringId);
        size_t listed = 0;
        const SpringBucket& cells = *m.lattice->springCells();
        for (int32_t i = 0; i < cells.cellCount(); ++i)
            listed += cells.cell(i).size();
        EXPECT_EQ(2u, listed);
    }
    RefinedLattice lone;
    lone.lattice->statistics().nextSpringId = 7;
    lone.addRegionNode({0, 0, 0}, S1);
    EXPECT_FALSE(lone.run(Pass::Seams));
    EXPECT_EQ(7, lone.lattice->statistics().nextSpringId);
    // Model initialisation refuses a refined lattice without its springs.
    try {
        generation::addSeamSprings(*lone.lattice, lone.global, lone.model);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ("No springs created!", e.what());
    }
}

namespace {
struct NamedModel : ISpringModel {
    explicit NamedModel(const char* n) : label(n) {}
    const char* label;
    int live = 0;
    const char* name() const override { return label; }
    void* createSpringState() override {
        ++live;
        return new int(0);
    }
    int32_t springStateSize() const override { return int32_t(sizeof(int)); }
    void releaseSpringState(void* state) override {
        --live;
        delete static_cast<int*>(state);
    }
};
NamedModel seamModel("Seam Model");
NamedModel rockModel("Rock Model");
} // namespace

// The region pass gives every spring the model's spring model. The seam
// pass takes the lower end's seam model, else the upper end's, the model's
// for a spring into a specification, and none otherwise.
TEST(RefinedSprings, springModelFollowsTheSeamOrTheModel) {
    SpringModelLookup::models().insert(QStringLiteral("Seam Model"), &seamModel);
    SpringModelLookup::models().insert(QStringLiteral("Rock Model"), &rockModel);
    for (Pass pass : {Pass::Seams, Pass::Regions}) {
        RefinedLattice m;
        m.model.springModel = QStringLiteral("Rock Model");
        m.model.seams[0]->setSpringModel(QStringLiteral("Seam Model"));
        m.model.seams[1]->setSpringModel(QStringLiteral("Not Loaded"));
        m.addRegionNode({3, 0, 0}, B);    // 0
        m.addRegionNode({-3, 0, 0}, B);   // 1
        m.addRegionNode({0, 3, 0}, B);    // 2
        m.addRegionNode({0, 0, 0}, 0);    // 3
        m.addRegionNode({0.5, 0, 0}, 0);  // 4
        m.addRegionNode({3.8, 0, 0}, 0);  // 5
        m.addRegionNode({-2.6, 0, 0}, 1); // 6
        m.addRegionNode({0, 3.3, 0}, S0); // 7
        ASSERT_TRUE(m.run(pass));

        std::map<std::pair<int64_t, int64_t>, const ISpringModel*> models;
        for (const SpringML* s : m.lattice->springs()) {
            models[{s->end1(), s->end2()}] = s->getSpringModel();
            EXPECT_EQ(s->getSpringModel() != nullptr, s->modelState() != nullptr);
        }
        const bool seams = pass == Pass::Seams;
        const std::map<std::pair<int64_t, int64_t>, const ISpringModel*> expected = {
            {{3, 4}, seams ? &seamModel : &rockModel},
            {{0, 5}, seams ? &seamModel : &rockModel},
            {{1, 6}, seams ? nullptr : &rockModel},
            {{2, 7}, &rockModel}};
        EXPECT_EQ(expected, models) << (seams ? "seam pass" : "region pass");
    }
    EXPECT_EQ(0, seamModel.live);
    EXPECT_EQ(0, rockModel.live);
    SpringModelLookup::models().clear();
}

// A region number outside its list, another negative number, or a seam
// without a resolution of its own is refused before any spring is made.
TEST(RefinedSprings, refuseRegionNumbersThatNameNoRegion) {
    const int32_t bad[] = {3, 2, Node::secondRegionFamily + 2, -5};
    for (Pass pass : {Pass::Seams, Pass::Regions}) {
        for (int32_t region : bad) {
            RefinedLattice m;
            m.addSeam(Seam::InfinitePlane, Seam::Rectangular, 50.0).setUsesDefaultResolution(true); // seam 2
            m.lattice->statistics().nextSpringId = 4;
            m.addRegionNode({0, 0, 0}, S1);
            m.addRegionNode({0.1, 0, 0}, S1);
            m.addRegionNode({0.2, 0, 0}, region);
            EXPECT_EQ(0u, m.failure(pass).find("Node 2 ")) << region;
            EXPECT_TRUE(m.lattice->springs().empty()) << region;
            EXPECT_EQ(4, m.lattice->statistics().nextSpringId);
        }
    }
}

// Two examined nodes closer than 1e-10 m fail; base pairs are not examined.
TEST(RefinedSprings, coincidentRefinedNodesFail) {
    for (Pass pass : {Pass::Seams, Pass::Regions}) {
        RefinedLattice m;
        m.addRegionNode({0, 0, 0}, B);
        m.addRegionNode({1e-11, 0, 0}, B);
        m.addRegionNode({2, 0, 0}, S1);
        m.addRegionNode({2 + 1e-11, 0, 0}, S1);
        EXPECT_EQ("Coincident nodes!", m.failure(pass));
    }
}

// 10000 candidates of one node overflow the pass's buffer; beyond that the
// cell space itself refuses.
TEST(RefinedSprings, tenThousandCandidatesOverflowTheBuffer) {
    for (Pass pass : {Pass::Seams, Pass::Regions}) {
        for (int count : {10000, 10001}) {
            RefinedLattice m;
            m.setCells(1e6, {-5, -5, -5}, {5, 5, 5}); // a single cell
            m.addRegionNode({0, 0, 0}, S1);
            for (int i = 1; i < count; ++i)
                m.addRegionNode({1e-3 * i, 0, 0}, B);
            const std::string message = m.failure(pass);
            if (count == 10000)
                EXPECT_EQ(pass == Pass::Seams ? "addSeamSprings() buffer overflow!"
                                              : "addVarResSprings() buffer overflow!",
                          message);
            else
                EXPECT_EQ(0u, message.find("A model corruption has occurred")) << message;
        }
    }
}

// A cancel at a percent step stops the pass.
TEST(RefinedSprings, cancelStopsThePass) {
    RefinedLattice m;
    m.addRegionNode({0, 0, 0}, S1);
    m.addRegionNode({0.5, 0, 0}, S1);
    EventCheckScope cancel([] { return false; }, *m.lattice);
    EXPECT_THROW(m.run(Pass::Regions), InterruptException);
}
