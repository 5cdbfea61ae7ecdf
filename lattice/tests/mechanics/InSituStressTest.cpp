// In-situ stress: principal stresses to SI tensors, the initial forces they
// give the springs, and the zone stress of an initialised cube.

#include "../core/MaterialTerms.h"
#include "../core/RockCubeSupport.h"
#include "cycle/LatticeParts.h"

#include "assembly/Global.h"
#include "assembly/InitializationReport.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/FlatJoint.h"
#include "core/JointProp.h"
#include "core/MaterialRecord.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "cycle/ModelBuild.h"
#include "mechanics/InSituStress.h"
#include "mechanics/SetupPasses.h"
#include "model/ModelData.h"
#include "zones/Grid.h"
#include "zones/IZoneData.h"
#include "zones/IZoneExport.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace morvellattice;

namespace {

enum Component { XX, YY, ZZ, XY, YZ, XZ };

// S n for a field's stress at elevation 0.
DVect3 apply(const Spring::StressField& f, const DVect3& n) {
    const double* s = f.stress;
    return {s[XX] * n.x() + s[XY] * n.y() + s[XZ] * n.z(), s[XY] * n.x() + s[YY] * n.y() + s[YZ] * n.z(),
            s[XZ] * n.x() + s[YZ] * n.y() + s[ZZ] * n.z()};
}

DVect3 direction(double dipDirection, double dip) {
    const double a = dipDirection * M_PI / 180.0, p = dip * M_PI / 180.0;
    return {std::sin(a) * std::cos(p), std::cos(a) * std::cos(p), -std::sin(p)};
}

} // namespace

// One principal stress at a time (the others zero, R = 0, SI): its
// magnitude lands on the component of its direction only.
TEST(InSituStressTensors, principalStressActsAlongItsDirection) {
    struct Case {
        const char* name;
        int which; // 1, 2 or 3
        DVect3 sigma;
        Component component;
        double value; // Pa
    };
    const Case cases[] = {
        {"Sigma1 (10, 0, 0) along y", 1, {10, 0, 0}, YY, 1e7},
        {"Sigma1 (10, 90, 0) along x", 1, {10, 90, 0}, XX, 1e7},
        {"Sigma3 (30, 0, 90) along z", 3, {30, 0, 90}, ZZ, 3e7},
        {"Sigma2 (4, 180, 0) along -y", 2, {4, 180, 0}, YY, 4e6},
    };
    for (const Case& c : cases) {
        ModelData model;
        (c.which == 1 ? model.sigma1 : c.which == 2 ? model.sigma2 : model.sigma3) = c.sigma;
        const Spring::StressField f = modelStressTensors(model);
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(i == c.component ? c.value : 0.0, f.stress[i], 1e-6) << c.name << ", component " << i;
            EXPECT_EQ(0.0, f.gradient[i]) << c.name;
        }
    }
}

// Three orthogonal principal stresses at oblique angles: each direction is
// an eigenvector of S with its magnitude (less R) as eigenvalue, for the
// stress and for the gradient tensor.
TEST(InSituStressTensors, obliquePrincipalDirectionsAreEigenvectors) {
    ModelData model;
    model.sigma1 = {10, 30, 20};
    model.sigma2 = {6, 120, 0};
    model.sigma3 = {3, 30, -70};
    model.sigma1Gradient = 0.03;
    model.sigma2Gradient = 0.02;
    model.sigma3Gradient = 0.01;
    model.overrideMinStressReference = 1.0;
    const Spring::StressField f = modelStressTensors(model);

    const DVect3 n[3] = {direction(30, 20), direction(120, 0), direction(30, -70)};
    const double s[3] = {9e6, 5e6, 2e6};
    const double g[3] = {3e4, 2e4, 1e4};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(0.0, (apply(f, n[i]) - n[i] * s[i]).mag(), 1e-6 * s[0]) << "stress, direction " << i;
        Spring::StressField gradientOnly;
        for (int k = 0; k < 6; ++k)
            gradientOnly.stress[k] = f.gradient[k];
        EXPECT_NEAR(0.0, (apply(gradientOnly, n[i]) - n[i] * g[i]).mag(), 1e-6 * g[0]) << "gradient, direction " << i;
    }
}

// Magnitudes equal to R give no stress whatever the directions; field
// units convert psi and psi/ft.
TEST(InSituStressTensors, referenceValueAndFieldUnits) {
    ModelData atReference;
    atReference.sigma1 = {5, 33, 12};
    atReference.sigma2 = {5, 123, 0};
    atReference.sigma3 = {5, 33, -78};
    atReference.overrideMinStressReference = 5.0;
    for (double v : modelStressTensors(atReference).stress)
        EXPECT_NEAR(0.0, v, 1e-9);

    ModelData field;
    field.useFieldUnits = true;
    field.sigma1 = {1000, 0, 0};
    field.sigma1Gradient = 1.0;
    const Spring::StressField f = modelStressTensors(field);
    EXPECT_NEAR(6894757.0, f.stress[YY], 1e-6);
    EXPECT_NEAR(22620.5709, f.gradient[YY], 1e-4); // 0.00689475 x 3.280839895013123 x 1e6

    // A seam's values convert the same way.
    const Spring::StressField seam = seamStressTensors(field, DVect3(0, 0, 2.0), {0, 0, 0}, {0, 0, 0}, {0, 0, 90});
    EXPECT_NEAR(2 * 22620.5709, seam.gradient[ZZ], 1e-4);
}

TEST(InSituStressTensors, refusesValuesThatAreNotNumbers) {
    ModelData model;
    model.sigma2 = {std::numeric_limits<double>::quiet_NaN(), 0, 0};
    EXPECT_THROW(modelStressTensors(model), Exception);
    ModelData angle;
    angle.sigma1 = {10, std::numeric_limits<double>::infinity(), 0};
    EXPECT_THROW(modelStressTensors(angle), Exception);
}

namespace {

// Nodes of one rock (E 20 GPa, nu 0.25) at the given positions, resolution
// 0.5 m, and springs between them.
struct StressModel {
    ModelData description;
    Global global{nullptr};
    Lattice* lattice = nullptr;

    explicit StressModel(std::initializer_list<DVect3> positions) {
        global.adoptLattice(newLattice(nullptr));
        lattice = global.L();
        lattice->bindModelData(&description);
        global.geometry().resolution = 0.5;
        global.resetMaterialTable(1);
        global.material(0).bulkModulus() = 2e10 / 1.5;
        global.material(0).shearModulus() = 2e10 / 2.5;
        materialterms::resize(*lattice, 1);
        for (const DVect3& p : positions) {
            auto* n = new Node;
            n->pos() = p;
            lattice->nodeArray().push_back(n);
        }
    }
    SpringML& spring(int64_t a, int64_t b) {
        auto* s = new SpringML;
        s->id_ = int64_t(lattice->springs().size()) + 1;
        s->setEnd1(a);
        s->setEnd2(b);
        lattice->springs().push_back(s);
        return *s;
    }
    Node& node(size_t i) { return *lattice->nodeArray()[i]; }
};

} // namespace

// Sigma1 of 10 MPa along y compresses a spring along y (tension positive);
// a spring along x carries no traction of it: 0, not the strain rule's pull
// of a quarter of the push. Both are counted on their nodes. Calibration
// mode gives every spring zero force.
TEST(InSituStressAssignment, springsAlongTheStressAreCompressedAndCalibrationGivesNone) {
    for (bool calibration : {false, true}) {
        StressModel m({{0, 0, 0}, {0, 0.5, 0}, {0.5, 0, 0}});
        m.description.sigma1 = {10, 0, 0};
        m.description.sigma2 = {0, 90, 0};
        m.description.sigma3 = {0, 0, 90};
        SpringML& alongY = m.spring(1, 0);
        SpringML& alongX = m.spring(2, 0);
        alongX.normalForceRef() = {1, 2, 3};
        mechanics::assignJointProperties(*m.lattice, m.global, m.description, m.lattice->springs(), nullptr,
                                         m.lattice->nodeArray(), calibration);

        EXPECT_EQ(2, m.node(0).springCount_);
        EXPECT_EQ(1, m.node(1).springCount_);
        const DVect3 u(0, 1, 0); // from end 2 to end 1
        EXPECT_NEAR(0.0, alongX.normalForceRef().mag(), 1e-9);
        if (calibration) {
            EXPECT_EQ(0.0, alongY.normalForceRef().mag());
        } else {
            EXPECT_LT(alongY.normalForceRef().dot(u), 0.0);
            EXPECT_NEAR(0.0, (alongY.normalForceRef() - u * alongY.normalForceRef().dot(u)).mag(), 1e-9);
        }
    }
}

// The sub-lattice form takes a plain spring list; a spring ending outside
// the node array is refused before any spring changes.
TEST(InSituStressAssignment, springListFormAndBadEndIndex) {
    StressModel m({{0, 0, 0}, {0, 0.5, 0}});
    m.description.sigma1 = {10, 0, 0};
    SpringML& good = m.spring(1, 0);
    std::vector<Spring*> list{&good};
    m.lattice->setupPasses().assignInSituStresses(m.global, m.description, nullptr, &list, m.lattice->nodeArray(),
                                                  false);
    EXPECT_LT(good.normalForceRef().y(), 0.0);
    EXPECT_EQ(1, m.node(0).springCount_);

    SpringML& bad = m.spring(0, 5);
    (void)bad;
    EXPECT_THROW(m.lattice->setupPasses().assignInSituStresses(m.global, m.description, &m.lattice->springs(), nullptr,
                                                               m.lattice->nodeArray(), false),
                 Exception);
    EXPECT_EQ(1, m.node(0).springCount_);
}

namespace {

// The process-wide worker pool with n threads (none for 0) for one scope.
class PoolScope {
public:
    explicit PoolScope(uint32_t n) {
        if (n > 0) morvel::ThreadPool::createGlobal(n);
    }
    ~PoolScope() { morvel::ThreadPool::destroyGlobal(); }
};

// A seeded 16^3 grid of jittered nodes of mixed size (11,520 springs,
// several pool blocks) with springs of every kind: without contact area,
// with facet area, closed and open joints, flat joints with contacts,
// sub-lattice springs, springs a region's stress was set on; nodes in
// badNodes take a material outside the table.
std::unique_ptr<StressModel> mixedGrid(const std::vector<int>& badNodes) {
    auto m = std::make_unique<StressModel>(std::initializer_list<DVect3>{});
    m->description.sigma1 = {10, 30, 20};
    m->description.sigma2 = {6, 120, 10};
    m->description.sigma3 = {8, 50, 75};
    m->description.sigma1Gradient = 0.02;
    std::mt19937_64 random(2718);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    constexpr int n = 16;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            for (int z = 0; z < n; ++z) {
                auto* node = new Node;
                node->pos() = DVect3(x, y, -z) * 0.5 + DVect3(u(random), u(random), u(random)) * 0.1;
                node->sizeFactor() = 0.5 + u(random);
                m->lattice->nodeArray().push_back(node);
            }
    for (const int b : badNodes)
        m->node(size_t(b)).material() = 5;
    auto index = [](int x, int y, int z) { return (int64_t(x) * n + y) * n + z; };
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            for (int z = 0; z < n; ++z) {
                const int64_t here = index(x, y, z);
                const int64_t next[3] = {x + 1 < n ? index(x + 1, y, z) : -1, y + 1 < n ? index(x, y + 1, z) : -1,
                                         z + 1 < n ? index(x, y, z + 1) : -1};
                for (const int64_t other : next) {
                    if (other < 0) continue;
                    SpringML& s = m->spring(here, other);
                    const double kind = u(random);
                    if (kind < 0.3) continue; // no contact area
                    if (kind < 0.55) {
                        s.setArea(0.1 + u(random));
                    } else if (kind < 0.7) {
                        auto* joint = new JointProp;
                        joint->normal_ = DVect3(u(random) - 0.5, u(random) - 0.5, 1.0).unit();
                        m->lattice->jointProps().push_back(joint);
                        s.setJointProp(joint);
                        if (kind > 0.65) s.setAperture(1e-4); // open: keeps its force
                    } else if (kind < 0.8) {
                        s.setArea(0.2);
                        auto* f = new FlatJoint;
                        f->createContacts(3);
                        s.setFlatJoint(f);
                    } else if (kind < 0.9) {
                        s.addFlags(Spring::SUB_LATTICE);
                    } else {
                        s.addFlags(Spring::REGION_STRESS);
                        s.normalForceRef() = DVect3(1, 2, 3);
                    }
                }
            }
    return m;
}

// What the assignment leaves: the failure, every node's count and every
// spring's force, matrix pressure and flat-joint contact forces.
struct Outcome {
    std::string failure;
    std::vector<int32_t> counts;
    std::vector<double> values;
    size_t loaded = 0; // springs with a force
    std::vector<int32_t> expectedCounts;
};

// The node counts a serial pass leaves: every spring's ends counted in
// list order, up to and with the first spring that reads a material
// outside the table (one neither under a region's stress nor an open joint).
std::vector<int32_t> serialCounts(StressModel& m) {
    std::vector<int32_t> counts(m.lattice->nodeArray().size(), 0);
    for (const SpringML* s : m.lattice->springs()) {
        ++counts[size_t(s->end1())];
        ++counts[size_t(s->end2())];
        const bool readsMaterial =
            !s->hasFlag(Spring::REGION_STRESS) && !(s->getJointProp() && s->apertureValue() > 0.0);
        if (readsMaterial && (m.node(size_t(s->end1())).material() != 0 || m.node(size_t(s->end2())).material() != 0))
            break;
    }
    return counts;
}

Outcome assignedIn(StressModel& m) {
    Outcome o;
    o.expectedCounts = serialCounts(m);
    try {
        mechanics::assignJointProperties(*m.lattice, m.global, m.description, m.lattice->springs(), nullptr,
                                         m.lattice->nodeArray(), false);
    } catch (const Exception& e) {
        o.failure = e.what();
    }
    for (size_t i = 0; i < m.lattice->nodeArray().size(); ++i)
        o.counts.push_back(m.node(i).springCount_);
    auto add = [&o](const DVect3& v) { o.values.insert(o.values.end(), {v.x(), v.y(), v.z()}); };
    for (const SpringML* s : m.lattice->springs()) {
        add(s->normalForceRef());
        o.loaded += s->normalForceRef().mag() > 0.0 ? 1 : 0;
        o.values.push_back(s->matrixPressureRef());
        if (const FlatJoint* f = s->getFlatJoint())
            for (int32_t k = 0; k < f->contactCount_; ++k)
                add(f->contacts_[k].force_);
    }
    return o;
}

} // namespace

// Every spring's force and matrix pressure, every flat-joint contact's
// force and every node's count, bit for bit, with no pool and with 1, 2
// and 8 threads; with two nodes of an unknown material the failure and the
// counts are the serial ones (the springs before the first failing one
// counted, and its ends).
TEST(InSituStressAssignment, sameBitsAtAnyThreadCount) {
    struct Case {
        const char* name;
        std::vector<int> badNodes;
    };
    const Case cases[] = {{"every material known", {}}, {"two nodes of an unknown material", {3000, 1000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome serial;
        for (const uint32_t threads : {0u, 1u, 2u, 8u}) {
            SCOPED_TRACE(threads);
            PoolScope pool(threads);
            const Outcome o = assignedIn(*mixedGrid(c.badNodes));
            EXPECT_EQ(o.failure.empty(), c.badNodes.empty()) << o.failure;
            EXPECT_TRUE(o.counts == o.expectedCounts);
            if (threads == 0) {
                serial = o;
                if (c.badNodes.empty()) {
                    EXPECT_GT(o.loaded, 10000u); // all but the open joints
                }
                continue;
            }
            EXPECT_EQ(o.failure, serial.failure);
            EXPECT_TRUE(o.counts == serial.counts);
            if (!c.badNodes.empty()) continue; // beyond a failing spring the forces may differ
            ASSERT_EQ(o.values.size(), serial.values.size());
            EXPECT_EQ(std::memcmp(o.values.data(), serial.values.data(), o.values.size() * sizeof(double)), 0);
        }
    }
}

// A seam's gradient is measured from the seam centre's elevation: a
// vertical spring of a seam node at that elevation gets no force, one 10 m
// below the centre does; springs without a seam node are left alone, and
// calibration mode changes nothing.
TEST(SeamStress, gradientCountsFromTheSeamCentreAndOnlySeamSpringsChange) {
    for (bool calibration : {false, true}) {
        StressModel m({{0, 0, -9.75}, {0, 0, -10.25}, {1, 0, -9.75}, {1, 0, -10.25}});
        m.global.calibration().calibrationMode = calibration;
        m.node(0).regionNumber_ = 4;
        SpringML& seamSpring = m.spring(0, 1);
        SpringML& other = m.spring(2, 3);
        const DVect3 none(0, 0, 0), vertical(0, 0, 90), gradients(0, 0, 1.0); // 1 MPa/m along z

        m.lattice->setupPasses().applySeamStress(m.lattice->runSettings().modelData, Global::instance(),
                                                 &m.lattice->springs(), nullptr, m.lattice->nodeArray(), none, none,
                                                 vertical, DVect3(0, 0, -10.0), 4, gradients);
        EXPECT_EQ(0.0, other.normalForceRef().mag());
        EXPECT_FALSE(other.hasFlag(Spring::REGION_STRESS));
        EXPECT_EQ(0.0, seamSpring.normalForceRef().mag());
        EXPECT_EQ(!calibration, seamSpring.hasFlag(Spring::REGION_STRESS));

        m.lattice->setupPasses().applySeamStress(m.lattice->runSettings().modelData, Global::instance(),
                                                 &m.lattice->springs(), nullptr, m.lattice->nodeArray(), none, none,
                                                 vertical, DVect3(0, 0, 0.0), 4, gradients);
        if (calibration)
            EXPECT_EQ(0.0, seamSpring.normalForceRef().mag());
        else
            EXPECT_LT(seamSpring.normalForceRef().z(), 0.0); // compressed: S_zz = 1e7 at 10 m below
        EXPECT_EQ(0.0, other.normalForceRef().mag());
        EXPECT_EQ(0, m.node(0).springCount_); // the seam rule does not count springs
    }
}

namespace {

// The 4.8 m cube of one rock at 20 cm, initialised through the model build
// (past the stages waiting for other subsystems) under Sigma1 = 10 MPa
// along y, with a 3 x 3 x 3 zone grid. The global stays alive so the zone
// queries can run.
struct InitialisedCube {
    ModelData model;
    Global global{nullptr};
    InitializationReport report;

    explicit InitialisedCube(bool voronoi) {
        rockcube::describeOneRockCube(model);
        model.length = model.width = model.height = 4.8;
        model.useVoronoi = voronoi;
        model.gridEdge = model.length / 3; // three zones of 1.6 m per axis
        model.sigma1 = {10, 0, 0};
        model.sigma2 = {0, 90, 0};
        model.sigma3 = {0, 0, 90};
        report.continuePastMissing = true;
        try {
            ModelBuild(global).initialize(global.runControl(), &model, false, QString(), {}, true, &report);
        } catch (const Exception&) {
            if (report.waitingStages().isEmpty()) throw;
        }
    }
    // Stress of the centre zone (Pa).
    SymTensor centreZoneStress() {
        Lattice* lattice = global.L();
        IGrid* grid = static_cast<IGlobal&>(global).getZoneGrid();
        EXPECT_EQ(27, grid->zoneCount());
        auto* zone = dynamic_cast<IZoneExport*>(grid->zone(13));
        if (!zone || !lattice) return SymTensor();
        zone->computeStress(lattice, false);
        return zone->fractureData(lattice, false, false, nullptr, false, false, false)->stressTensor();
    }
};

} // namespace

// After initialisation the springs carry the in-situ stress: the centre
// zone reads 1e7 Pa along y within 5 percent on both lattices. Expected:
// 25/24 of the field (+4.2 %), the factor of the initial forces; on the
// plain lattice the contact areas 1.42 r s L / 3, with about 10.4 springs
// of mean squared length 1.22 r^2 per node, sum to 0.997 of the node
// volume r^3 that the read-back divides by (a share of 0.94 r^3 would add
// 6.4 %), and the balance of its node forces (the irregular packing closes
// only with changed forces) lowers the reading by about 6 % and moves about
// 2.4 % of it into the other normal components (Voronoi cells close by
// themselves: 0.1 %). The zone's own node fabric moves the reading by
// about 2 % at this zone size (6 % for 1 m zones). Both: the other normal
// components stay below 3 percent of it.
TEST(InSituStressInitialisation, centreZoneCarriesSigma1AlongY) {
    for (bool voronoi : {true, false}) {
        const char* kind = voronoi ? "Voronoi" : "plain";
        InitialisedCube cube(voronoi);
        const QStringList ran = cube.report.ranStages();
        ASSERT_TRUE(ran.contains(QStringLiteral("Lattice::removeLooseNodes"))) << kind;
        ASSERT_TRUE(ran.contains(QStringLiteral("Lattice::assignJointProperties"))) << kind;
        ASSERT_TRUE(ran.contains(QStringLiteral("Lattice::resetBulkModulus"))) << kind;
        ASSERT_TRUE(ran.contains(QStringLiteral("IGlobal::buildZoneGrid"))) << kind;
        const SymTensor s = cube.centreZoneStress();
        std::printf("%s lattice: centre zone stress xx %.4e yy %.4e zz %.4e xy %.3e yz %.3e xz %.3e Pa\n", kind, s.xx(),
                    s.yy(), s.zz(), s.xy(), s.yz(), s.xz());
        EXPECT_NEAR(1e7, s.yy(), 0.05 * 1e7) << kind;
        EXPECT_LT(std::fabs(s.xx()), 0.03 * s.yy()) << kind;
        EXPECT_LT(std::fabs(s.zz()), 0.03 * s.yy()) << kind;
    }
}
