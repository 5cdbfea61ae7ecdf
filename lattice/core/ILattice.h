#pragma once
// Read interface of the lattice for plot items, exports and the kernel. The
// slot order (62 operations, the deleting destructor among them) is a
// contract with the other deliverables, which call by slot: do not reorder
// or insert. Slots are numbered from 0 with the destructor as one slot (48);
// it takes two vtable entries, so slot n > 48 is vtable entry n + 1.
// tests/core/ILatticeSlotsTest.cpp pins every slot.
//
// Node and spring indices are positions in nodeArray() and the spring list.
// Lengths are m, or ft with fieldUnits. An index at or beyond the count
// raises std::out_of_range; a null entry gives null.

#include "geometry/Hexahedron.h"

#include "gorsk/Vector.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <vector>

class SymTensor;

namespace morvellattice {

class Lattice;
class ISpring;
class INode;
class IGlobal;
class Clust;
class AETensionEvent;
class AESlipJoint;
class ModelData;
class NodeArray;
class SpringList;
class Spring;
class SpringBucket;
class JointProp;
class JointSet;
class JointSetStat;
class JointSetDFN;
class JointSetDXF;
class JointSetFracman;
class JointSetRect;
class Distribution;
struct JointFracture;
struct JointCandidate;

class ILattice {
public:
    virtual const Lattice* lattice() const = 0;
    virtual bool isSubLattice() const = 0;
    virtual const ISpring* spring(int64_t i) const = 0;
    virtual int64_t springCount() const = 0;
    virtual int32_t brokenSpringCount() const = 0;
    virtual const std::vector<Clust*>& clusters() const = 0;
    virtual int64_t nodeCount() const = 0;
    virtual DVect3 nodePosition(int64_t i, bool fieldUnits) const = 0;
    // Both nodes inside a perforation cluster (state bit 37).
    virtual bool bothInCluster(int64_t i, int64_t j) const = 0;
    // One node inside (bit 37) and the other on the boundary (bit 38).
    virtual bool crossesClusterBoundary(int64_t i, int64_t j) const = 0;
    virtual bool bothOnClusterBoundary(int64_t i, int64_t j) const = 0;
    virtual const INode* node(int64_t i) const = 0;
    virtual int32_t tensionEventCount() const = 0;
    virtual int32_t slipEventCount() const = 0;
    virtual const AETensionEvent* tensionEvent(const int& i) const = 0;
    virtual const AESlipJoint* slipEvent(const int& i) const = 0;
    // Local value of the spring (1/m) from the displacement gradients fitted
    // around the nodes within radius R (m) of its midpoint M
    // (cycle/LatticeLocalSpringTensor.cpp): per node N with at least four
    // springs of the neighbourhood, J the least-squares gradient over the
    // springs' other ends, S = sum (x_a - x_b) d^T and
    // sigma = sum (u_a - u_b).d / 2 over its springs (d their stored
    // directions), e = (N - M) / |N - M| and v = e^T S J; then
    // l += (t1.v, w.v) / R and m += sigma (t1.e, w.e) / R in the frame n
    // (along the spring), t1, w = t1 x n; the value is |l - m| / R.
    // The neighbourhood (springs with midpoints within R of M, filed under
    // their ends within R of M) is built on the first call that finds one
    // and kept on the spring, whatever R later calls give; a node whose fit
    // is singular, or which lies at M, adds nothing. 0 when gate <= 0 or
    // R <= 0 and without neighbourhood. Exception for a spring that is not a
    // lattice spring or ends outside the node list.
    virtual double localSpringTensor(const double& gate, const ISpring* spring, const double& radius) const = 0;
    // Resolution x the mean size factor of the end nodes (m); the
    // sub-lattice resolution for a sub-lattice spring.
    virtual double springRadius(const ISpring* spring) const = 0;
    // pi r^2 x the spring's fluid value of kind 3.
    virtual double springArea(const ISpring* spring) const = 0;
    // springArea x the spring's fluid value of kind 6.
    virtual double springAreaValue(const ISpring* spring) const = 0;
    // The spring's fluid value of kind 7: 1 with a fluid element, else 0.
    virtual double springFluidFlag(const ISpring* spring) const = 0;
    // Adds the spring's force-times-branch stress (six components, may be
    // null) and its volume share (may be null).
    virtual bool accumulateSpringStress(const ISpring* spring, int endSelection, double* tensorSums, double* volumeSum,
                                        bool normalOnly) const = 0;
    // Stores the platen velocity (the z component of velocity), creating
    // the calibration record when missing, and applies it to the platen
    // nodes along the calibration direction: constant for a pulse period T
    // of 0, else v (1 - cos(2 pi t / T)) / 2 up to T and 0 after T, at the
    // model time t. A direction code other than 0..2 moves no node. The
    // model may be null only while there are no platen nodes.
    virtual void applyCalibrationVelocity(const IGlobal* model, const DVect3& velocity) = 0;
    virtual const double& nodeMaterialMass(int32_t node) const = 0;      // kg
    virtual const double& nodeMaterialStiffness(int32_t node) const = 0; // N/m
    virtual bool hasActiveFluidJoint(const ISpring* spring) const = 0;
    virtual void removeCore(bool openHole, bool tunnels) = 0;
    virtual void removeCoreFromBoreholes(ModelData* model) = 0;
    // Casing and cement materials on the liner zones of every cased segment;
    // the counters are only raised (lattice/mechanics/InstallLiner.cpp).
    virtual void installLiner(const QString& casingMaterial, const QString& cementMaterial, int& segments,
                              int& innerSprings, int& interfaces, bool resetCasingTemperature,
                              bool resetCementTemperature, double casingTemperature, double cementTemperature) = 0;
    // Diversion balls over the clusters, most producing first: by the
    // inside joints' flow in the regular regime, by cluster volume in the
    // simplified one (ClusterPlugging::plugByInjectionRate,
    // plugByIncrementalVolume; lattice/mechanics/ApplyPluggingBalls.cpp).
    // lines is emptied, then gets the regime's title and the error or the
    // cluster report; the regime's result. removeDiversionBalls unplugs the
    // clusters' pipes and zeroes every plugged count, appending the report,
    // or "Failed to plug clusters" (false) without fluid network.
    virtual bool applyPluggingBalls(int balls, QStringList& lines) = 0;
    virtual bool combineMicroseismicEvents(QStringList& messages, int magnitudeWindow) = 0;
    virtual bool removeDiversionBalls(QStringList& lines) = 0;
    // Spreads a fines volume (m3) over the clusters that are not fully
    // plugged and lets the fluid network plug joints with it
    // (lattice/mechanics/ApplyProppantFines.cpp); text reports it in the
    // units of the lattice's description. False with "Fluid mode not
    // initialized." without fluid network.
    virtual bool applyProppantFines(double volume, QString& text) = 0;
    // Every jointed spring (ghosts too) takes back its joint's cohesion and
    // tensile strength and its initial gap and aperture, and is no longer
    // slipped; its fluid element opens to max(initial aperture, 1e-6 m),
    // 1e-4 m at least with an injection rate, holding pi L^2 a f (L its
    // average pipe length, f the model's fluid-volume factor). An
    // impermeable joint is impermeable again and leaves the cluster's path.
    // Returns the number of jointed springs; the argument is not read
    // (lattice/mechanics/LatticeReinstallJointStrength.cpp).
    virtual uint32_t reinstallJointStrength(int unused) = 0;
    // Proppant in the fluid elements of the springs chosen by joint label
    // ("All" or one joint label): a volume fraction, or a mass per fracture
    // area (kg/m2) turned into one by each element's aperture; and a new
    // aperture (m) for the open elements of jointed springs
    // (lattice/mechanics/ApplyProppant*.cpp, SetFluidNodeAperture.cpp).
    virtual bool applyProppantConcentration(bool allSprings, const QString& jointLabels, double volumeFraction,
                                            QString& text) = 0;
    virtual bool applyProppantAreaConcentration(bool allSprings, const QString& jointLabels, double concentration,
                                                bool clusterSpringsOnly, QString& text) = 0;
    virtual bool setFluidNodeAperture(bool unused, const QString& jointLabels, double aperture, QString& text) = 0;
    // 1 on a new lattice; grows by one with every reported change.
    virtual const int32_t& changeCounter() const = 0;
    virtual void incrementChangeCounter() = 0;
    // Pore-pressure drops from the model's depletion domains, or from the
    // zones of a pore-pressure file (pressure in Pa per zone, in file
    // order; the translation in m), with a report text
    // (lattice/mechanics/ApplyDepletion*.cpp).
    virtual QString applyDepletion() = 0;
    virtual QString applyDepletionFile(double initialPressure, const QVector<QPair<Hexahedron, double>>& zones, int nx,
                                       int ny, int nz, double dx, double dy, double dz, const DCube& gridExtent,
                                       const DCube& filterExtent, double x0, double y0, double z0,
                                       const DVect3& translation, bool uniformGrid) = 0;
    // Leak-off reference pressure := the fluid element's pressure on every
    // jointed spring without SKIP_MECH that has one
    // (lattice/mechanics/LatticeInitializeReferencePressure.cpp).
    virtual void initializeReferencePressure() = 0;
    // Mean joint stress (Pa) over the springs whose midpoints lie within
    // radius (m) of the spring's midpoint and that carry a joint of the same
    // name and id (the spring itself included): the normal and shear parts
    // of their forces against the joint normal, divided by the sum of
    // pi (r / 2)^2 x the joint's area factor. Zeros for a spring without
    // joint, without spring cells or without positive area
    // (lattice/mechanics/LatticeJointStressNear.cpp).
    virtual void jointStressNear(const ISpring* spring, double radius, double& normalStress, DVect3& shearStress) = 0;
    // Fracture area of the spring (m2): pi (D / 2)^2 x the joint's area
    // factor for a jointed spring, a quarter of pi (D / 2)^2 for a broken
    // one, else 0; D as in springRadius.
    virtual double springStimulatedArea(const ISpring* spring) const = 0;
    // The zones of the description's block model give the springs around
    // them their lithology (end nodes outside seams) and their stresses
    // (xx, yy, zz, then xy, yz, xz); the report, also in resultText, counts
    // the zone records, the springs mapped, the zones outside the model box
    // with the springs that found no zone, and the springs inside seams. A
    // lithology no material carries is reported and nothing changes
    // (lattice/mechanics/LatticeImportTarqaBlockModel.cpp).
    virtual QString importTarqaBlockModel(QString& resultText, bool globalCoordinates) = 0;
    // Springs whose fluid element has no neighbour drop it and are intact
    // again (lattice/mechanics/LatticeHealMicrocracks.cpp).
    virtual void healMicrocracks() = 0;
    // Table entry j ("Loose" or a temperature) sets the mode of segment j of
    // every borehole; then the wall springs (an end with state bit 24) near
    // each segment are held at its temperature (degrees C; F in field
    // units) or released. The model-ready flag is clear meanwhile. Exception
    // for an entry that is neither, before anything changes
    // (lattice/mechanics/SegmentTemperatures.cpp).
    virtual void setSegmentTemperatures(ModelData* model, const QStringList& segmentTemperatures) = 0;
    virtual double matrixTimeStep() const = 0;
    virtual ~ILattice();
    virtual const uint64_t& nodeStateWord(int64_t i) const = 0;
    virtual const NodeArray& nodeArray() const = 0;
    virtual NodeArray& nodeArray() = 0;

    // ---- Joint sets (generation/LatticeJointSets.cpp, LatticeJoints.cpp,
    // LatticeFacetJoints.cpp) ----
    // Springs come as the lattice's spring list (springVector) or, for the
    // sub-lattice, as a plain list (springVector null). Positions are m in
    // the model frame; set values are in the model's units and converted
    // here. Progress goes to the lattice's output on MPI rank 0 only.

    // One statistical set: "number" parallel joints along the mean normal
    // (or its single joints instead), each a disk or rectangle joint.
    // InterruptException "Cancel by user" when the run is cancelled.
    virtual void applyStatisticalJointSet(SpringList* springVector, const std::vector<Spring*>* springList,
                                          NodeArray& nodes, std::vector<JointCandidate>& candidates,
                                          const JointSetStat& set, int32_t totalJoints, int32_t jointNumber,
                                          std::vector<JointSetStat>& generatedJoints, const int32_t& jointIdSource) = 0;
    // Facet sets: one joint per triangle (DFN, DXF) or per fracture polygon
    // (FracMan, rectangular).
    virtual void applyTriangleJointSet(SpringBucket& cells, NodeArray& nodes, const JointSetDFN& set,
                                       int32_t totalJoints, int32_t setNumber, bool progress, bool noSpringVector) = 0;
    virtual void applyDxfJointSet(SpringBucket& cells, NodeArray& nodes, const JointSetDXF& set, int32_t totalJoints,
                                  int32_t setNumber, bool progress, bool noSpringVector) = 0;
    virtual void applyFracmanJointSet(SpringBucket& cells, NodeArray& nodes, const JointSetFracman& set,
                                      int32_t totalJoints, int32_t setNumber, bool progress, bool noSpringVector) = 0;
    virtual void applyRectangularJointSet(SpringBucket& cells, NodeArray& nodes, const JointSetRect& set,
                                          int32_t totalJoints, int32_t setNumber, bool progress,
                                          bool noSpringVector) = 0;
    // Whether a point (m) may carry a joint of the set by its seam list.
    virtual bool passesSeamFilter(const DVect3& point, const JointSet& set) const = 0;
    // One disk joint (an infinite plane for a mean radius of 0), repeated
    // at random centres of its plane until areaRatio of the crossing
    // springs is cut (at most 500 disks). dip, dipDirection in degrees.
    virtual void applyDiskJoint(SpringList* springVector, const std::vector<Spring*>* springList, NodeArray& nodes,
                                std::vector<JointCandidate>& candidates, const DVect3& centre, const DVect3& normal,
                                const Distribution& radius, double areaRatio, JointProp* joint,
                                std::vector<JointSetStat>& generatedJoints, const JointSetStat& set, double dip,
                                double dipDirection) = 0;
    // One rectangular joint of length x width (m) centred on centre.
    virtual void applyRectangleJoint(SpringList* springVector, const std::vector<Spring*>* springList, NodeArray& nodes,
                                     const DVect3& centre, const DVect3& normal, double length, double width,
                                     JointProp* joint, std::vector<JointSetStat>& generatedJoints,
                                     const JointSetStat& set, double dip, double dipDirection) = 0;
    // Cuts the springs of the triangle's cells that cross it (e1 = v2 - v1,
    // e2 = v3 - v1) and sets the joint's stiffness scale.
    virtual void applyFacetJoint(SpringBucket& cells, NodeArray& nodes, const DVect3& v1, const DVect3& v2,
                                 const DVect3& v3, const DVect3& e1, const DVect3& e2, JointProp* joint,
                                 double aperture, double normalStiffness, double shearStiffness, bool impermeable,
                                 bool excludeFromSubLattice, bool noSpringVector) = 0;
    // One fracture polygon: relevance to the model box, a fan of triangles
    // about its third corner, one joint per triangle.
    virtual void applyFractureJoint(SpringBucket& cells, NodeArray& nodes, const JointFracture& fracture,
                                    const JointSet& set, const QString& name, int32_t jointId, int32_t jointNumber,
                                    int32_t fractureNumber, bool noSpringVector) = 0;
};

} // namespace morvellattice
