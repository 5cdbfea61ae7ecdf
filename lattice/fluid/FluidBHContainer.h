#pragma once
// The borehole flow network: one FluidBorehole per injecting well, in
// creation order (the index the interfaces and rebuildInjectionSchedule
// use), and the proppant settings of the whole fluid network. Owned by
// Global, read through IFBoreholeContainer.
//
// Construction takes the density (kg/m3) of the fluid network's current
// fluid: fluid pressure gradient = density x 9.8 (Pa/m); particle density
// 1500 kg/m3, confined modulus 1e10 Pa, screen-out ratio 1, particle
// diameter 0, no slurry viscosity effect, empty tables and curves.
//
// Proppant lookups (fluid/ProppantProperties.cpp): stresses in the tables
// are MPa, the lookups take Pa; permeabilities m2, conductivities m3
// (permeability x width), areal concentrations kg/m2.
//
// Built, stepped, saved and destroyed on the thread that drives the model.

#include "fluid/FluidBorehole.h"
#include "fluid/IFBoreholeContainer.h"

#include "gorsk/Vector.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace morvellattice {

class Archive;
class Global;
class Clust;
class ModelData;
struct FluidRecord;
struct WellSchedules;
struct HfBorehole;

class FluidBHContainer final : public IFBoreholeContainer {
public:
    static constexpr double defaultParticleDensity = 1500.0; // kg/m3
    static constexpr double defaultConfinedModulus = 1e10;   // Pa

    // Conductivity (m3) against stress (MPa) at one areal proppant
    // concentration (kg/m2).
    struct ConductivityCurve {
        double concentration = 0.0;
        std::vector<std::pair<double, double>> points; // (stress MPa, conductivity m3), as given
        // Linear in s = stress / 1e6 between points; the first value at or
        // below the first stress, the last beyond the last; 0 for fewer than
        // two points; the upper point's value across a step of zero width.
        double lookup(double stress) const;
    };
    // One row of a table: (value, key, 0).
    struct TableRow {
        double value = 0.0;
        double key = 0.0;
        double third = 0.0;
    };

    explicit FluidBHContainer(double fluidDensity);
    ~FluidBHContainer();
    FluidBHContainer(const FluidBHContainer&) = delete;
    FluidBHContainer& operator=(const FluidBHContainer&) = delete;

    // The model that holds the container (Global::adoptBoreholeNetwork
    // binds it; null while none does): its clock, pumping, fluid network
    // and proppant settings are what the wellbore passes read.
    Global* model() const { return model_; }
    void bindModel(Global* model) { model_ = model; }

    // Friction coefficient per metre of a well of radius a (m) for fluid:
    // 0 for a = 0; 8 mu / (pi a^4) for n = 1; else 2 K ((3n + 1) /
    // (pi n a^3))^n / a, pi taken as 3.14159265.
    static double frictionCoefficient(const FluidRecord& fluid, double radius);
    // A new empty borehole with the friction coefficient of the current
    // fluid of the bound model's fluid network (0 without one), appended; wellIndex
    // is the model well it is built from.
    FluidBorehole* createBorehole(double radius, bool applyProppantIntoClusters, const QString& name = QString(),
                                  int32_t wellIndex = -1);
    // Whether a well of the description gets a flow borehole: a radius, and
    // a piping pressure, a constant rate or a schedule to pump.
    static bool buildsFlowBorehole(const HfBorehole& well);
    // The boreholes in order are the wells that build one, in model order:
    // each gets its well's index (after a restore, which does not carry
    // them). Boreholes beyond those wells keep -1.
    void assignWellIndices(const ModelData& model);

    // ---- Proppant settings (fluid/ProppantProperties.cpp) ----
    // From the model's proppant page, in SI: particle density (x 16.0184633
    // from lb/ft3 in field units), confined modulus (x 6894.757 from psi in
    // field units, else x 1e6 from MPa), screen-out ratio, particle diameter
    // (x 0.0254 from in, else x 0.001 from mm), slurry viscosity effect, the
    // stress table (field units: x 9.869233e-16 mD -> m2, x 0.00689475 psi
    // -> MPa), the settling table as given, and the curves of the model's
    // table name.
    void setProppantProperties(const ModelData& model);
    // Refills the curves from the model's table named name (field units:
    // concentration x 4.882427636383049, stress x 0.00689475, conductivity
    // x 9.869233e-16 x 0.3048), sorted by concentration. None while the
    // model's own table name is empty or name is unknown.
    void selectConductivityTable(const QString& name, const ModelData& model);
    // Permeability (m2) of a proppant pack at stress (Pa): the curve lookup
    // of concentration when the bound model's permeability method is not
    // 0, else the stress table (concentration ignored; linear in MPa, ends
    // held, 0 for fewer than two rows).
    double proppantPermeability(double concentration, double stress) const;
    // Between the two curves around concentration, linear, at least 0;
    // below the first curve scaled by concentration / its concentration;
    // above the last the last curve's value; 0 without curves.
    double curveTableLookup(double concentration, double stress) const;

    // ---- Wellbore flow (fluid/WellboreFlow.cpp, fluid/InjectionSchedule.cpp) ----
    // initializeFlow on every borehole at the bound model's time.
    void initializeFlow();
    // One fluid sub-step from time (s) over dt (s): per borehole in order,
    // calcWellboreFlowRate then RelaxStep with fluidPressureGradient_.
    void stepWellboreFlow(double time, double dt);
    // The head of the borehole built from model well wellIndex re-reads that
    // well's rows (a well skipped at set-up has no borehole: nothing
    // happens). A head without a schedule list gets one when the well has
    // rows (a head without list and without rows keeps its constant rate or
    // pressure). The rows are the model's SI schedule. Exception for a well
    // index outside the schedule.
    void rebuildInjectionSchedule(int wellIndex, const WellSchedules& schedule);
    // The context of a sub-step at time read from the bound model (only
    // time and the split switch without one).
    FluidBorehole::FlowContext flowContext(double time) const;

    // ---- Proppant and fluid-type transport (fluid/WellboreProppant.cpp) ----
    // Every borehole in order, at the bound model's time. Each fluid sub-step,
    // after stepWellboreFlow: transportProppant (the sub-step's dt), then
    // mixWithClusters. pullClusterConcentrations at the start of a full-flow
    // run; resetConcentrationsFromClusters after a rebuild of the network.
    void transportProppant(double dt);
    void mixWithClusters();
    void pullClusterConcentrations();
    void resetConcentrationsFromClusters();

    // ---- State file (fluid/FluidBHContainerArchive.cpp) ----
    // Store or restore of the whole container by ar's flag; clusters are
    // found by id in the lattice's cluster list (unknown ids give none). A
    // restore replaces the boreholes and settings. Exception for a damaged
    // section.
    void archive(Archive& ar, const std::vector<Clust*>& clusters);

    // std::out_of_range ("invalid vector subscript") outside [0, count).
    FluidBorehole& borehole(int index) const;

    // IFBoreholeContainer
    int getNumberBoreholes() const override { return int(boreholes_.size()); }
    const IFluidBorehole* getBorehole(int index) const override { return &borehole(index); }

    std::vector<std::unique_ptr<FluidBorehole>> boreholes_;
    double fluidPressureGradient_; // Pa/m
    double particleDensity_ = defaultParticleDensity;
    double confinedModulus_ = defaultConfinedModulus;
    double screenOutRatio_ = 1.0;
    double particleDiameter_ = 0.0; // m
    int32_t slurryViscosityEffect_ = 0;
    std::vector<TableRow> conductivityStressTable_; // (permeability m2, stress MPa, 0)
    std::vector<TableRow> settlingVelocityTable_;   // (settling velocity, concentration, 0)
    std::vector<ConductivityCurve> conductivityCurves_;
    Global* model_ = nullptr; // not owned
};

} // namespace morvellattice
