#pragma once
// What the lattice's root sees of its operation parts: one small abstract
// class per part, implemented by the part (mechanics/, generation/, fluid/)
// and held as the view of the lattice's OwnedPart member. The lattice's
// ILattice slots and its destructor reach the parts through these, one
// virtual call per slot call. Each operation is the part's own; its
// comment is with the part.

#include "core/SavedSpringIds.h"

#include "gorsk/Vector.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <QHash>

#include <cstdint>
#include <vector>

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class AESlipJoint;
class AETensionEvent;
class Clust;
class Distribution;
class Global;
class Hexahedron;
class ILattice;
class ISpring;
class JointProp;
class JointSet;
class JointSetDFN;
class JointSetDXF;
class JointSetFracman;
class JointSetRect;
class JointSetStat;
class Lattice;
class ModelData;
class NodeArray;
class RunControl;
class Spring;
class RunControl;
class SpringBucket;
class SpringList;
class ZoneSB;
struct JointCandidate;
struct JointFracture;
struct LatticeWells;

// mechanics/Excavation.h
class IExcavation {
public:
    virtual void removeCore(Lattice& lattice, Global* model, bool openHole, bool tunnels) const = 0;
    virtual void removeCoreFromBoreholes(Lattice& lattice, Global* model, ModelData* description) const = 0;
    virtual void installLiner(Lattice& lattice, Global* model, const QString& casingMaterial,
                              const QString& cementMaterial, int& segments, int& innerSprings, int& interfaces,
                              bool resetCasingTemperature, bool resetCementTemperature, double casingTemperature,
                              double cementTemperature) const = 0;

protected:
    ~IExcavation() = default;
};

// mechanics/FluidNodeLoads.h
class IFluidNodeLoads {
public:
    virtual QString applyDepletion(const SpringBucket* cells, const NodeArray& nodes, const ModelData* description,
                                   const Global* model) const = 0;
    virtual QString applyDepletionFile(Lattice& lattice, const Global* model, double initialPressure,
                                       const QVector<QPair<Hexahedron, double>>& zones, int nx, int ny, int nz,
                                       double dx, double dy, double dz, const DCube& gridExtent,
                                       const DCube& filterExtent, double x0, double y0, double z0,
                                       const DVect3& translation, bool uniformGrid) const = 0;
    virtual bool applyProppantConcentration(const SpringList& springs, const QVector<JointProp*>& jointProps,
                                            const Global* model, bool allSprings, const QString& jointLabels,
                                            double volumeFraction, QString& text) const = 0;
    virtual bool applyProppantAreaConcentration(const SpringList& springs, const QVector<JointProp*>& jointProps,
                                                const Global* model, bool allSprings, const QString& jointLabels,
                                                double concentration, bool clusterSpringsOnly, QString& text) const = 0;
    virtual bool setFluidNodeAperture(const SpringList& springs, const QVector<JointProp*>& jointProps, bool unused,
                                      const QString& jointLabels, double aperture, QString& text) const = 0;
    virtual bool applyProppantFines(const std::vector<Clust*>& clusters, Global* model, const ModelData* description,
                                    double volume, QString& text) const = 0;

protected:
    ~IFluidNodeLoads() = default;
};

// mechanics/ResetServices.h
class IResetServices {
public:
    virtual void healMicrocracks(SpringList& springs, NodeArray& nodes) const = 0;
    virtual uint32_t reinstallJointStrength(SpringList& springs, NodeArray& nodes, const Global* model,
                                            int unused) const = 0;
    virtual void initializeReferencePressure(SpringList& springs) const = 0;
    virtual void jointStressNear(const Lattice& lattice, const ISpring* spring, double radius, double& normalStress,
                                 DVect3& shearStress) const = 0;
    virtual QString importTarqaBlockModel(Lattice& lattice, const Global* model, QString& resultText,
                                          bool globalCoordinates) const = 0;
    virtual void setSegmentTemperatures(SpringBucket* cells, const NodeArray& nodes, RunControl& run,
                                        morvel::IKernelOutput* output, Global* model, ModelData* description,
                                        const QStringList& segmentTemperatures) const = 0;

protected:
    ~IResetServices() = default;
};

// mechanics/SetupPasses.h: the seams, which the sub-lattice build applies too.
class ISeamPasses {
public:
    virtual void applySeams(Lattice& lattice, const Global* model, SpringList* springVector,
                            const std::vector<Spring*>* springList, NodeArray& nodes, double xMin, double xMax,
                            double yMin, double yMax, double zMin, double zMax, ZoneSB* zone) const = 0;

protected:
    ~ISeamPasses() = default;
};

// What a joint-cutting pass reads and writes of its lattice beside the
// springs and nodes it is handed (generation/JointCutting.h): the model
// (its sub-lattice, CAD data and geometry) and its description (null:
// the pass refuses), the joint-property list new records are appended
// to, the lattice whose end nodes a joint assignment reads, and where
// progress (output, may be null) and the cancel checks go. Made by the
// lattice (Lattice::jointCuttingTarget).
struct JointCuttingTarget {
    Global* model;
    ModelData* description;
    QVector<JointProp*>& jointProps;
    const ILattice& lattice;
    morvel::IKernelOutput* output;
    RunControl& run;
};

// generation/JointCutting.h
class IJointCutting {
public:
    virtual void applyStatisticalJointSet(const JointCuttingTarget& target, SpringList* springVector,
                                          const std::vector<Spring*>* springList, NodeArray& nodes,
                                          std::vector<JointCandidate>& candidates, const JointSetStat& set,
                                          int32_t totalJoints, int32_t jointNumber,
                                          std::vector<JointSetStat>& generatedJoints,
                                          const int32_t& jointIdSource) const = 0;
    virtual void applyTriangleJointSet(const JointCuttingTarget& target, SpringBucket& cells, NodeArray& nodes,
                                       const JointSetDFN& set, int32_t totalJoints, int32_t setNumber, bool progress,
                                       bool noSpringVector) const = 0;
    virtual void applyDxfJointSet(const JointCuttingTarget& target, SpringBucket& cells, NodeArray& nodes,
                                  const JointSetDXF& set, int32_t totalJoints, int32_t setNumber, bool progress,
                                  bool noSpringVector) const = 0;
    virtual void applyFracmanJointSet(const JointCuttingTarget& target, SpringBucket& cells, NodeArray& nodes,
                                      const JointSetFracman& set, int32_t totalJoints, int32_t setNumber, bool progress,
                                      bool noSpringVector) const = 0;
    virtual void applyRectangularJointSet(const JointCuttingTarget& target, SpringBucket& cells, NodeArray& nodes,
                                          const JointSetRect& set, int32_t totalJoints, int32_t setNumber,
                                          bool progress, bool noSpringVector) const = 0;
    virtual bool passesSeamFilter(const ModelData* description, const DVect3& point, const JointSet& set) const = 0;
    virtual void applyDiskJoint(const JointCuttingTarget& target, SpringList* springVector,
                                const std::vector<Spring*>* springList, NodeArray& nodes,
                                std::vector<JointCandidate>& candidates, const DVect3& centre, const DVect3& normal,
                                const Distribution& radius, double areaRatio, JointProp* joint,
                                std::vector<JointSetStat>& generatedJoints, const JointSetStat& set, double dip,
                                double dipDirection) const = 0;
    virtual void applyRectangleJoint(const JointCuttingTarget& target, SpringList* springVector,
                                     const std::vector<Spring*>* springList, NodeArray& nodes, const DVect3& centre,
                                     const DVect3& normal, double length, double width, JointProp* joint,
                                     std::vector<JointSetStat>& generatedJoints, const JointSetStat& set, double dip,
                                     double dipDirection) const = 0;
    virtual void applyFacetJoint(const JointCuttingTarget& target, SpringBucket& cells, NodeArray& nodes,
                                 const DVect3& v1, const DVect3& v2, const DVect3& v3, const DVect3& e1,
                                 const DVect3& e2, JointProp* joint, double aperture, double normalStiffness,
                                 double shearStiffness, bool impermeable, bool excludeFromSubLattice,
                                 bool noSpringVector) const = 0;
    virtual void applyFractureJoint(const JointCuttingTarget& target, SpringBucket& cells, NodeArray& nodes,
                                    const JointFracture& fracture, const JointSet& set, const QString& name,
                                    int32_t jointId, int32_t jointNumber, int32_t fractureNumber,
                                    bool noSpringVector) const = 0;

protected:
    ~IJointCutting() = default;
};

// fluid/PerforationClusters.h: the lattice boreholes and perforation
// clusters (assembly/LatticeWells.h), owned by the part, as the lattice's
// readers see them.
class IClusterStore {
public:
    virtual const LatticeWells& wells() const = 0;

protected:
    ~IClusterStore() = default;
};

// cycle/LatticeSection.h: the state-file number of each spring by its
// global id, as the last split save wrote them; the sections below the
// lattice's (clusters, boreholes, events, fluid joints) name springs by it.
class ISavedSpringIds {
public:
    virtual const SavedSpringIds& savedSpringIds() const = 0;

protected:
    ~ISavedSpringIds() = default;
};

// events/AEContainer.h: the event store as the lattice's slots and the
// model's microseismicity switch read it.
class IAcousticEvents {
public:
    virtual bool isActive() const = 0;
    virtual void setActive(bool active) = 0;
    virtual int32_t tensionEventCount() const = 0;
    virtual int32_t slipEventCount() const = 0;
    virtual const AETensionEvent* tensionEvent(int i) const = 0;
    virtual const AESlipJoint* slipEvent(int i) const = 0;
    virtual bool combineSlipEvents(QStringList& messages, const int32_t& window) = 0;
    virtual void clear() = 0;

protected:
    ~IAcousticEvents() = default;
};

} // namespace morvellattice
