#pragma once
// Joint sets cut into the springs. Owned by the lattice, which forwards its
// ILattice joint slots of the same names here; every call is handed what
// it reads and writes of the lattice whose springs it cuts (its model and
// model description, its joint-property list, output and run control:
// JointCuttingTarget, core/ILatticeParts.h). Holds no state between calls:
// the joints are the springs' and the lattice's.
//
// Springs come as the lattice's spring list (springVector) or, for the
// sub-lattice, as a plain list (springVector null). Positions are m in the
// model frame; set values are in the model's units, read in SI through
// model/ModelInSI.h (no pass reads the unit flag).
// Progress goes to the lattice's output on MPI rank 0 only. A pass calls
// the other passes through the lattice's slots. All run on the calling
// thread.

#include "core/ILatticeParts.h"
#include "gorsk/Vector.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace morvellattice {

class Distribution;
class JointProp;
class JointSet;
class JointSetDFN;
class JointSetDXF;
class JointSetFracman;
class JointSetRect;
class JointSetStat;
class ModelData;
class NodeArray;
class Spring;
class SpringBucket;
class SpringList;
struct JointCandidate;
struct JointFracture;

class JointCutting final : public IJointCutting {
public:
    // Lattice::applyJointSets: every joint set of the model description
    // (springList: the sub-lattice's, used when springVector is null):
    // statistical, DFN, FracMan, rectangular and DXF sets in list order,
    // with progress "Adding joints sets..." and "Processing joint set %1
    // ..." on MPI rank 0 for the lattice. With springVector the generated
    // single joints then replace the model's statistical sets (even when
    // none was generated). Finally, for a model with CAD data, every spring
    // whose midpoint lies inside the closed surface of an "Exclude Joint"
    // layer loses its joint link (its other joint values stay); a layer
    // without faces is skipped. Nothing at all happens without joint sets.
    // Exceptions of the set passes ("Cancel by user", a sub-lattice
    // mismatch) pass through.
    void applyJointSets(const JointCuttingTarget& target, SpringList* springVector,
                        const std::vector<Spring*>* springList, SpringBucket& cells, NodeArray& nodes) const;

    // Lattice::createJointProp: the joint property record of one joint:
    // normal, friction and strengths (Pa) as given; jointNumber (the set's
    // position), jointId (the joint's 1-based number in its set, "fracture
    // number"), jointIndex (its identity in the set, the "JID") and name as
    // given; the set's stiffnesses; tan of its dilation angle; aperture_ =
    // its zero-dilation slip (set in SI: ModelInSI::jointSetInSI). A new record has area factor 1.0
    // and is appended to the lattice's joint-property list (listIndex_ =
    // its position). When the lattice's model has an active sub-lattice,
    // the sub-lattice's record of (jointNumber, jointIndex) is filled and
    // returned instead (listIndex_ = its place in the sub-lattice's list;
    // created there when missing), appending nothing to the lattice: one
    // record serves both lattices.
    // Never null.
    JointProp* createJointProp(const JointCuttingTarget& target, const DVect3& normal, double friction,
                               double tensileStrength, double cohesion, int32_t jointNumber, int32_t jointId,
                               const JointSet& set, const std::string& name, int32_t jointIndex) const;

    // Lattice::applyStatisticalJointSet (ILattice slot 52): "number"
    // parallel joints along the mean normal (or its single joints instead),
    // each a disk or rectangle joint. InterruptException "Cancel by user"
    // when the run is cancelled.
    void applyStatisticalJointSet(const JointCuttingTarget& target, SpringList* springVector,
                                  const std::vector<Spring*>* springList, NodeArray& nodes,
                                  std::vector<JointCandidate>& candidates, const JointSetStat& set, int32_t totalJoints,
                                  int32_t jointNumber, std::vector<JointSetStat>& generatedJoints,
                                  const int32_t& jointIdSource) const override;
    // Lattice::applyTriangleJointSet (slot 53), applyDxfJointSet (54),
    // applyFracmanJointSet (55), applyRectangularJointSet (56): one joint
    // per triangle (DFN, DXF) or per fracture polygon (FracMan,
    // rectangular).
    void applyTriangleJointSet(const JointCuttingTarget& target, SpringBucket& cells, NodeArray& nodes,
                               const JointSetDFN& set, int32_t totalJoints, int32_t setNumber, bool progress,
                               bool noSpringVector) const override;
    void applyDxfJointSet(const JointCuttingTarget& target, SpringBucket& cells, NodeArray& nodes,
                          const JointSetDXF& set, int32_t totalJoints, int32_t setNumber, bool progress,
                          bool noSpringVector) const override;
    void applyFracmanJointSet(const JointCuttingTarget& target, SpringBucket& cells, NodeArray& nodes,
                              const JointSetFracman& set, int32_t totalJoints, int32_t setNumber, bool progress,
                              bool noSpringVector) const override;
    void applyRectangularJointSet(const JointCuttingTarget& target, SpringBucket& cells, NodeArray& nodes,
                                  const JointSetRect& set, int32_t totalJoints, int32_t setNumber, bool progress,
                                  bool noSpringVector) const override;
    // Lattice::passesSeamFilter (slot 57): whether a point (m) may carry a
    // joint of the set by its seam list.
    bool passesSeamFilter(const ModelData* description, const DVect3& point, const JointSet& set) const override;
    // Lattice::applyDiskJoint (slot 58): one disk joint (an infinite plane
    // for a mean radius of 0), repeated at random centres of its plane
    // until areaRatio of the crossing springs is cut (at most 500 disks).
    // dip, dipDirection in degrees.
    void applyDiskJoint(const JointCuttingTarget& target, SpringList* springVector,
                        const std::vector<Spring*>* springList, NodeArray& nodes,
                        std::vector<JointCandidate>& candidates, const DVect3& centre, const DVect3& normal,
                        const Distribution& radius, double areaRatio, JointProp* joint,
                        std::vector<JointSetStat>& generatedJoints, const JointSetStat& set, double dip,
                        double dipDirection) const override;
    // Lattice::applyRectangleJoint (slot 59): one rectangular joint of
    // length x width (m) centred on centre.
    void applyRectangleJoint(const JointCuttingTarget& target, SpringList* springVector,
                             const std::vector<Spring*>* springList, NodeArray& nodes, const DVect3& centre,
                             const DVect3& normal, double length, double width, JointProp* joint,
                             std::vector<JointSetStat>& generatedJoints, const JointSetStat& set, double dip,
                             double dipDirection) const override;
    // Lattice::applyFacetJoint (slot 60): cuts the springs of the
    // triangle's cells that cross it (e1 = v2 - v1, e2 = v3 - v1) and sets
    // the joint's stiffness scale.
    void applyFacetJoint(const JointCuttingTarget& target, SpringBucket& cells, NodeArray& nodes, const DVect3& v1,
                         const DVect3& v2, const DVect3& v3, const DVect3& e1, const DVect3& e2, JointProp* joint,
                         double aperture, double normalStiffness, double shearStiffness, bool impermeable,
                         bool excludeFromSubLattice, bool noSpringVector) const override;
    // Lattice::applyFractureJoint (slot 61): one fracture polygon:
    // relevance to the model box, a fan of triangles about its third
    // corner, one joint per triangle.
    void applyFractureJoint(const JointCuttingTarget& target, SpringBucket& cells, NodeArray& nodes,
                            const JointFracture& fracture, const JointSet& set, const QString& name, int32_t jointId,
                            int32_t jointNumber, int32_t fractureNumber, bool noSpringVector) const override;
};

} // namespace morvellattice
