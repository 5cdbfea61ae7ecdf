#pragma once
// The set-up passes of the model build after the joints: the seams' node
// marks and stresses, the in-situ stress of the springs, the spring models
// (variability factors, flat joints, seam spring models, open-cluster
// springs), the intact counts and loose-node removal, and the fluid storage
// stiffness of joint and fluid-joint springs. Owned by the lattice; every
// call is handed the lattice it sets up, or the records of it that it
// reads or writes (springs, nodes, wells, the description), and the model
// it belongs to (a pointer may be null: the operation then refuses with an
// Exception).
// Holds no state between calls. The sub-lattice build applies the seams
// through the lattice's seamPasses() view.
//
// Node::connectionCount_ counts the springs that hold a node intact
// (Lattice::countsAsIntact); an operation that takes a spring out lowers
// its end nodes' counts by one only when it counted before the change
// (atomic decrements).

#include "core/ILatticeParts.h"
#include "core/SpringList.h"

#include "gorsk/Vector.h"

#include <cstdint>
#include <vector>

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class Global;
class Lattice;
class ModelData;
class NodeArray;
class NodeBucket;
class Seam;
class SeamDXF;
class Spring;
class SpringML;
class ZoneSB;

class SetupPasses final : public ISeamPasses {
public:
    // ---- Seams (assembly/LatticePartSlots.cpp) ----
    // Lattice::applySeams: puts model's seams (in list order, index =
    // position) into lattice: marks the seam's nodes (state bit 29, bit 25
    // with "carter leakoff active", the seam's material, regionNumber_ =
    // seam index, the seam's lowest node elevation lowered to the node's z)
    // and, when the seam's stress is active and the model is not in
    // calibration mode, gives its springs the seam stress about the seam
    // centre (applySeamStress with springVector / springList). A later seam
    // wins on a node both cover. Box: the model box (m). zone: the
    // sub-lattice zone being built when its DXF seams take the main
    // lattice's marks, else null. Exception "Unknown seam property name" for
    // a marking seam whose material is not in the model's material table,
    // raised before any of its nodes is marked (earlier seams stay); without
    // a model or model description.
    void applySeams(Lattice& lattice, const Global* model, SpringList* springVector,
                    const std::vector<Spring*>* springList, NodeArray& nodes, double xMin, double xMax, double yMin,
                    double yMax, double zMin, double zMax, ZoneSB* zone) const override;
    // Lattice::applySeamShape: by seam type: 0 plane, 1 closed volume, 2
    // nothing, 3 DXF (with a zone: its nodes copy the nearest main-lattice
    // node's number and material, ZoneSB::copyFromMainLattice, and the
    // centre is the zone's centre). centre: the seam's origin (m, model
    // frame) unless the kind replaces it. The lattice gives the description
    // and, through its model, the index of the seam's material
    // (Lattice::materialIndex), which the kinds below mark the nodes with.
    void applySeamShape(Lattice& lattice, const Global* model, Seam& seam, int32_t seamIndex, DVect3& centre,
                        NodeArray& nodes, const DCube& box, ZoneSB* zone) const;
    // Lattice::applyPlaneSeam: nodes with |(origin - x) . n| < thickness / 2,
    // n the plane normal of the dip and dip direction (minus the model
    // rotation in global coordinates). centre: the box centre of the marked
    // nodes, 0 for none.
    void applyPlaneSeam(const ModelData& description, int32_t material, Seam& seam, int32_t seamIndex, DVect3& centre,
                        NodeArray& nodes) const;
    // Lattice::applyVolumeSeam: nodes inside the seam's exclusion region
    // (Exclude::createFromSeam); none when it gives no region. centre as for
    // the plane.
    void applyVolumeSeam(const ModelData& description, int32_t material, Seam& seam, int32_t seamIndex, DVect3& centre,
                         NodeArray& nodes) const;
    // Lattice::applyDxfSeam: own nodes inside the closed surface (m; field
    // units x 0.3048; global coordinates moved and turned into the model
    // frame), every node when the surface's box holds the model box, none
    // when the boxes do not meet. Threaded. centre = 0. Exception without
    // a model.
    void applyDxfSeam(const ModelData& description, const Global* model, int32_t material, SeamDXF& seam,
                      int32_t seamIndex, DVect3& centre, NodeArray& nodes, const DCube& box) const;

    // ---- In-situ stress (InSituStress.cpp) ----
    // Lattice::assignInSituStresses: gives every spring its initial force
    // from the model's in-situ stress (modelStressTensors, InSituStress.h),
    // zero stress in calibration mode: Spring::applyInitialStress over
    // springVector, or in order over springList when springVector is null
    // (nothing when both are null). Over springVector the forces are set on
    // the worker pool and the nodes' counts added in spring order: the
    // serial result at any thread count. Exception for an end index outside
    // nodes.
    void assignInSituStresses(const Global& model, const ModelData& description, SpringList* springVector,
                              const std::vector<Spring*>* springList, NodeArray& nodes, bool calibration) const;
    // Lattice::applySeamStress: the seam's own stress (description units,
    // converted once here by seamStressTensors with the units of
    // description, the lattice's) on the springs that touch seam seamIndex
    // (Spring::applyRegionInitialStress), elevations measured from
    // seamCentre (m, model frame). Nothing in calibration mode. Exception
    // without a model or model description, or for an end index outside
    // nodes.
    void applySeamStress(const ModelData* description, const Global* model, SpringList* springVector,
                         const std::vector<Spring*>* springList, NodeArray& nodes, const DVect3& sigma1,
                         const DVect3& sigma2, const DVect3& sigma3, const DVect3& seamCentre, int32_t seamIndex,
                         const DVect3& gradients) const;

    // ---- Spring-model set-up (SpringSetup.cpp) ----
    // Lattice::setupSpringModels: model initialisation, after the joint
    // sets: a threaded pass that, for every spring neither skipped nor
    // inactive and without an end in a removed core (bit 31; CORE_EDGE
    // springs are kept), sets lowConnectivityFlag() when the spring is not a
    // sub-lattice spring and an end outside the core has connectionCount_ <=
    // 2, and draws the missing variability factors
    // (SpringVariability::drawFactors); then setupFlatJoints and the
    // clusters' collectOpenClusterSprings (fluid/PerforationClusters.h).
    // Results do not depend on the thread count.
    void setupSpringModels(Lattice& lattice, const Global& model, const ModelData& description) const;
    // Lattice::finishSpringSetup: attachSpringModels over the lattice's
    // springs and nodes with its description.
    void finishSpringSetup(Lattice& lattice) const;
    // Lattice::setupFlatJoints: threaded pass: every spring without
    // JointProp whose two ends both use the flat-joint model gets a new
    // FlatJoint. An end uses it when it is in the main rock or a resolution
    // region and "flat joint model active" is set (model contact count and
    // radius multiplier, main rock friction angle), or in a seam whose
    // spring model is "Flat Joint Model" (the seam's count, multiplier and
    // material). Disk radius 0.5 (m1 + m2) x 0.5 (s1 + s2) x resolution, W =
    // max(W1, W2) elements at angles 2 pi k / W in the plane normal to d =
    // unit(p1 - p2), friction coefficient tan(mean flat-joint friction
    // angle). The in-plane axis is drawn from the spring's own stream
    // (SpringVariability), so the result does not depend on the threads.
    // Exception for a seam index outside the seam list or a material name
    // missing from the material table.
    // Over springs, whose ends are in nodes.
    void setupFlatJoints(SpringList& springs, const NodeArray& nodes, const Global& model,
                         const ModelData& description) const;
    // Lattice::attachSpringModels: threaded pass over springs without
    // JointProp and FlatJoint whose ends lie in the same seam: the spring
    // takes the loaded spring model the seam names (SpringModelLookup) with
    // a new state block; a model of another name releases its block first.
    // Sub-lattice springs and names no model is loaded under get none; an
    // empty name changes nothing. Over springs, whose ends are in nodes;
    // Exception without a description.
    void attachSpringModels(SpringList& springs, const NodeArray& nodes, const ModelData* description) const;

    // ---- Intact counts and loose nodes (LooseNodes.cpp) ----
    // Lattice::removeLooseNodes: updateIntactCounts; then, with deleteLoose
    // and a non-zero loose-node criterion of model, deleteLooseNodes until a
    // pass deletes nothing, five passes at most; then the node cell space is
    // refilled (rebuildNodeCells) and the spring cell space cleared and
    // filled again with margin resolution x springSearchFactor; a zone grid
    // already built is built again when a node was deleted. Exception
    // without a model or node cell space; InterruptException "Cancel by
    // user" (from a pass or the spring cell fill).
    void removeLooseNodes(Lattice& lattice, Global* model, bool deleteLoose) const;
    // Lattice::updateIntactCounts: adds 1 to both end counts of every own
    // spring that counts as intact (atomic adds). Counts are not reset
    // first. Exception for an end index outside the node array, before any
    // count changes.
    // Over the lattice's springs and nodes; progress to output (may be null).
    void updateIntactCounts(SpringList& springs, NodeArray& nodes, morvel::IKernelOutput* output) const;
    // Lattice::deleteLooseNodes: one pass: deletes every node whose count is
    // below model's loose-node criterion, with every spring that touches
    // one; the survivors keep their order and the springs' end indices
    // follow the renumbering. A destroyed spring that counts as intact
    // lowers the count of its surviving end, so the next pass sees true
    // counts. A deleted spring's fluid joint and that joint's pipes go with
    // it, and every reference to them is dropped as in an excavation
    // (ElementRemoval.h); the kept springs forget their neighbourhoods; node
    // histories follow the renumbering (one of a deleted node is unbound).
    // True when a node was deleted. Everything is decided before anything
    // changes: a cancel (InterruptException "Cancel by user", polled every
    // 10000 nodes and springs) or a bad end index (Exception) leaves the
    // lattice as it was.
    bool deleteLooseNodes(Lattice& lattice, Global* model) const;
    // Lattice::rebuildNodeCells: empties the node cells and enters every
    // node by index and position. Exception without a node cell space or for
    // more nodes than 32-bit cell indices hold.
    void rebuildNodeCells(const NodeArray& nodes, NodeBucket* cells) const;

    // ---- Fluid storage stiffness (BulkModulus.cpp) ----
    // Lattice::resetBulkModulus: every spring with a joint or a fluid joint
    // gets the bulk modulus (setHydraulicStart, Pa/m) that its fluid joint
    // stores against:
    //   K = s (k1 + k2) (B / 2) / (d^2 s^2 c) + kn_joint
    // s the mean end size factor, k the end materials' unit normal
    // stiffnesses (N/m), B the stiffness multiplier, d the resolution (m), c
    // the joint's stiffness scale when positive (else 1), kn_joint the
    // spring's joint normal stiffness (Pa/m). Other springs keep theirs.
    // Progress "Bulk Modulus Reset". Exception for a non-positive resolution
    // or size factor, a bad end index or a material without lattice record.
    void resetBulkModulus(Lattice& lattice, const Global& model) const;
    // Lattice::bulkFactor: the first term of that bulk modulus for spring (c
    // = 1, no joint stiffness): the storage stiffness of a crack's fluid
    // joint. Exception as resetBulkModulus.
    double bulkFactor(const Lattice& lattice, const Global& model, const SpringML& spring,
                      double stiffnessScale = 1.0) const;
};

} // namespace morvellattice
