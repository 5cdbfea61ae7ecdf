#include "project/PageSchemas.h"

#include "model/ModelSettings.h"

namespace morvellattice {
namespace schema {

namespace {

using F = FluidSettings;
using P = ProppantSettings;

const Item<F> kFluidsPage[] = {
    {"Fluid Type", at<&F::fluidType>},
    {"base fluid type", at<&F::baseFluidType>},
    {"high viscosity fluid type", at<&F::highViscosityFluidType>},
    {"uniform pressure dsb", at<&F::uniformPressure>},
    {"fluid cavitation pressure", at<&F::cavitationPressure>},
    Item<F>("uniform pressure checkbox", Kind::Kept),
    {"fluid resolution dsb", at<&F::fluidResolution>},
    {"north checkbox", at<&F::pressureBoundaryNorth>},
    {"north dsb", at<&F::boundaryPressureNorth>},
    {"south checkbox", at<&F::pressureBoundarySouth>},
    {"south dsb", at<&F::boundaryPressureSouth>},
    {"east checkbox", at<&F::pressureBoundaryEast>},
    {"east dsb", at<&F::boundaryPressureEast>},
    {"west checkbox", at<&F::pressureBoundaryWest>},
    {"west dsb", at<&F::boundaryPressureWest>},
    {"top checkbox", at<&F::pressureBoundaryTop>},
    {"top dsb", at<&F::boundaryPressureTop>},
    {"bottom checkbox", at<&F::pressureBoundaryBottom>},
    {"bottom dsb", at<&F::boundaryPressureBottom>},
    // The template holds it twice: both items get the flag.
    {"apply pressure gradient", at<&F::applyPressureGradient>},
    {"gradient pressure", at<&F::pressureGradient>},
    {"pressure gradient elevation", at<&F::pressureGradientElevation>},
    {"reset pressure type", at<&F::resetPressureType>},
    {"reset boundary condition pressure type", at<&F::resetBoundaryPressureType>},
    Item<F>("initialize matrix flow", Kind::Kept),
    {"sink active", at<&F::sinkActive>},
    {"sink set fixed boundary", at<&F::sinkFixedBoundary>},
    {"sink constant pressure", at<&F::sinkConstantPressure>},
    {"sink constant pressure active", at<&F::sinkConstantPressureActive>},
    {"sink pressure gradient Z coordinate", at<&F::sinkPressureGradientZ>},
    {"sink uses global coordinates", at<&F::sinkUsesGlobalCoordinates>},
    {"sink radius", at<&F::sinkRadius>},
    {"sink length", at<&F::sinkLength>},
    {"sink dip", at<&F::sinkDip>},
    {"sink dip direction", at<&F::sinkDipDirection>},
    {"sink coordinate", at<&F::sinkCoordinate>},
};

const Item<P> kProppantPage[] = {
    {"particle diameter", at<&P::particleDiameter>},
    {"particle density", at<&P::particleDensity>},
    {"volume fraction at max no-load packing", at<&P::maxNoLoadPackingFraction>},
    {"confined modulus of packed proppant", at<&P::packConfinedModulus>},
    {"screen out ratio", at<&P::screenOutRatio>},
    {"allow screen out", at<&P::allowScreenOut>},
    {"proppant concentration max. fraction for viscosity calcalculation", at<&P::viscosityMaxConcentrationFraction>},
    {"effect of prop on slurry viscosity", at<&P::slurryViscosityEffect>},
    {"conductivity function of stress and concentration table name", at<&P::conductivityTableName>},
    {"permeability calculation method", at<&P::permeabilityMethod>},
    Item<P>("conductivity versus stress table", Kind::Group),
    Item<P>("settling velocity vs concentration table", Kind::Group),
    Item<P>("conductivity curves", Kind::Group).older(),
};

} // namespace

const Schema<FluidSettings>& fluidsPageItems() {
    static const Schema<FluidSettings> s(kFluidsPage);
    return s;
}

const Schema<ProppantSettings>& proppantPageItems() {
    static const Schema<ProppantSettings> s(kProppantPage);
    return s;
}

void addPageItemNames(QSet<QString>& names) {
    fluidsPageItems().addNames(names);
    proppantPageItems().addNames(names);
}

} // namespace schema
} // namespace morvellattice
