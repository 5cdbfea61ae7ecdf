// One realisation's draws: the active rock, fluid and stress entries in
// list order, then the fracture network (ParametricStudySetupDfn.cpp), with
// the report written to the model's file information.

#include "study/ParametricStudySetup.h"

#include "model/ModelData.h"

#include "gorsk/Angle.h"
#include "gorsk/Exception.h"
#include "gorsk/Orientation3.h"
#include "gorsk/Random.h"
#include "gorsk/SymTensor.h"

#include <array>

namespace morvellattice {

namespace {

constexpr double drawFactor = 0.1;
constexpr double radiansPerDegree = 0.017453292519943295;

// The parameter draws of this file all go through here, so they share one lower-limit factor.
double drawn(const Distribution& d) { return d.ranValueMin(drawFactor); }

// Exponent form with five decimals: 25000 is written as 2.50000e+04. The stress lines use e4, with
// four.
QString e5(double v) { return QString::number(v, 'e', 5); }
QString e4(double v) { return QString::number(v, 'e', 4); }

// (magnitude, dip direction, dip angle) of a principal stress along axis:
// the dip and dip direction of the plane normal to it, the latter less 90.
DVect3 component(double magnitude, const DVect3* axis) {
    // With no axis both angles stay 0 and the result is (magnitude, -90, 0). With one, the angles
    // come in radians, dip in x and dip direction in y: a dip direction of 120 degrees and a dip
    // of 30 give (magnitude, 30, 30).
    DVect2 dipDD(0.0, 0.0);
    if (axis) dipDD = Orientation3::getDipDDFromNorm(*axis);
    return DVect3(magnitude, dipDD.y() / radiansPerDegree - 90.0, dipDD.x() / radiansPerDegree);
}

} // namespace

// The order of the calls is part of the result: all draws come from one generator, so changing it
// would give other run files for the same seed.
void ParametricStudySetup::applyChanges(const QString&, ModelData* model, BatchSimulation*) {
    QStringList lines = applyChangedMaterials(model);
    lines += applyChangedFluid(model);
    lines += applyChangedStress(model);
    // Drawn even when there is no fracture network to pick, so an empty list does not shift the
    // random numbers of the next realisation.
    const double u = Random::Uniform();
    lines += applyChangedDFN(u, model);
    model->fileInformation = lines.join(QLatin1Char('\n'));
}

QStringList ParametricStudySetup::applyChangedMaterials(ModelData* model) {
    QStringList lines;
    for (const ParamMaterial& entry : materials) {
        // An inactive entry makes no draw and leaves its record alone. Switching an entry on or
        // off therefore changes the numbers that later entries get from the same seed.
        if (!entry.active) continue;
        const auto found = model->materials.find(entry.name.toStdString());
        if (found == model->materials.end())
            throw Exception(
                QStringLiteral("Unable to apply changes to rock properties: Invalid material property name: %1")
                    .arg(entry.name));
        MaterialProperty& m = found->second;
        // The heading is written with the first active entry, so a study without any adds no lines
        // to the report.
        if (lines.isEmpty()) lines << QStringLiteral("Material Properties:");
        lines << QStringLiteral("  %1").arg(QString::fromStdString(m.name));
        // Each value is stored first and reported from the record, so the report shows what the
        // model holds. The four draws must keep their order for a seed to repeat.
        m.youngsModulus = drawn(entry.youngs);
        lines << QStringLiteral("    Youngs Modulus %1").arg(e5(m.youngsModulus));
        m.ucs = drawn(entry.ucs);
        lines << QStringLiteral("    UCS %1").arg(e5(m.ucs));
        m.tensileStrength = drawn(entry.tensStrength);
        lines << QStringLiteral("    Tensile Strength %1").arg(e5(m.tensileStrength));
        m.fractureToughness = drawn(entry.fracToughness);
        lines << QStringLiteral("    Fracture Toughness %1").arg(e5(m.fractureToughness));
    }
    return lines;
}

QStringList ParametricStudySetup::applyChangedFluid(ModelData* model) {
    QStringList lines;
    for (const ParamFluid& entry : fluids) {
        if (!entry.active) continue;
        const auto found = model->fluids.find(entry.name.toStdString());
        // Thrown at the first unknown name, when the materials and the fluids before it have
        // already been changed.
        if (found == model->fluids.end())
            throw Exception(
                QStringLiteral("Unable to apply changes to fluid properties: Invalid fluid property name: %1")
                    .arg(entry.name));
        FluidProperty& f = found->second;
        if (lines.isEmpty()) lines << QStringLiteral("Fluid Properties:");
        lines << QStringLiteral("  %1").arg(entry.name);
        // The fluid's draws run viscosity, behavior index, consistency index, which is not the
        // order of the arguments that build a ParamFluid.
        f.viscosity = drawn(entry.viscosity);
        lines << QStringLiteral("    Viscosity %1").arg(e5(f.viscosity));
        f.flowBehaviorIndex = drawn(entry.flowBehaviorIndex);
        lines << QStringLiteral("    Flow Behavior Index %1").arg(e5(f.flowBehaviorIndex));
        f.flowConsistencyIndex = drawn(entry.flowConsistencyIndex);
        lines << QStringLiteral("    Flow Consistency Index %1").arg(e5(f.flowConsistencyIndex));
    }
    return lines;
}

QStringList ParametricStudySetup::applyChangedStress(ModelData* model) {
    QStringList lines;
    const QString mainRock = mainRockLabel();
    std::size_t layer = 0; // seam of the next entry that is not the main rock's
    for (const ParamStress& entry : stress) {
        const bool isMainRock = entry.layerName == mainRock;
        // Counted before the active test, so an inactive layer still uses up its seam. With
        // entries Main Rock, Layer 1 (inactive) and Layer 2, the last one gets seam 1. The 0 for
        // the main rock is a filler that is not used as an index.
        const std::size_t seam = isMainRock ? 0 : layer++;
        if (!entry.active) continue;
        // Only an active entry needs its seam, so surplus inactive entries are let through.
        if (!isMainRock && seam >= model->seams.size())
            throw Exception(QStringLiteral("Unable to apply changes to stress: layer '%1' has no seam in the model")
                                .arg(entry.layerName));
        if (lines.isEmpty()) lines << QStringLiteral("Stress");
        lines << QStringLiteral("  Layer Name: %1").arg(entry.layerName);
        // Values in a braced list are evaluated from left to right, so the draws come in the order
        // sigma1, sigma2, sigma3. As function arguments their order would not be fixed.
        const double magnitude[3] = {drawn(entry.sigma1), drawn(entry.sigma2), drawn(entry.sigma3)};
        const double dip = drawn(entry.orientationDip) * radiansPerDegree;
        const double dipDirection = drawn(entry.orientationDipDir) * radiansPerDegree;
        const double roll = drawn(entry.roll) * radiansPerDegree;
        const Axes3D axes = Axes3D::fromDipDDRoll(dip, dipDirection, roll);

        // Principal stress k lies along axes.axis(along[k]): e1 along the
        // oriented one; e2 along the rolled one when it is the lower of the
        // other two, else along the higher; e3 along the last. An orientation
        // outside 0..2 gives no axes.
        int along[3] = {-1, -1, -1};
        // With orientation 0 the other two are 1 and 2: roll type 1 gives along = {0, 1, 2} and
        // roll type 2 gives {0, 2, 1}. With orientation 1 and roll type 0 it is {1, 0, 2}. A roll
        // type that names the oriented stress itself counts as the higher one.
        const int oriented = entry.orientationType;
        if (oriented >= 0 && oriented <= 2) {
            const int lower = oriented == 0 ? 1 : 0;
            const int higher = oriented == 2 ? 1 : 2;
            const int rolled = int(entry.rollType) == lower ? lower : higher;
            along[oriented] = 0;
            along[rolled] = 1;
            along[rolled == lower ? higher : lower] = 2;
        }
        // Each vector holds magnitude, dip direction and dip angle in x, y and z; the report below
        // prints z before y.
        DVect3 c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = component(magnitude[k], along[k] < 0 ? nullptr : &axes.axis(along[k]));
        for (int k = 0; k < 3; ++k)
            lines << QStringLiteral("    Sigma%1 %2")
                         .arg(k + 1)
                         .arg(QStringLiteral("Magnitude: %1, Dip Angle: %2, Dip Direction %3")
                                  .arg(e4(c[k].x()), e4(c[k].z()), e4(c[k].y())));
        // The gradients are copied from the entry as they stand; only magnitudes and angles are
        // drawn.
        if (isMainRock) {
            model->sigma1 = c[0];
            model->sigma2 = c[1];
            model->sigma3 = c[2];
            model->sigma1Gradient = entry.gradient[0];
            model->sigma2Gradient = entry.gradient[1];
            model->sigma3Gradient = entry.gradient[2];
        } else {
            // The index was checked against the seams above, before the first draw for this entry.
            Seam* s = model->seams[seam];
            s->setSigma1(c[0]);
            s->setSigma2(c[1]);
            s->setSigma3(c[2]);
            s->setStressGradients(DVect3(entry.gradient[0], entry.gradient[1], entry.gradient[2]));
        }
    }
    return lines;
}

} // namespace morvellattice
