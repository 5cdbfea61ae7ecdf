#pragma once
// Read interface of the model: what the interface program and the kernel
// see of the one model of a process. They call these operations by virtual
// slot, so the declaration order is a contract: do not reorder or insert.
//
// Values are SI (m, s, Pa, kg/m3) unless an operation takes a field-units
// flag. References point into the live model and stay valid until the model
// is destroyed or rebuilt.
//
// A reader first asks isModelReady() and stops while it is false (the model
// is being rebuilt or restored; such operations process pending interface
// events while they run), and asks again inside long loops.
//
// On a model that was never initialised: no lattice, sub-lattice, fluid
// network or borehole network (null), an empty history container and an
// empty zone grid, model ready.

#include "gorsk/Vector.h"

#include <QStringList>

namespace morvellattice {

class ILattice;
class IHistoryContainer;
class IFJointContainer;
class IFBoreholeContainer;
class IGrid;
class ModelData;

class IGlobal {
public:
    virtual ILattice* getLattice() = 0;           // null before initialisation
    virtual ILattice* getSubLattice() = 0;        // null without sub-lattice
    virtual const double& resolution() const = 0; // lattice node spacing
    // The sub-lattice's spacing when a sub-lattice exists, else resolution()
    // itself (the same reference).
    virtual const double& finestResolution() const = 0;
    // Applied to the length of springs that carry a joint direction.
    virtual const double& jointLengthFactor() const = 0;
    // Fluid element volume = factor * pi r^2 * aperture.
    virtual const double& fluidVolumeFactor() const = 0;
    virtual const double& maxPackingFraction() const = 0;
    // Confined modulus of packed proppant: the borehole network's copy when
    // it exists, else the model's value.
    virtual double packedProppantModulus() const = 0;
    virtual const double& cavitationPressure() const = 0;
    virtual const int& looseNodeCriterion() const = 0;
    virtual const double& looseNodeApertureLimit() const = 0;
    virtual const double& time() const = 0;      // simulation time
    virtual const DVect3& extentMin() const = 0; // model box
    virtual const DVect3& extentMax() const = 0;

    // Material i of the material table (a node's material number). An index
    // outside the table raises Exception.
    virtual const char* materialName(int i) const = 0; // null when unnamed
    virtual const double& materialTensileStrength(int i) const = 0;
    virtual const double& materialUCS(int i) const = 0;
    virtual const double* materialElasticity(int i) const = 0; // bulk, shear modulus
    virtual const double& materialToughness(int i) const = 0;
    virtual const double& materialDensity(int i) const = 0;

    virtual IHistoryContainer* getHistories() = 0;   // never null
    virtual IFJointContainer* getFluidJoints() = 0;  // null when fluid flow is off
    virtual IFBoreholeContainer* getBoreholes() = 0; // null when no well injects
    virtual const double& shearVolumeThreshold() const = 0;
    // Proppant particle density: the borehole network's copy when it exists,
    // else the model's (default 1500 kg/m3); lb/ft3 with fieldUnits.
    virtual double fluidDensity(bool fieldUnits) const = 0;
    virtual bool isModelReady() const = 0;
    virtual IGrid* getZoneGrid() = 0; // never null; empty until built
    // Created empty on the first call and kept (the same grid on every
    // call); filled from the sub-lattice when one exists.
    virtual IGrid* getSubLatticeZoneGrid() = 0;
    // Readers cap a spring's proppant stress with it (default: largest double).
    virtual const double& proppantStressLimit() const = 0;
    virtual bool isMicroseismicityActive() const = 0;       // false without lattice
    virtual void setMicroseismicityActive(bool active) = 0; // ignored without lattice
    // Rebuilds the zone grid with the model's "grid edge" as spacing and sorts
    // the springs into it; then the sub-lattice's zone grid, when both exist.
    virtual void buildZoneGrid(const ModelData* model) = 0;
    virtual void setTime(const double& time) = 0;
    virtual void deactivateSubLatticeZones() = 0;      // with an active sub-lattice
    virtual void activateSubLattice(bool rebuild) = 0; // with an active sub-lattice
    virtual void setFluidTimeStepFactor(const double& factor) = 0;
    virtual void setSimplifiedMaxTimeStep(const double& step) = 0;
    // Stored, and handed to the fluid network when there is one.
    virtual void setAdvectionTimeStepFactor(const double& factor) = 0;
    virtual void setPressureDropRelaxationFactor(const double& factor) = 0;
    virtual void setSimplifiedRelaxationFactor(const double& factor) = 0;
    // Truncated toward zero to an int.
    virtual void setSimplifiedMaxMechanicalSteps(const double& steps) = 0;
    virtual bool allowApertureChange() const = 0;
    virtual void setImplicitConvergenceFactor(const double& factor) = 0;
    // Lets the borehole network rebuild its conductivity table from the model
    // when the model names one and name is one of its tables.
    virtual void updateConductivityTable(const char* name) = 0;
    virtual void setAllowApertureChange(bool allow) = 0;
    // With apply: model frame to global frame. Turns p about z by minus the
    // model's "azimuth" (degrees, only above 1e-14), then adds its
    // "reference point" (ft converted in field units). Returns the new z.
    virtual double toModelCoordinates(DVect3& p, const ModelData* model, bool apply) const = 0;
    // With apply: the inverse of toModelCoordinates.
    virtual void fromModelCoordinates(DVect3& p, const ModelData* model, bool apply) const = 0;
    // Sets the model's "Fluid Type" and rebuilds the fluid network's fluid
    // table when there is a fluid network.
    virtual void setFluidType(const char* name, ModelData* model) = 0;
    // Fluid values: first = value, second = 0, third and fourth = the current
    // fluid's value (kept as they are without fluid network).
    virtual void resetFluidValues(const double& value) = 0;
    virtual void setFluidStepsPerConduction(const double& steps) = 0;
    // Message lines; a single line when the sink cannot be activated now.
    virtual QStringList initializeSink() = 0;
    virtual void setProppantStressLimit(const double& limit) = 0;
    // Destroys the model.
    virtual ~IGlobal() = default;
    // Width (m) of the ghost layer between process boxes: the run control's
    // configured width (epsilon) when positive; 0 without process domain; else twice
    // the longest spring, or 3 (Voronoi) or 2 resolutions without one.
    virtual double ghostLayerWidth() const = 0;
    // The longest spring recorded by the spring save when a sub-lattice
    // exists or the model asks for one ("subgrid active"), else 0.
    virtual double longestSpringLength() const = 0;
};

} // namespace morvellattice
