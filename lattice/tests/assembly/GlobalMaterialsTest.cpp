/*
 * Checks how Global turns the material properties of a ModelData into a table of MaterialRecords:
 * unit conversion, derived moduli and ratios, and the messages sent on the way. A test fills a
 * MaterialProperty, usually from sandstone(), and hands it to build(), which stores it in the
 * model, rebuilds the table and returns the record of that name. MessageOutput collects what
 * Global reports meanwhile, so a test can compare both values and texts. Unit system, Voronoi
 * flag, seams and spring coefficient are read during the build and must be set before it.
 */
#include "assembly/Global.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace morvellattice;

// gtest finds this overload by argument-dependent lookup, so it has to stay in the global
// namespace, where QString lives. It makes failed comparisons show readable text.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Records messages in the order they arrive, which lets tests compare whole lists. Errors,
// progress and wait notices are dropped, so no test here notices them.
class MessageOutput : public morvel::IKernelOutput {
public:
    void information(const QString& text) override { informations.push_back(text); }
    void warning(const QString& text) override { warnings.push_back(text); }
    void error(const QString&) override {}
    void progress(int, const QString&) override {}
    void waitNotice(const QString&) override {}

    // Ratios outside the limits are reported here, while zero isotropic values go to warnings.
    std::vector<QString> informations;
    std::vector<QString> warnings;
};

// The default limits are the texts for an unchanged spring coefficient. Messages show one decimal,
// so these are rounded: the real bounds lie between 0.53 and 0.54 and between 2.97 and 2.98.
QString anisotropyMessage(const char* kind, const char* name, const char* lower = "0.5", const char* upper = "3.0") {
    return QString("High degree of %1 anisotropy in material '%2' \nPlease limit the ratio between %3 and %4")
        .arg(kind, name, lower, upper);
}

// An SI rock with every converted item set to a distinct value.
MaterialProperty sandstone() {
    MaterialProperty m;
    m.density = 2500;
    m.youngsModulus = 2e10;
    m.poissonsRatio = 0.25;
    m.ucs = 120; // MPa
    m.tensileStrength = 8e6;
    m.damping = 0.2;
    m.permeability = 1e-15;
    m.porosity = 0.12;
    m.thermalConductivity = 2.5;
    m.specificHeat = 900;
    m.thermalExpansion = 1e-5;
    m.fractureToughness = 1.5e6;
    // Each deviation gives a different quotient with its mean, so a mix-up shows: 2e9 / 2e10 =
    // 0.1, 4e6 / 8e6 = 0.5, 30 / 120 = 0.25 and 3e5 / 1.5e6 = 0.2.
    m.youngsModulusSpatialStdDev = 2e9;
    m.tensileStrengthSpatialStdDev = 4e6;
    m.ucsSpatialStdDev = 30;
    m.fractureToughnessSpatialStdDev = 3e5;
    m.spatialDistribution = "uniform";
    m.biotCoefficient = 0.8;
    m.carterLeakOff = 1e-4;
    m.carterSpurtLoss = 2e-3;
    // Anisotropic values are present but anisotropyActive is not set here; tests that want the
    // limits checked must switch it on.
    m.anisotropyYoungsModulus = 4e10;
    m.anisotropyTensileStrength = 4e6;
    m.anisotropyFractureToughness = 3e6;
    m.anisotropyDipAngle = 30;
    m.anisotropyDipDirection = 90;
    return m;
}

// A model of one main rock "rock" and, optionally, a seam of "seamRock".
class MaterialTable : public ::testing::Test {
protected:
    // Naming "rock" as the main material is what puts it in use. gtest creates a new fixture for
    // each test, so changes to the model last only within one test.
    void SetUp() override {
        global = std::make_unique<Global>(&out);
        model.useVoronoi = false;
        model.material = "rock";
    }
    void addSeamOf(const std::string& material) {
        auto* seam = new Seam;
        seam->setMaterial(material);
        model.seams.push_back(seam);
    }
    // The returned reference points into the table, which the next build replaces, so read the
    // record before building again. An entry already stored under the same name is overwritten,
    // and other entries stay in the model.
    const MaterialRecord& build(const MaterialProperty& m, const std::string& name = "rock") {
        model.materials[name] = m;
        global->buildMaterialTable(&model);
        // Rows follow the order of the names, not of insertion, so the record is searched for by
        // name.
        for (int i = 0; i < global->materialCount(); ++i)
            if (global->material(i).name() == name) return global->material(i);
        throw Exception("no record named %1", name);
    }

    // Declared before global so that it is destroyed after it, since Global is given its address.
    MessageOutput out;
    std::unique_ptr<Global> global;
    ModelData model;
};

} // namespace

TEST_F(MaterialTable, siValuesAreCopiedWithUcsInMegapascal) {
    const MaterialRecord& r = build(sandstone());
    EXPECT_EQ(1, global->materialCount());
    EXPECT_STREQ("rock", r.name());
    EXPECT_EQ("uniform", r.variabilityDistribution);
    EXPECT_DOUBLE_EQ(2500, r.density);
    // With a Poisson's ratio of 0.25, bulk is E / (3 * (1 - 0.5)) = E / 1.5 and shear is E / (2 *
    // 1.25) = E / 2.5.
    EXPECT_DOUBLE_EQ(2e10 / 1.5, r.bulkModulus());
    EXPECT_DOUBLE_EQ(2e10 / 2.5, r.shearModulus());
    EXPECT_DOUBLE_EQ(1.2e8, r.ucs);
    EXPECT_DOUBLE_EQ(8e6, r.tensileStrength);
    EXPECT_DOUBLE_EQ(1.5e6, r.fractureToughness);
    EXPECT_DOUBLE_EQ(0.1, r.youngsModulusVariability);
    EXPECT_DOUBLE_EQ(0.5, r.tensileStrengthVariability);
    EXPECT_DOUBLE_EQ(0.25, r.ucsVariability);
    EXPECT_DOUBLE_EQ(0.2, r.toughnessVariability);
    EXPECT_DOUBLE_EQ(25.0, r.setupConstant);
    EXPECT_DOUBLE_EQ(0.2, r.damping);
    EXPECT_DOUBLE_EQ(0.12, r.porosity);
    EXPECT_DOUBLE_EQ(0.8, r.biotCoefficient);
    EXPECT_DOUBLE_EQ(1e-15, r.permeability);
    EXPECT_DOUBLE_EQ(900, r.specificHeat);
    EXPECT_DOUBLE_EQ(2.5, r.thermalConductivity);
    EXPECT_DOUBLE_EQ(1e-5, r.thermalExpansion);
    EXPECT_DOUBLE_EQ(1e-4, r.carterLeakoffCoefficient);
    EXPECT_DOUBLE_EQ(2e-3, r.carterSpurtLossCoefficient);
    // The ratios are stored even when anisotropy is inactive. The strength ratio of 0.5 is below
    // the lower limit, so the empty message lists further down also show that an inactive material
    // is not checked.
    EXPECT_FALSE(r.anisotropic);
    EXPECT_DOUBLE_EQ(2.0, r.stiffnessAnisotropyRatio);
    EXPECT_DOUBLE_EQ(0.5, r.strengthAnisotropyRatio);
    EXPECT_DOUBLE_EQ(2.0, r.toughnessAnisotropyRatio);
    // A dip of 30 towards 90 (east, the x axis) tilts the vertical normal to (sin 30, 0, cos 30).
    EXPECT_NEAR(0.5, r.anisotropyNormal.x(), 1e-15);
    EXPECT_NEAR(0.0, r.anisotropyNormal.y(), 1e-15);
    EXPECT_NEAR(std::sqrt(3.0) / 2, r.anisotropyNormal.z(), 1e-15);
    EXPECT_EQ(SymTensor(1e-15, 1e-15, 1e-15, 0, 0, 0), r.permeabilityTensor);
    EXPECT_TRUE(out.informations.empty());
    EXPECT_TRUE(out.warnings.empty());
}

TEST_F(MaterialTable, fieldUnitsAreConvertedWithTheExactFactors) {
    model.useFieldUnits = true;
    MaterialProperty m = sandstone();
    m.density = 150;            // lb/ft3
    m.youngsModulus = 3e6;      // psi
    // In field units the strength is entered in psi, unlike the megapascals of the SI case, so the
    // factor of 1e6 must not be applied here.
    m.ucs = 15000;              // psi
    m.tensileStrength = 1000;   // psi
    m.fractureToughness = 1200; // psi in^0.5
    m.permeability = 0.5;       // mD
    m.specificHeat = 0.2;       // BTU/(lb F)
    m.thermalConductivity = 1.5;
    m.thermalExpansion = 5e-6; // 1/F
    m.carterLeakOff = 0.01;    // ft/min^0.5 as entered
    m.carterSpurtLoss = 0.02;
    // Deviations are in the same unit as their means, so the factor cancels: 3e5 / 3e6 stays 0.1.
    // Converting only one of the two would break the quotient.
    m.youngsModulusSpatialStdDev = 3e5;
    m.tensileStrengthSpatialStdDev = 250;
    m.ucsSpatialStdDev = 1500;
    m.fractureToughnessSpatialStdDev = 600;
    m.anisotropyActive = true;
    m.anisotropyYoungsModulus = 4.5e6;
    m.anisotropyTensileStrength = 1500;
    m.anisotropyFractureToughness = 1800;
    // Each vector holds a value, a trend and a plunge, here east, north and straight down. Only
    // the value is converted from mD; the angles stay in degrees.
    m.permeabilityK1 = DVect3(2.0, 90, 0);
    m.permeabilityK2 = DVect3(2.0, 0, 0);
    m.permeabilityK3 = DVect3(2.0, 0, 90);
    const MaterialRecord& r = build(m);

    const double psi = 6894.757;
    EXPECT_DOUBLE_EQ(150 * 16.0184633, r.density);
    EXPECT_DOUBLE_EQ(3e6 * psi / 1.5, r.bulkModulus());
    EXPECT_DOUBLE_EQ(15000 * psi, r.ucs);
    EXPECT_DOUBLE_EQ(1000 * psi, r.tensileStrength);
    EXPECT_DOUBLE_EQ(1200 * 1098.843447, r.fractureToughness);
    EXPECT_DOUBLE_EQ(0.5 * 9.869233e-16, r.permeability);
    EXPECT_DOUBLE_EQ(0.2 * 4186.8, r.specificHeat);
    EXPECT_DOUBLE_EQ(1.5 * 1.73074, r.thermalConductivity);
    // A kelvin spans 1.8 Fahrenheit degrees, so a coefficient per degree grows: 5e-6 becomes 9e-6.
    EXPECT_DOUBLE_EQ(5e-6 * 1.8, r.thermalExpansion);
    EXPECT_DOUBLE_EQ(0.01 * 0.3048, r.carterLeakoffCoefficient);
    EXPECT_DOUBLE_EQ(0.02 * 0.3048, r.carterSpurtLossCoefficient);
    EXPECT_DOUBLE_EQ(0.1, r.youngsModulusVariability);
    EXPECT_DOUBLE_EQ(0.25, r.tensileStrengthVariability);
    EXPECT_DOUBLE_EQ(0.1, r.ucsVariability);
    EXPECT_DOUBLE_EQ(0.5, r.toughnessVariability);
    EXPECT_DOUBLE_EQ(1.5, r.stiffnessAnisotropyRatio);
    EXPECT_DOUBLE_EQ(1.5, r.strengthAnisotropyRatio);
    EXPECT_DOUBLE_EQ(1.5, r.toughnessAnisotropyRatio);
    const double k = 2.0 * 9.869233e-16;
    // The bound is scaled by k because EXPECT_NEAR is absolute, and a fixed 1e-15 would be larger
    // than k itself.
    EXPECT_NEAR(k, r.permeabilityTensor.xx(), 1e-15 * k);
    EXPECT_NEAR(k, r.permeabilityTensor.zz(), 1e-15 * k);
    EXPECT_TRUE(out.informations.empty());
}

TEST_F(MaterialTable, poissonsRatioIsZeroUnderVoronoiAndLimitedOtherwise) {
    struct Case {
        bool voronoi;
        // usedNu is the ratio the moduli are expected to be built from. The cap of 0.499 keeps 1 -
        // 2 * nu positive: 0.6 is used as 0.499, giving a bulk modulus of 2e10 / 0.006, where 0.6
        // itself would make it negative.
        double nu, usedNu;
    };
    const Case cases[] = {{true, 0.25, 0.0}, {false, 0.6, 0.499}, {false, -0.1, 0.0}, {false, 0.3, 0.3}};
    for (const Case& c : cases) {
        model.useVoronoi = c.voronoi;
        MaterialProperty m = sandstone();
        m.poissonsRatio = c.nu;
        const MaterialRecord& r = build(m);
        EXPECT_DOUBLE_EQ(2e10 / (3 * (1 - 2 * c.usedNu)), r.bulkModulus()) << c.nu;
        EXPECT_DOUBLE_EQ(2e10 / (2 * (1 + c.usedNu)), r.shearModulus()) << c.nu;
    }
}

TEST_F(MaterialTable, stiffnessRatioFailsAtOrOutsideTheLimits) {
    struct Case {
        double ratio;
        bool fails;
    };
    const Case cases[] = {{0.53, true}, {0.54, false}, {2.97, false}, {2.98, true}, {0.1, true}, {1.0, false}};
    for (const Case& c : cases) {
        // The sink lives through the whole loop, so messages of the previous case must go before
        // the next build.
        out.informations.clear();
        MaterialProperty m = sandstone();
        m.anisotropyActive = true;
        m.anisotropyYoungsModulus = c.ratio * m.youngsModulus;
        // Strength and toughness get a ratio of 1, leaving stiffness as the only one that can
        // inform.
        m.anisotropyTensileStrength = m.tensileStrength;
        m.anisotropyFractureToughness = m.fractureToughness;
        build(m);
        if (c.fails) {
            // ASSERT stops the test here on an empty list, before the element is read.
            ASSERT_EQ(1u, out.informations.size()) << c.ratio;
            EXPECT_EQ(anisotropyMessage("stiffness", "rock"), out.informations[0]);
        } else {
            EXPECT_TRUE(out.informations.empty()) << c.ratio;
        }
    }
}

TEST_F(MaterialTable, eachFailingRatioInformsInOrderAndTheLimitsFollowTheCoefficient) {
    // All three ratios below would pass with the default coefficient, so the messages prove that
    // the limits are computed from this one. It must be set before the build.
    global->springModel().anisotropyCoefficient = 0.2; // limits 0.625 and 2.4
    MaterialProperty m = sandstone();
    m.anisotropyActive = true;
    m.anisotropyYoungsModulus = 2.5 * m.youngsModulus;
    // Fails against 0.625, although the message prints that limit as 0.6.
    m.anisotropyTensileStrength = 0.6 * m.tensileStrength;
    m.anisotropyFractureToughness = 2.45 * m.fractureToughness;
    // The main material is still "rock", so "shale" is in use only through this seam.
    addSeamOf("shale");
    build(m, "shale");

    const std::vector<QString> expected = {anisotropyMessage("stiffness", "shale", "0.6", "2.4"),
                                           anisotropyMessage("strength", "shale", "0.6", "2.4"),
                                           anisotropyMessage("toughness", "shale", "0.6", "2.4")};
    EXPECT_EQ(expected, out.informations);
}

TEST_F(MaterialTable, onlyMaterialsInUseAreChecked) {
    MaterialProperty m = sandstone();
    m.anisotropyActive = true;
    m.anisotropyYoungsModulus = 10 * m.youngsModulus;
    m.anisotropyTensileStrength = 0.0;
    m.permeabilityK1 = DVect3(1e-15, 90, 0);
    m.permeabilityK2 = DVect3(1e-15, 0, 0);
    m.permeabilityK3 = DVect3(1e-18, 0, 90);
    const MaterialRecord& r = build(m, "unused");
    // Ratios are stored as computed, without being clamped to the limits: 10 stays 10 and 0 / 8e6
    // stays 0.
    EXPECT_DOUBLE_EQ(10.0, r.stiffnessAnisotropyRatio);
    EXPECT_DOUBLE_EQ(0.0, r.strengthAnisotropyRatio);
    EXPECT_NE(r.permeabilityTensor.xx(), r.permeabilityTensor.zz());
    EXPECT_TRUE(out.informations.empty());
    EXPECT_TRUE(out.warnings.empty());

    // Now the same values are in use, and the checks run during the next build. The toughness
    // ratio is 3e6 / 1.5e6 = 2, within the limits, so the third message comes from permeability.
    addSeamOf("unused");
    build(m, "unused");
    EXPECT_EQ(3u, out.informations.size()); // stiffness, strength, permeability
}

// A zero isotropic value cannot carry a ratio: the record stays isotropic
// along that property and a material in use gets a warning, never inf/NaN.
TEST_F(MaterialTable, zeroIsotropicValuesWarnInsteadOfGivingInfiniteRatios) {
    MaterialProperty m = sandstone();
    m.anisotropyActive = true;
    m.youngsModulus = 0.0; // under a non-zero anisotropic modulus
    m.tensileStrength = 0.0;
    m.anisotropyTensileStrength = 0.0; // 0 over 0
    m.fractureToughness = 0.0;
    // With a zero deviation as well there is no variability to ignore, which is why the expected
    // list has no such warning for Young's modulus.
    m.youngsModulusSpatialStdDev = 0.0;
    const MaterialRecord& r = build(m);
    // Exact comparison is intended: 1.0 is assigned, not computed, and NaN would fail it.
    for (double ratio : {r.stiffnessAnisotropyRatio, r.strengthAnisotropyRatio, r.toughnessAnisotropyRatio})
        EXPECT_EQ(1.0, ratio);
    // The order matters: variability warnings come before those about anisotropy ratios.
    const std::vector<QString> expected = {
        "Material 'rock' has a zero tensile strength: its spatial variability is ignored",
        "Material 'rock' has a zero fracture toughness: its spatial variability is ignored",
        "Material 'rock' has a zero Young's modulus: its stiffness anisotropy ratio is taken as 1.0",
        "Material 'rock' has a zero tensile strength: its strength anisotropy ratio is taken as 1.0",
        "Material 'rock' has a zero fracture toughness: its toughness anisotropy ratio is taken as 1.0"};
    EXPECT_EQ(expected, out.warnings);
    EXPECT_TRUE(out.informations.empty());
    EXPECT_EQ(0.0, r.youngsModulusVariability);
    EXPECT_EQ(0.0, r.tensileStrengthVariability);
    EXPECT_EQ(0.0, r.toughnessVariability);
    EXPECT_EQ(0.0, r.bulkModulus());

    // Not in use: the same values, no warnings.
    out.warnings.clear();
    // "rock" still gets its record but is no longer named by the main material or a seam.
    model.material = "other";
    const MaterialRecord& quiet = build(m);
    EXPECT_EQ(1.0, quiet.stiffnessAnisotropyRatio);
    EXPECT_TRUE(out.warnings.empty());
}

TEST_F(MaterialTable, anisotropicPermeabilityBecomesLatticeValuesAlongThePrincipalDirections) {
    // No coefficient is set in this test, so p has to match what a fresh Global applies to
    // permeability.
    const double p = 0.215;
    // Each direction gives up a share of the other two. For 1e-15, 1e-15 and 0.5e-15 the third
    // value is (0.785 * 0.5 - 0.215 * 2) / 0.355, about -0.106 (times 1e-15); this negative case
    // is the one that informs. With 0.8e-15 it is still about 0.558.
    auto latticeValue = [p](double ki, double kj, double kk) { return ((1 - p) * ki - p * (kj + kk)) / (1 - 3 * p); };
    struct Case {
        DVect3 k;
        bool informs;
    };
    const Case cases[] = {{{1e-15, 1e-15, 1e-15}, false},
                          {{1e-15, 1e-15, 0.8e-15}, false},
                          {{1e-15, 1e-15, 0.5e-15}, true},
                          {{0, 0, 0}, false}};
    for (const Case& c : cases) {
        out.informations.clear();
        MaterialProperty m = sandstone();
        m.anisotropyActive = true;
        m.anisotropyYoungsModulus = m.youngsModulus;
        m.anisotropyTensileStrength = m.tensileStrength;
        m.anisotropyFractureToughness = m.fractureToughness;
        // k1 trend 45 (north-east), k2 trend 135 (south-east), k3 plunging straight down.
        m.permeabilityK1 = DVect3(c.k.x(), 45, 0);
        m.permeabilityK2 = DVect3(c.k.y(), 135, 0);
        m.permeabilityK3 = DVect3(c.k.z(), 0, 90);
        const SymTensor& t = build(m).permeabilityTensor;

        const double i1 = latticeValue(c.k.x(), c.k.y(), c.k.z());
        const double i2 = latticeValue(c.k.y(), c.k.z(), c.k.x());
        const double i3 = latticeValue(c.k.z(), c.k.x(), c.k.y());
        const double tol = 1e-29; // relative 1e-14 of values near 1e-15
        // The horizontal axes are (1, 1, 0) and (1, -1, 0) over the square root of 2, so xx and yy
        // each take half of both values, and xy half of their difference.
        EXPECT_NEAR((i1 + i2) / 2, t.xx(), tol);
        EXPECT_NEAR((i1 + i2) / 2, t.yy(), tol);
        EXPECT_NEAR((i1 - i2) / 2, t.xy(), tol);
        EXPECT_NEAR(i3, t.zz(), tol);
        EXPECT_NEAR(0.0, t.xz(), tol);
        EXPECT_NEAR(0.0, t.yz(), tol);
        if (c.informs) {
            ASSERT_EQ(1u, out.informations.size());
            EXPECT_EQ("High degree of permeability anisotropy in material 'rock' \nPlease reduce the anisotropy",
                      out.informations[0]);
        } else {
            EXPECT_TRUE(out.informations.empty()) << c.k.z();
        }
    }
    // Equal principal values give k I whatever the directions.
    out.informations.clear();
    MaterialProperty m = sandstone();
    m.anisotropyActive = true;
    m.anisotropyYoungsModulus = m.youngsModulus;
    m.anisotropyTensileStrength = m.tensileStrength;
    m.anisotropyFractureToughness = m.fractureToughness;
    m.permeabilityK1 = DVect3(3e-15, 45, 0);
    m.permeabilityK2 = DVect3(3e-15, 135, 0);
    m.permeabilityK3 = DVect3(3e-15, 0, 90);
    const SymTensor& t = build(m).permeabilityTensor;
    // The lattice formula reduces to (1 - 3p) * k / (1 - 3p) = k here.
    EXPECT_NEAR(3e-15, t.xx(), 1e-29);
    EXPECT_NEAR(3e-15, t.zz(), 1e-29);
    EXPECT_NEAR(0.0, t.xy(), 1e-29);
}

TEST_F(MaterialTable, tableFollowsTheMapOrderAndIsReplacedOnEveryBuild) {
    // Inserted out of alphabetical order on purpose, to tell sorted rows from insertion order.
    // None of the three is in use, yet each gets a record.
    model.materials["b-granite"] = sandstone();
    model.materials["a-shale"] = sandstone();
    model.materials["c-salt"] = sandstone();
    global->buildMaterialTable(&model);
    ASSERT_EQ(3, global->materialCount());
    EXPECT_STREQ("a-shale", global->material(0).name());
    EXPECT_STREQ("b-granite", global->material(1).name());
    EXPECT_STREQ("c-salt", global->material(2).name());

    // An empty model must leave no rows of the previous build behind, and then even index 0 is out
    // of range and throws.
    model.materials.clear();
    global->buildMaterialTable(&model);
    EXPECT_EQ(0, global->materialCount());
    EXPECT_THROW(global->material(0), Exception);
    EXPECT_THROW(global->buildMaterialTable(nullptr), Exception);
}

TEST_F(MaterialTable, buildsWithoutAnOutputSink) {
    global->setOutput(nullptr);
    MaterialProperty m = sandstone();
    m.anisotropyActive = true;
    // A zero modulus leads to a warning and the strength ratio of 100 to an information, so both
    // reporting paths run without a sink. The stored values must be the same as with one.
    m.youngsModulus = 0.0;
    m.anisotropyTensileStrength = 100 * m.tensileStrength;
    const MaterialRecord& r = build(m);
    EXPECT_EQ(1.0, r.stiffnessAnisotropyRatio);
    EXPECT_DOUBLE_EQ(100.0, r.strengthAnisotropyRatio);
}
