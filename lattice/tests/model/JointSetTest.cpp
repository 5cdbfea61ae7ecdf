/*
 * Checks that joint sets behave as independent values. The first test follows the aperture a set
 * answers with, which can come from a nested joint and is also what a base assignment passes on.
 * The others copy or clone a set, then change or destroy one side and read the other, so shared
 * nested data would show up as a failure.
 */
#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

using namespace morvellattice;

TEST(JointSetStat, apertureComesFromTheFirstSingleJointOnceThereIsOne) {
    JointSetStat s;
    // A new set is the built-in one with Gauss distributions.
    EXPECT_EQ(s.label, QString("Built-in"));
    EXPECT_EQ(s.number, 1);
    for (const Distribution* d : {&s.dipAngle, &s.dipDirection, &s.spacing, &s.areaRatio, &s.radius}) {
        EXPECT_EQ(d->distribution(), QString("gauss"));
        EXPECT_EQ(d->val(), 0.0);
    }
    EXPECT_TRUE(s.aperture.distribution().isEmpty());

    // With no single joints yet, distribution() answers with the set's own aperture.
    s.setAperture(Distribution(2e-4, 0.0, ""));
    EXPECT_DOUBLE_EQ(s.distribution().val(), 2e-4);

    JointSetStat single;
    single.setAperture(Distribution(5e-4, 1e-5, "Gauss"));
    // From here the first single joint's 5e-4 is the answer, while the set's own aperture keeps
    // its 2e-4.
    s.singleJoints.push_back(single);
    EXPECT_DOUBLE_EQ(s.distribution().val(), 5e-4);
    EXPECT_DOUBLE_EQ(s.aperture.val(), 2e-4);

    // A base assignment takes the aperture the source answers with.
    JointSetDFN dfn;
    // The cast selects the base class assignment, since source and target are different derived
    // kinds. The target receives 5e-4, the answer of distribution(), and not the 2e-4 stored in
    // the source's field.
    static_cast<JointSet&>(dfn) = s;
    EXPECT_DOUBLE_EQ(dfn.aperture.val(), 5e-4);
    EXPECT_EQ(dfn.aperture.distribution(), QString("Gauss"));
}

TEST(JointSetStat, copiesSingleJointsDeeply) {
    JointSetStat s;
    s.singleJoints.resize(2);
    s.singleJoints[0].description = "first";
    s.dipAngle = Distribution(45.0, 5.0, "Gauss");
    s.translation = DVect3(1, 2, 3);
    s.jointShape = 1;
    s.length = 4.0;

    JointSetStat copy(s);
    copy.singleJoints[0].description = "changed";
    EXPECT_EQ(s.singleJoints[0].description, "first");
    EXPECT_EQ(copy.dipAngle, s.dipAngle);
    EXPECT_EQ(copy.translation, s.translation);
    EXPECT_EQ(copy.jointShape, 1);
    EXPECT_EQ(copy.length, 4.0);

    JointSetStat& same = copy;
    // An assignment that cleared its target before reading the source would leave no single joints
    // here.
    copy = same; // self-assignment
    EXPECT_EQ(copy.singleJoints.size(), 2u);
}

TEST(JointSetKinds, cloneKeepsTheKindAndItsOwnData) {
    auto dxf = std::make_unique<JointSetDXF>();
    EXPECT_TRUE(dxf->surface.faces.isEmpty());
    // In each of the three pairs the first bound exceeds the second, the inverted state of a box
    // before any face is added.
    EXPECT_GT(dxf->surface.box[0], dxf->surface.box[1]);
    EXPECT_GT(dxf->surface.box[2], dxf->surface.box[3]);
    EXPECT_GT(dxf->surface.box[4], dxf->surface.box[5]);
    dxf->surface.addFace(DVect3(0, 0, 0), DVect3(1, 0, 0), DVect3(0, 1, 0));
    dxf->rotation = 30.0;

    auto fracman = std::make_unique<JointSetFracman>();
    fracman->jointPropertyNames << "k";
    fracman->fractures.append(JointFracture{3, {DVect3(0, 0, 0)}, 1e-3, 1.0, 2.0});

    auto dfn = std::make_unique<JointSetDFN>();
    dfn->triangles.push_back({DVect3(1, 0, 0), DVect3(0, 1, 0)});

    auto rect = std::make_unique<JointSetRect>();
    rect->fractures.append(JointFracture{});
    rect->translation = DVect3(5, 0, 0);

    const std::vector<JointSet*> sets = {dxf.get(), fracman.get(), dfn.get(), rect.get()};
    for (JointSet* s : sets) {
        s->tensileStrength = 3.5;
        s->label = "L";
        // clone hands over a raw pointer that the caller must delete, so it goes straight into a
        // unique_ptr.
        std::unique_ptr<JointSet> c(s->clone());
        // typeid on a reference to a polymorphic object gives its dynamic type, so a clone cut
        // down to a base class would fail the comparison.
        const JointSet& cloned = *c;
        const JointSet& original = *s;
        EXPECT_EQ(typeid(cloned), typeid(original));
        EXPECT_EQ(c->tensileStrength, 3.5);
        EXPECT_EQ(c->label, QString("L"));
    }

    std::unique_ptr<JointSet> c(dxf->clone());
    // The source goes first, so the reads below depend on the clone's own face and rotation. The
    // first pointer in sets dangles from here on.
    dxf.reset();
    auto* dxfCopy = static_cast<JointSetDXF*>(c.get());
    EXPECT_EQ(dxfCopy->surface.faces.size(), 1);
    EXPECT_EQ(dxfCopy->rotation, 30.0);
    EXPECT_EQ(static_cast<JointSetFracman*>(std::unique_ptr<JointSet>(fracman->clone()).get())->fractures[0].id, 3);
}
