// The lattice's ILattice slots that its parts carry out, each reached
// through the part's view (core/ILatticeParts.h) and handed the lattice and
// the model it belongs to; and the lookup of a material by name.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/MaterialRecord.h"

#include "gorsk/Exception.h"

namespace morvellattice {

// Apart from the name lookup here, these methods do no work on the springs themselves: they pick
// what a part needs out of the lattice's state (spring and node stores, joint properties, run
// data, output) and pass it on with the caller's arguments. Results come back as the part's return
// value or through the caller's non-const references, which are forwarded untouched. The pointer
// to the model is handed over unchecked, so a part has to cope with a lattice that no model has
// adopted. Joint cutting bundles its shared context in one target object, built afresh for each
// call.
int32_t Lattice::materialIndex(const std::string& name) const {
    // The loop below dereferences the model, which is null until one has adopted the lattice.
    if (!model_) throw Exception("Lattice::materialIndex needs a current model");
    // The scan runs in index order and stops at the first match, so with the names "a", null, "b",
    // "b" a lookup of "b" gives 2 and the later duplicate is never reached.
    for (int32_t i = 0; i < model_->materialCount(); ++i) {
        const char* n = model_->material(i).name();
        // A material may have no name. The null test must come first, because comparing a
        // std::string with a null pointer is undefined. The match is exact, including case.
        if (n && name == n) return i;
    }
    // An unknown name ends in an exception, not in -1, so callers can use the returned index
    // without testing it.
    throw Exception("Unknown seam property name");
}

// ---- Excavation ----

void Lattice::removeCore(bool openHole, bool tunnels) {
    excavation_.view()->removeCore(*this, model_, openHole, tunnels);
}

// Two models travel side by side here: the lattice's own and the ModelData given by the caller,
// which is used instead of the one held in the run settings.
void Lattice::removeCoreFromBoreholes(ModelData* model) {
    excavation_.view()->removeCoreFromBoreholes(*this, model_, model);
}

// The three counts are references passed straight through, so whatever the view writes lands in
// the caller's variables. The two flags and the two temperatures both run casing first, then
// cement; a swapped pair would still compile.
void Lattice::installLiner(const QString& casingMaterial, const QString& cementMaterial, int& segments,
                           int& innerSprings, int& interfaces, bool resetCasingTemperature, bool resetCementTemperature,
                           double casingTemperature, double cementTemperature) {
    excavation_.view()->installLiner(*this, model_, casingMaterial, cementMaterial, segments, innerSprings, interfaces,
                                     resetCasingTemperature, resetCementTemperature, casingTemperature,
                                     cementTemperature);
}

// ---- Fluid-node loads ----

QString Lattice::applyDepletion() {
    // The cell grid goes over as a raw pointer that is null when the lattice has no spring cells;
    // ownership stays with the store.
    return fluidNodeLoads_.view()->applyDepletion(stores_.springCells.get(), stores_.nodes, run_.modelData, model_);
}

QString Lattice::applyDepletionFile(double initialPressure, const QVector<QPair<Hexahedron, double>>& zones, int nx,
                                    int ny, int nz, double dx, double dy, double dz, const DCube& gridExtent,
                                    const DCube& filterExtent, double x0, double y0, double z0,
                                    const DVect3& translation, bool uniformGrid) {
    // Unlike the depletion without a file, this one gets the whole lattice. The long runs of int
    // and double arguments are matched by position alone, so keep both lists in the same order
    // when changing either.
    return fluidNodeLoads_.view()->applyDepletionFile(*this, model_, initialPressure, zones, nx, ny, nz, dx, dy, dz,
                                                      gridExtent, filterExtent, x0, y0, z0, translation, uniformGrid);
}

bool Lattice::applyProppantConcentration(bool allSprings, const QString& jointLabels, double volumeFraction,
                                         QString& text) {
    return fluidNodeLoads_.view()->applyProppantConcentration(stores_.springs, stores_.jointProps, model_, allSprings,
                                                              jointLabels, volumeFraction, text);
}

bool Lattice::applyProppantAreaConcentration(bool allSprings, const QString& jointLabels, double concentration,
                                             bool clusterSpringsOnly, QString& text) {
    return fluidNodeLoads_.view()->applyProppantAreaConcentration(
        stores_.springs, stores_.jointProps, model_, allSprings, jointLabels, concentration, clusterSpringsOnly, text);
}

bool Lattice::setFluidNodeAperture(bool unused, const QString& jointLabels, double aperture, QString& text) {
    // The flag is still forwarded despite its name, so dropping it means changing the view's
    // signature too. No model is passed.
    return fluidNodeLoads_.view()->setFluidNodeAperture(stores_.springs, stores_.jointProps, unused, jointLabels,
                                                        aperture, text);
}

bool Lattice::applyProppantFines(double volume, QString& text) {
    // This load is handed the well clusters, not the springs and joint properties that the other
    // proppant loads receive.
    return fluidNodeLoads_.view()->applyProppantFines(wells().clusters, model_, runSettings().modelData, volume, text);
}

// ---- Reset services ----

void Lattice::setSegmentTemperatures(ModelData* model, const QStringList& segmentTemperatures) {
    // The run control goes along with the cells and nodes, so the view has the means to keep
    // events served during the work.
    resetServices_.view()->setSegmentTemperatures(stores_.springCells.get(), stores_.nodes, runControl(), run_.output,
                                                  model_, model, segmentTemperatures);
}

// Only the springs and nodes are passed, so this reset does not depend on a model having been
// adopted.
void Lattice::healMicrocracks() { resetServices_.view()->healMicrocracks(stores_.springs, stores_.nodes); }

uint32_t Lattice::reinstallJointStrength(int unused) {
    return resetServices_.view()->reinstallJointStrength(stores_.springs, stores_.nodes, model_, unused);
}

void Lattice::initializeReferencePressure() { resetServices_.view()->initializeReferencePressure(stores_.springs); }

void Lattice::jointStressNear(const ISpring* spring, double radius, double& normalStress, DVect3& shearStress) {
    resetServices_.view()->jointStressNear(*this, spring, radius, normalStress, shearStress);
}

QString Lattice::importTarqaBlockModel(QString& resultText, bool globalCoordinates) {
    return resetServices_.view()->importTarqaBlockModel(*this, model_, resultText, globalCoordinates);
}

// ---- Joint cutting ----

JointCuttingTarget Lattice::jointCuttingTarget() {
    // The braces fill the target by position, so this order must follow the member order of
    // JointCuttingTarget. The run control is dereferenced, hence it must be set before any joint
    // is cut.
    return {model_, run_.modelData, stores_.jointProps, *this, run_.output, *runControl_};
}

void Lattice::applyStatisticalJointSet(SpringList* springVector, const std::vector<Spring*>* springList,
                                       NodeArray& nodes, std::vector<JointCandidate>& candidates,
                                       const JointSetStat& set, int32_t totalJoints, int32_t jointNumber,
                                       std::vector<JointSetStat>& generatedJoints, const int32_t& jointIdSource) {
    // Springs, nodes and candidates are the caller's, not taken from the stores, so a cut can be
    // applied to collections other than the lattice's own.
    jointCutting_.view()->applyStatisticalJointSet(jointCuttingTarget(), springVector, springList, nodes, candidates,
                                                   set, totalJoints, jointNumber, generatedJoints, jointIdSource);
}

void Lattice::applyTriangleJointSet(SpringBucket& cells, NodeArray& nodes, const JointSetDFN& set, int32_t totalJoints,
                                    int32_t setNumber, bool progressOn, bool noSpringVector) {
    // The triangle, DXF, Fracman and rectangular variants share this shape and differ only in the
    // type of the set; a new shared argument has to go through all four.
    jointCutting_.view()->applyTriangleJointSet(jointCuttingTarget(), cells, nodes, set, totalJoints, setNumber,
                                                progressOn, noSpringVector);
}

void Lattice::applyDxfJointSet(SpringBucket& cells, NodeArray& nodes, const JointSetDXF& set, int32_t totalJoints,
                               int32_t setNumber, bool progressOn, bool noSpringVector) {
    jointCutting_.view()->applyDxfJointSet(jointCuttingTarget(), cells, nodes, set, totalJoints, setNumber, progressOn,
                                           noSpringVector);
}

void Lattice::applyFracmanJointSet(SpringBucket& cells, NodeArray& nodes, const JointSetFracman& set,
                                   int32_t totalJoints, int32_t setNumber, bool progressOn, bool noSpringVector) {
    jointCutting_.view()->applyFracmanJointSet(jointCuttingTarget(), cells, nodes, set, totalJoints, setNumber,
                                               progressOn, noSpringVector);
}

void Lattice::applyRectangularJointSet(SpringBucket& cells, NodeArray& nodes, const JointSetRect& set,
                                       int32_t totalJoints, int32_t setNumber, bool progressOn, bool noSpringVector) {
    jointCutting_.view()->applyRectangularJointSet(jointCuttingTarget(), cells, nodes, set, totalJoints, setNumber,
                                                   progressOn, noSpringVector);
}

bool Lattice::passesSeamFilter(const DVect3& point, const JointSet& set) const {
    // Being const, this method cannot call the non-const jointCuttingTarget, so it passes just the
    // run's model data.
    return jointCutting_.view()->passesSeamFilter(run_.modelData, point, set);
}

void Lattice::applyDiskJoint(SpringList* springVector, const std::vector<Spring*>* springList, NodeArray& nodes,
                             std::vector<JointCandidate>& candidates, const DVect3& centre, const DVect3& normal,
                             const Distribution& radius, double areaRatio, JointProp* joint,
                             std::vector<JointSetStat>& generatedJoints, const JointSetStat& set, double dip,
                             double dipDirection) {
    // The normal and the dip angles are forwarded as given, with no conversion between them here;
    // the caller has to supply matching values.
    jointCutting_.view()->applyDiskJoint(jointCuttingTarget(), springVector, springList, nodes, candidates, centre,
                                         normal, radius, areaRatio, joint, generatedJoints, set, dip, dipDirection);
}

void Lattice::applyRectangleJoint(SpringList* springVector, const std::vector<Spring*>* springList, NodeArray& nodes,
                                  const DVect3& centre, const DVect3& normal, double length, double width,
                                  JointProp* joint, std::vector<JointSetStat>& generatedJoints, const JointSetStat& set,
                                  double dip, double dipDirection) {
    // In contrast to the disk, the size is two fixed lengths instead of a distribution, and there
    // is neither a candidate list nor an area ratio.
    jointCutting_.view()->applyRectangleJoint(jointCuttingTarget(), springVector, springList, nodes, centre, normal,
                                              length, width, joint, generatedJoints, set, dip, dipDirection);
}

void Lattice::applyFacetJoint(SpringBucket& cells, NodeArray& nodes, const DVect3& v1, const DVect3& v2,
                              const DVect3& v3, const DVect3& e1, const DVect3& e2, JointProp* joint, double aperture,
                              double normalStiffness, double shearStiffness, bool impermeable,
                              bool excludeFromSubLattice, bool noSpringVector) {
    // A facet comes without a joint set: its aperture, stiffnesses and flags are separate
    // arguments. The three trailing flags are told apart by position only.
    jointCutting_.view()->applyFacetJoint(jointCuttingTarget(), cells, nodes, v1, v2, v3, e1, e2, joint, aperture,
                                          normalStiffness, shearStiffness, impermeable, excludeFromSubLattice,
                                          noSpringVector);
}

void Lattice::applyFractureJoint(SpringBucket& cells, NodeArray& nodes, const JointFracture& fracture,
                                 const JointSet& set, const QString& name, int32_t jointId, int32_t jointNumber,
                                 int32_t fractureNumber, bool noSpringVector) {
    // Three integers of the same type follow the name, in the order joint id, joint number,
    // fracture number; the compiler would not notice an exchange.
    jointCutting_.view()->applyFractureJoint(jointCuttingTarget(), cells, nodes, fracture, set, name, jointId,
                                             jointNumber, fractureNumber, noSpringVector);
}

} // namespace morvellattice
