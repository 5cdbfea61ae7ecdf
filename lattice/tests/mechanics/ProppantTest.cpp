// Proppant concentrations, fluid-node apertures and proppant fines given to
// the fluid elements of a built model between runs.

#include "../fluid/ClusterFinesSupport.h"

#include "core/JointProp.h"
#include "fluid/FluidBHContainer.h"
#include "model/UnitFactors.h"

#include <gtest/gtest.h>

#include <vector>

using namespace morvellattice;
using flowtest::addCluster;
using flowtest::clusterJoint;
using flowtest::FlowModel;

namespace {

// Proppant of 0.5 mm particles (least aperture ratio 1, 2650 kg/m3), a
// maximum volume fraction of 0.6 and fluid elements of the given
// apertures, each on a spring of the joint "Set A" unless unjointed.
struct ProppantModel {
    // Relies on addJoint appending one element and one spring per call, so that aperture i,
    // element i and spring i belong together. The first unjointed springs get no joint: with {a,
    // b, c} and 1, only springs 1 and 2 carry "Set A".
    explicit ProppantModel(std::vector<double> apertures, size_t unjointed = 0) {
        // The container is handed to the network and not deleted here. The pointer is kept so that
        // a test can change the particle settings after construction.
        boreholes = new FluidBHContainer(1000.0);
        m.global.adoptBoreholeNetwork(boreholes);
        boreholes->particleDiameter_ = 0.5e-3;
        boreholes->screenOutRatio_ = 1.0;
        boreholes->particleDensity_ = 2650.0;
        m.global.proppant().maxPackingFraction = 0.6;
        joint.name_ = "Set A";
        m.lattice->jointProps().append(&joint);
        for (size_t i = 0; i < apertures.size(); ++i) {
            FJoint& e = m.addJoint(DVect3(double(i), 0.0, 0.0), apertures[i]);
            // Start value by which the tests tell an element left alone (still 0.05) from one that
            // was written, even if it was written with 0.
            e.proppantConcentration_ = 0.05;
            if (i >= unjointed) m.lattice->springs()[i]->setJointProp(&joint);
        }
    }
    // The joint is a plain member declared after m, so it is destroyed before m. Springs and joint
    // list must let go of it here, while everything still exists, or the lattice would be torn
    // down holding pointers to a dead joint.
    ~ProppantModel() {
        for (SpringML* s : m.lattice->springs())
            s->setJointProp(nullptr);
        m.lattice->jointProps().clear();
    }
    // Read in network order, which is the order of the apertures given to the constructor, so a
    // result can be compared with the expected list element by element.
    std::vector<double> concentrations() {
        std::vector<double> c;
        for (size_t i = 0; i < m.network->getNumberFJoints(); ++i)
            c.push_back(m.joint(i).proppantConcentration_);
        return c;
    }
    std::vector<double> apertures() {
        std::vector<double> a;
        for (size_t i = 0; i < m.network->getNumberFJoints(); ++i)
            a.push_back(m.joint(i).aperture_);
        return a;
    }

    // Declared before the joint, so it outlives it on destruction; the destructor depends on
    // knowing this order.
    FlowModel m;
    FluidBHContainer* boreholes = nullptr;
    JointProp joint;
};

} // namespace

// The closed element keeps 0.05 and appears in neither count: of three elements, two are selected,
// and one of these is then screened out. A fraction above the maximum is cut to it, so 0.8 is
// stored as 0.6, with a line of text ahead of the counts.
TEST(ProppantConcentration, volumeFractionEntersWideEnoughElements) {
    // Elements of 2 mm (ratio 4), 0.4 mm (0.8: screened out) and closed.
    const std::vector<double> apertures{2e-3, 0.4e-3, 0.0};
    const struct Case {
        const char* name;
        bool allSprings;
        // A label has to match as a whole; only the bare word "all", in upper or lower case,
        // stands for every joint. "Small joints" contains it, is therefore looked up as a label,
        // and is refused because no joint has that name.
        const char* labels;
        double fraction;
        bool result;
        std::vector<double> expected;
        const char* text;
    } cases[] = {
        {"below the maximum",
         false,
         "Set A",
         0.3,
         true,
         {0.3, 0.05, 0.05},
         "2 fluid nodes were selected\n"
         "1 fluid nodes were screened out: Partcicle diameter 0.0005, ratio less than 1)"},
        {"above the maximum",
         true,
         "",
         0.8,
         true,
         {0.6, 0.05, 0.05},
         "Volume Fracture 0.8 is greater than the 'Max. volume fraction' defined on Features/Propant tab 0.6. "
         "Applying MAX Vol. Frac.\n"
         "2 fluid nodes were selected\n"
         "1 fluid nodes were screened out: Partcicle diameter 0.0005, ratio less than 1)"},
        {"\"all\" in any case",
         false,
         "aLL",
         0.3,
         true,
         {0.3, 0.05, 0.05},
         "2 fluid nodes were selected\n"
         "1 fluid nodes were screened out: Partcicle diameter 0.0005, ratio less than 1)"},
        {"a label merely containing \"all\"",
         false,
         "Small joints",
         0.3,
         false,
         {0.05, 0.05, 0.05},
         "No joint of the lattice carries the label 'Small joints'; nothing was changed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case, since a successful call overwrites the concentrations that
        // the next case expects to find at 0.05.
        ProppantModel p(apertures);
        QString text;
        EXPECT_EQ(c.result, p.m.lattice->applyProppantConcentration(c.allSprings, QString::fromLatin1(c.labels),
                                                                    c.fraction, text));
        EXPECT_EQ(QString::fromLatin1(c.text), text);
        // Exact comparison of doubles works here because the fraction, or the maximum, is stored
        // as given and not calculated per element.
        EXPECT_EQ(c.expected, p.concentrations());
    }

    // Nothing screened out: the count line alone.
    ProppantModel wide({2e-3, 1e-3});
    QString text;
    // Aperture ratios are 2 / 0.5 = 4 and 1 / 0.5 = 2, both at least 1, so the screening line is
    // left out and the text ends after the first newline.
    EXPECT_TRUE(wide.m.lattice->applyProppantConcentration(false, QStringLiteral("Set A"), 0.2, text));
    EXPECT_EQ(QStringLiteral("2 fluid nodes were selected\n"), text);
}

// Unlike the volume fraction, the mass per area writes to closed elements too and counts them as
// selected. That is why the four elements give "4 fluid nodes" here, and why values above the
// maximum are reported in a count of their own instead of being cut.
TEST(ProppantConcentration, massPerAreaBecomesAFractionOfEachAperture) {
    // 5.3 kg/m2 in 2 mm: 5.3 / (2e-3 x 2650) = 1.0, above the 0.6 maximum
    // and kept; 0.4 mm is screened out and gets 0; a closed element 0.
    // The first spring has no joint and lies in no cluster.
    const std::vector<double> apertures{2e-3, 2e-3, 0.4e-3, 0.0};
    const struct Case {
        const char* name;
        bool allSprings;
        const char* labels;
        // Narrows the selection further to springs with a fluid link. Elements 0 and 3 have none
        // and keep 0.05, which leaves two selected: element 1 with 1.0 above the maximum, and
        // element 2 screened out to 0.
        bool clusterSpringsOnly;
        std::vector<double> expected;
        const char* text;
    } cases[] = {
        {"every spring",
         true,
         "",
         false,
         {1.0, 1.0, 0.0, 0.0},
         "4 fluid nodes were selected.\n2 nodes exceed Max Vol. Frac. 0.6 \n "
         "1 fluid nodes were screened out: Particle diameter 0.0005, ratio less than 1)"},
        {"\"All\" takes unjointed springs too",
         false,
         "All",
         false,
         {1.0, 1.0, 0.0, 0.0},
         "4 fluid nodes were selected.\n2 nodes exceed Max Vol. Frac. 0.6 \n "
         "1 fluid nodes were screened out: Particle diameter 0.0005, ratio less than 1)"},
        {"one label",
         false,
         "Set A",
         false,
         {0.05, 1.0, 0.0, 0.0},
         "3 fluid nodes were selected.\n1 nodes exceed Max Vol. Frac. 0.6 \n "
         "1 fluid nodes were screened out: Particle diameter 0.0005, ratio less than 1)"},
        {"cluster springs only",
         true,
         "",
         true,
         {0.05, 1.0, 0.0, 0.05},
         "2 fluid nodes were selected.\n1 nodes exceed Max Vol. Frac. 0.6 \n "
         "1 fluid nodes were screened out: Particle diameter 0.0005, ratio less than 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One unjointed spring separates the label cases: "Set A" passes over element 0 and
        // selects three, while "All" selects four.
        ProppantModel p(apertures, 1);
        Clust& cluster = addCluster(p.m);
        // Only the springs are linked to the cluster, which is what the last selection case looks
        // at; the other cases must give the same result with or without these links.
        for (size_t i : {1, 2})
            p.m.lattice->springs()[i]->setFluidLink(&cluster);
        QString text;
        EXPECT_TRUE(p.m.lattice->applyProppantAreaConcentration(c.allSprings, QString::fromLatin1(c.labels), 5.3,
                                                                c.clusterSpringsOnly, text));
        EXPECT_EQ(QString::fromLatin1(c.text), text);
        const std::vector<double> got = p.concentrations();
        // Stops before the loop below if the sizes differ, as that loop indexes both lists by the
        // same i.
        ASSERT_EQ(c.expected.size(), got.size());
        // A tolerance is needed because each fraction is the result of a division by aperture
        // times density, so 1.0 need not come out exactly.
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(c.expected[i], got[i], 1e-12) << "element " << i;
        // The links are taken back before p is destroyed, so no spring still points to the cluster
        // while the model is torn down.
        for (SpringML* s : p.m.lattice->springs())
            s->setFluidLink(nullptr);
    }
}

// Both calls need the borehole container and a particle size, but only the mass per area needs the
// density to turn kg/m2 into a fraction. Without density the volume fraction is therefore still
// applied.
TEST(ProppantConcentration, missingSettingsAreRefusedWithoutChange) {
    const struct Case {
        const char* name;
        bool boreholes;
        double diameter;
        double density;
        // Null means that the volume fraction call is expected to succeed; the checks below derive
        // result, text and final concentration from it.
        const char* volumeText; // volume fraction
        const char* areaText;   // mass per area
    } cases[] = {
        {"no borehole logic", false, 0.5e-3, 2650.0,
         "Make sure that borehole logic is active (injection rates are defined for at least a borehole)\n",
         "Make sure that borehole logic is active (injection rates are defined for at least a borehole)\n"},
        {"no particle size", true, 0.0, 2650.0,
         "Make sure that the proppant particle size defined on Features/Propant tab is greater that ZERO\n",
         "Make sure that the proppant particle size defined on Features/Propant tab is greater that ZERO\n"},
        {"no density", true, 0.5e-3, 0.0, nullptr,
         "Unable to apply proppant concentration. Either 'Proppant Density' defined on Features/Propant tab is "
         "ZEROor the borehole logic was not initialized\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProppantModel p({2e-3});
        p.boreholes->particleDiameter_ = c.diameter;
        p.boreholes->particleDensity_ = c.density;
        // The particle settings are written first, while the container is still in the network;
        // boreholes is not used again after it has been taken out.
        if (!c.boreholes) p.m.global.adoptBoreholeNetwork(static_cast<FluidBHContainer*>(nullptr));
        // Text left by an earlier call shows how each outcome treats it: success appends its count
        // line, whereas a refusal replaces the whole text with its reason.
        QString text = QStringLiteral("earlier text");
        EXPECT_EQ(c.volumeText == nullptr, p.m.lattice->applyProppantConcentration(true, QString(), 0.3, text));
        EXPECT_EQ(c.volumeText ? QString::fromLatin1(c.volumeText)
                               : QStringLiteral("earlier text1 fluid nodes were selected\n"),
                  text);
        text.clear();
        EXPECT_FALSE(p.m.lattice->applyProppantAreaConcentration(true, QString(), 5.3, false, text));
        EXPECT_EQ(QString::fromLatin1(c.areaText), text);
        // The refused area call comes last and must not undo or change anything: 0.3 remains where
        // the volume fraction was applied just before, 0.05 where both calls were refused.
        EXPECT_EQ(c.volumeText ? 0.05 : 0.3, p.concentrations()[0]);
    }
}

// The closed element opens to the given aperture only if its spring has a joint. Here "all" means
// all joints, so the first element, which is unjointed, keeps its 1e-3 even then, unlike with the
// mass per area. An unknown label or a negative aperture changes no element.
TEST(FluidNodeAperture, opensTheElementsOfJointedSprings) {
    // Open jointed, closed jointed, open unjointed (the first).
    const struct Case {
        const char* labels;
        double aperture;
        bool result;
        std::vector<double> expected;
        const char* text;
    } cases[] = {
        {"Set A", 5e-4, true, {1e-3, 5e-4, 0.0}, "2 fluid nodes were selected."},
        {"all", 5e-4, true, {1e-3, 5e-4, 0.0}, "2 fluid nodes were selected."},
        {"Set B",
         5e-4,
         false,
         {1e-3, 1e-3, 0.0},
         "No joint of the lattice carries the label 'Set B'; nothing was changed\n"},
        {"Set A",
         -1e-4,
         false,
         {1e-3, 1e-3, 0.0},
         "Fluid node aperture -0.0001 must be a finite value of at least 0; nothing was changed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels);
        // Element 0 is unjointed, 1 and 2 are on "Set A". The third is closed, and the expected
        // lists leave it at 0 although the count of 2 includes it.
        ProppantModel p({1e-3, 1e-3, 0.0}, 1);
        QString text;
        EXPECT_EQ(c.result, p.m.lattice->setFluidNodeAperture(false, QString::fromLatin1(c.labels), c.aperture, text));
        EXPECT_EQ(QString::fromLatin1(c.text), text);
        EXPECT_EQ(c.expected, p.apertures());
    }
}

// The lattice takes the volume in m3 and reports in the description's units:
// a request of 4 ft3 in a field project shares out and plugs as 4 ft3 in m3
// does in its SI twin (within 3e-6 relative), its text in ft3 as entered.
TEST(ProppantFines, aFieldProjectPlacesAsItsSITwinAndReportsInFeet) {
    // 4 x 0.028316846592 = 0.113267386368 m3, the figure that the SI text has to show. Both runs
    // pass this same number of cubic metres.
    const double volume = 4.0 * units::cubicMetresPerCubicFoot; // m3
    struct Run {
        double finesA = 0.0, finesB = 0.0;
        QString text;
    };
    // Builds one model, which ends with the call, so the cluster results are copied into Run
    // before returning. The two models differ in useFieldUnits alone.
    const auto run = [volume](bool field) {
        FlowModel m;
        m.model.useFieldUnits = field;
        Clust& a = addCluster(m, 0, true, 0.0);
        Clust& b = addCluster(m, 0, true, 0.0);
        clusterJoint(m, &a, 1e-4, 0.05);
        clusterJoint(m, &b, 2e-4, 0.05);
        // Equal to the volume of the cluster's one joint, so the growth is 0.05 - 0.05 = 0 in both
        // clusters and the request is split in halves.
        a.oldVolume_ = 0.05;
        b.oldVolume_ = 0.05;
        Run r;
        EXPECT_TRUE(m.lattice->applyProppantFines(volume, r.text));
        r.finesA = a.finesVolume_;
        r.finesB = b.finesVolume_;
        return r;
    };
    const Run si = run(false), field = run(true);
    EXPECT_NEAR(si.finesA, field.finesA, 3e-6 * si.finesA);
    EXPECT_NEAR(si.finesB, field.finesB, 3e-6 * si.finesB);
    EXPECT_NEAR(volume / 2.0, si.finesA, 1e-15) << "equal parts: neither cluster grew";
    // Only the start and the end of the text are compared; the applied volume between them is left
    // open.
    EXPECT_TRUE(field.text.startsWith(QStringLiteral("Proppant fines: Volume Requested = 4ft3. Volume applied to "
                                                     "active clusters = ")))
        << field.text.toStdString();
    EXPECT_TRUE(field.text.endsWith(QStringLiteral("ft3. Plugged 2 fluid elemenst out of total 2")))
        << field.text.toStdString();
    EXPECT_TRUE(si.text.startsWith(QStringLiteral("Proppant fines: Volume Requested 0.113267386368m3.")))
        << si.text.toStdString();
}

// Growth is the volume of a cluster's joints less its old volume. A has 1 + 2 = 3 m3: with an old
// volume of 1 it grew by 2 and B by 0, so A takes all 4 m3. With an old volume of 3 nobody grew
// and the two open clusters get 2 m3 each.
TEST(ProppantFines, sharedOverTheOpenClustersByTheirGrowth) {
    // Clusters: A grew from 1 to 3 m3, B stayed at 1 m3, C is closed by
    // balls; 4 m3 of fines.
    const struct Case {
        const char* name;
        double oldVolumeA;
        std::vector<double> fines; // A, B, C
    } cases[] = {
        {"by growth", 1.0, {4.0, 0.0, 0.0}},
        {"equal parts when no cluster grew", 3.0, {2.0, 2.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowModel m;
        Clust& a = addCluster(m, 0, true, 0.0);
        Clust& b = addCluster(m, 0, true, 0.0);
        Clust& closed = addCluster(m, 0, true, 0.0, 2, 2);
        clusterJoint(m, &a, 1e-4, 1.0);
        clusterJoint(m, &a, 2e-4, 2.0);
        clusterJoint(m, &b, 1e-4, 1.0);
        clusterJoint(m, &closed, 1e-4, 1.0);
        a.oldVolume_ = c.oldVolumeA;
        b.oldVolume_ = 1.0;
        // Gives the closed cluster a growth of 1 m3, so that it would take a share if it were
        // counted: A would then get 4 x 2 / 3 = 2.67 instead of 4 in the first case.
        closed.oldVolume_ = 0.0;
        QString text;
        ASSERT_TRUE(m.lattice->applyProppantFines(4.0, text));
        EXPECT_TRUE(text.startsWith(QStringLiteral("Proppant fines: "))) << text.toStdString();
        EXPECT_NEAR(c.fines[0], a.finesVolume_, 1e-12);
        EXPECT_NEAR(c.fines[1], b.finesVolume_, 1e-12);
        EXPECT_NEAR(c.fines[2], closed.finesVolume_, 1e-12);
    }

    // The model has no clusters at all: a negative volume is refused because of its value, with a
    // text that names it.
    FlowModel m;
    QString text;
    EXPECT_FALSE(m.lattice->applyProppantFines(-1.0, text));
    EXPECT_EQ(QStringLiteral("Fines volume -1 must be a finite value of at least 0; nothing was changed"), text);
}
