#pragma once
// The engine's side of the one unit border: the unit-bearing values of a
// model description read into SI (m, Pa, kg/m3, 1/m, W/(m C), J/(kg C),
// 1/C, Pa m^0.5, m2), whatever the description's unit system; the readers
// below take these and never the unit flag. Every value is one product
// with its factor, so a description in SI gives its own values, x 0.01 for
// its cm resolutions, x 1e-3 for mm and x 1e6 for MPa entries (the
// proppant conductivity tables keep their stresses in MPa, the unit their
// lookup reads).
//
// An engine entry reads the parts it needs from the description it is
// handed, when it is handed it (the description may change between two
// entries, as a new zone-grid edge does). The pumping rows have their own
// SI copy (fluid/WellSchedules.h), the resource tables their change of
// unit system in the project's table schemas.

#include "model/DomainRecords.h"
#include "model/MaterialRecords.h"
#include "model/WellRecords.h"

#include "gorsk/Vector.h"

#include <map>
#include <string>
#include <vector>

namespace morvellattice {

class Distribution;
class JointSet;
class ModelData;
class Seam;
struct JointFracture;
struct ResolutionSpecification;

struct ModelInSI {
    // The model box and its place in the global frame.
    struct Frame {
        double length = 0.0, width = 0.0, height = 0.0; // m
        DVect3 referencePoint;                          // m, the model origin in global coordinates
        static Frame of(const ModelData& model);
    };

    // The zone grid and the sub-lattice.
    struct Grids {
        double gridEdge = 0.0;          // m, zone grid edge
        double subgridResolution = 0.0; // m (entered in cm or ft)
        DCube subgridExtent;            // m
        static Grids of(const ModelData& model);
    };

    // The fluid sink and the reference stress of the initial pressures.
    struct Sink {
        double minStressReference = 0.0; // Pa (entered in MPa or psi)
        // Pa, or Pa/m where the sink pressure is a gradient (entered in MPa or psi)
        double constantPressure = 0.0;
        double pressureGradientZ = 0.0; // m, elevation of the gradient's zero
        double length = 0.0, radius = 0.0;
        DVect3 coordinate; // m, in the frame the description names
        static Sink of(const ModelData& model);
    };

    // The initial pressures of the fluid network.
    struct FluidPressures {
        double uniformPressure = 0.0;           // Pa
        double pressureGradient = 0.0;          // Pa/m
        double pressureGradientElevation = 0.0; // m
        // Pa, faces north, south, east, west, top, bottom
        double boundaryPressures[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        static FluidPressures of(const ModelData& model);
    };

    // A seam's initial fluid pressure.
    struct SeamPressure {
        double constantPressure = 0.0;  // Pa
        double pressureGradient = 0.0;  // Pa/m
        double gradientElevation = 0.0; // m
        static SeamPressure of(const ModelData& model, const Seam& seam);
    };

    // The proppant as the wellbore's transport reads it.
    struct Proppant {
        double particleDensity = 0.0;     // kg/m3
        double packConfinedModulus = 0.0; // Pa (entered in MPa or psi)
        double particleDiameter = 0.0;    // m (entered in mm or in)
        // (conductivity m2, closure stress MPa, 0): the table is looked up
        // by stress in MPa.
        std::vector<DVect3> conductivityVsStress;
        static Proppant of(const ModelData& model);
    };

    // The lattice's resolutions, entered in cm (ft in field units).
    struct Resolutions {
        double modelResolution = 0.0;    // m
        double smallestResolution = 0.0; // m, of the model and its resolution specifications
        static Resolutions of(const ModelData& model);
    };

    // A refined region of the lattice (a seam or a resolution
    // specification, in the frame it names), lengths in m; its angles are
    // the record's own.
    struct RefinedRegion {
        double resolution = 0.0; // m; not used for a seam on the model's resolution
        DVect3 origin;
        double thickness = 0.0; // the diameter of a cylinder seam; of a specification, its thickness item
        double length = 0.0;
        double width = 0.0; // a cylinder specification's width item is its sector angle: read that as entered
        static RefinedRegion of(const ModelData& model, const Seam& seam);
        static RefinedRegion of(const ModelData& model, const ResolutionSpecification& specification);
    };

    // The description's conductivity curves of that name (none for a name
    // it does not hold): concentrations kg/m2, (closure stress MPa, pack
    // conductivity m3) as the pack lookup reads them.
    static QVector<ConductivityCurve> conductivityCurves(const ModelData& model, const QString& name);

    // The rock material table of the description, every item in SI; ucs in
    // Pa (entered in MPa or psi), the angles and ratios as entered.
    static std::map<std::string, MaterialProperty> materialsOf(const ModelData& model);

    // The wells with every length in m (well radius, perforation diameter,
    // open-hole radii and liner thicknesses are entered in inches in field
    // units, the rest in ft; the liner resolution in cm in SI), tunnels per m, piping pressure in Pa and rate
    // in m3/s; names, flags and links as entered, list for list, so an
    // index of a record is its index in the description. The pumping rows
    // are left out: fluid/WellSchedules.h holds them in SI.
    static std::vector<HfBorehole> wellsOf(const ModelData& model);

    // A length item of the description outside these parts (a history's
    // location, a well's geometry), in m.
    static double length(const ModelData& model, double value);
    static DVect3 length(const ModelData& model, const DVect3& value);

    // A distribution of lengths (a joint set's spacing or radius) in m:
    // mean and spread x 0.3048 in field units, as entered otherwise.
    static Distribution length(const ModelData& model, const Distribution& value);
    // A length in m written back into the description (a placed joint's
    // centre): x 3.280839895013123 in field units, as it is otherwise.
    static DVect3 lengthAsEntered(const ModelData& model, const DVect3& metres);

    // ---- Joint sets ----
    // The joint values of a set in SI, as jointSetStrength and
    // JointCutting::createJointProp read them: tensile strength and cohesion
    // Pa (entered in MPa or psi), normal and shear stiffness Pa/m (GPa/m or
    // psi/ft), zero-dilation slip m (mm or in), the aperture (the set's
    // distribution(), mean and spread) and the gap m (m or in), the
    // reference point m (m or ft); angles, names and flags as entered. The
    // base values only: a statistical set's distributions and sizes, and the
    // imported sets' corners, are read through length().
    static JointSet jointSetInSI(const ModelData& model, const JointSet& set);
    // A fracture polygon of a FracMan or rectangular set: its aperture in m
    // (entered in m or in), its stiffnesses in Pa/m (GPa/m or psi/ft);
    // corners and id as entered.
    static JointFracture fractureInSI(const ModelData& model, const JointFracture& fracture);

    // ---- Seams ----
    // A seam's origin (in the frame the seam names) and thickness; its
    // surface's lengths are read through length().
    struct SeamShape {
        DVect3 origin;          // m
        double thickness = 0.0; // m
        static SeamShape of(const ModelData& model, const Seam& seam);
    };

    // -- The fluid table, the pumping rows, the temperatures, the depletion
    // records, the seam geometry and the in-situ stress units; and the unit
    // system of the engine's report texts.

    // The fluid table with every item in SI: density kg/m3 (entered in
    // lb/gal in field units), bulk modulus Pa (psi), thermal conductivity
    // W/(m C), specific heat J/(kg C), convection W/(m2 C), thermal
    // expansion 1/C (1/F), consistency Pa s^n (lbf s^n/ft2), viscosities
    // Pa s (cP), inertial factor and Carter coefficients in m (ft); the
    // standard deviations, indices and flags as entered.
    static std::map<std::string, FluidProperty> fluidsOf(const ModelData& model);

    // A pumping row in SI: times s (entered in min in field units), values
    // m3/s (bbl/min; a pressure row takes the rate factor too, the table
    // conversion writes it with the inverse), concentrations kg/m3 (lb/gal);
    // fieldUnits is the unit system the row is written in.
    static InjectionRate pumpingRowInSI(const InjectionRate& row, bool fieldUnits);
    // Every well's pumping rows in SI, wells and rows in order.
    static std::vector<std::vector<InjectionRate>> pumpingRowsOf(const ModelData& model);

    // The initial temperatures (C) and their gradients (C/m, entered in
    // F/ft in field units; 0 where the description applies none), the
    // elevations of the gradients' zeros (m) and the fixed temperatures of
    // the faces north, south, east, west, top, bottom (C).
    struct Temperatures {
        double rock = 0.0, rockElevation = 0.0, rockGradient = 0.0;
        double fluid = 0.0, fluidElevation = 0.0, fluidGradient = 0.0;
        double faces[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        static Temperatures of(const ModelData& model);
    };

    // A depletion record in SI: origin, height and radii in m, the pressure
    // drop in Pa (entered in MPa, or psi taken to MPa by the description's
    // psi -> MPa factor); name, layer and frame flag as entered.
    static std::vector<DepletionSpecification> depletionsOf(const ModelData& model);

    // A seam's geometry in m: origin, corner points, thickness (a cylinder's
    // diameter), length and width.
    struct SeamGeometry {
        DVect3 origin, point1, point2;
        double thickness = 0.0, length = 0.0, width = 0.0;
        static SeamGeometry of(const ModelData& model, const Seam& seam);
    };

    // The factors of the in-situ stresses: Pa per entered magnitude (psi, or
    // MPa in SI) and Pa/m per entered gradient (psi/ft by the description's
    // psi -> MPa factor, or MPa/m in SI).
    struct StressUnits {
        double stress = 1.0;
        double gradient = 1.0;
        static StressUnits of(const ModelData& model);
    };

    // The model resolution in m (entered in cm, or ft in field units).
    static double modelResolution(const ModelData& model);

    // The finest of the model resolution and the resolution domains' local
    // resolutions, in m.
    static double smallestResolution(const ModelData& model);

    // The run parameters the model build copies into the model, in SI.
    struct RunParameters {
        double calibrationVelocity = 0.0;      // m/s (ft/s)
        double calibrationConfinement = 0.0;   // Pa (psi or MPa)
        double fixedApertureCap = 0.0;         // m (in)
        double shearVolumeThreshold = 0.0;     // m (in)
        double looseNodeApertureLimit = 0.0;   // m (in)
        double rockTemperature = 0.0;          // C (F)
        double injectedFluidTemperature = 0.0; // C (F)
        double simplifiedMaxTimeStep = 0.0;    // s (min)
        double stimulatedAreaThreshold = 0.0;  // m3 (mD ft)
        double gravity = 0.0;                  // m/s2 (ft/s2)
        double cavitationPressure = 0.0;       // Pa (psi)
        static RunParameters of(const ModelData& model);
    };

    // A well's diameter in the description's length unit, for a resolution
    // domain written back into the description: its radius in inches / 12
    // x 2 in field units, its radius x 2 otherwise.
    static double wellDiameterAsEntered(const ModelData& model, const HfBorehole& well);

    // The unit system of the texts the engine reports to the user (true for
    // oil-field units): the one read of the flag on the way out, for the
    // messages that show values as the user entered them.
    static bool reportsInFieldUnits(const ModelData& model);

    static ModelInSI of(const ModelData& model);

    Frame frame;
    Grids grids;
    Sink sink;
    FluidPressures fluidPressures;
    Proppant proppant;
    std::map<std::string, MaterialProperty> materials;
};

} // namespace morvellattice
