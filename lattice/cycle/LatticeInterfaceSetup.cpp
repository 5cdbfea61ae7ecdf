// Changes to a built model between runs: excavation, generated joints, DXF
// import, pressure reset, injection schedule, borehole initial conditions,
// sub-lattice zones and imported fluid-node data.

#include "cycle/LatticeInterface.h"
#include "fluid/PerforationClusters.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/Node.h"
#include "dxf/DXFData.h"
#include "dxf/DXFReader.h"
#include "fluid/StagePumping.h"
#include "generation/Exclude.h"
#include "mechanics/CadLayers.h"
#include "mechanics/Excavation.h"
#include "mechanics/FluidNodeLoads.h"
#include "mechanics/ImportedFJoint.h"
#include "model/CADLayer.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"
#include "model/Seam.h"

#include "gorsk/Exception.h"

#include <memory>

namespace morvellattice {

namespace {

// The cast is not checked at run time, so the interface's model has to be a Global. A null pointer
// stays null, and callers test for that.
Global* modelObject(IGlobal* model) { return static_cast<Global*>(model); }

// The checks both fluid-node imports make before the lattice maps the data.
QString fluidImportRefusal(IGlobal* model, const std::vector<ImportedFJoint>& data) {
    Global* g = modelObject(model);
    // The order matters: the fluid network is asked for only once a model with a lattice is known
    // to exist.
    if (!g || !g->L()) return QStringLiteral("You must initialize your model before running this option");
    if (!g->fluidNetwork()) return QStringLiteral("Fluid mode must be active");
    if (data.empty())
        return QStringLiteral("No fluid data found to be mapped into Lattice. Please check the extent of your model");
    // Null rather than merely empty, because both importers test isNull() to decide whether to go
    // on.
    return QString();
}

} // namespace

// Digs in two phases: nodes inside the regions are marked by setting bits in their state, then the
// excavation part removes what was marked and rebuilds the lattice from the lists of removed
// springs and joints. Without a lattice or a description nothing happens.
void LatticeInterface::excavate(ModelData* model) {
    Global* g = modelObject(model_);
    Lattice* lattice = g ? g->L() : nullptr;
    if (!lattice || !model) return;
    // Nodes inside the excavation seams still to be dug, then inside the
    // excavation layers of the drawing.
    int64_t marked = 0;
    for (Seam* seam : model->seams) {
        // Only excavation seams in state 1 take part; seams of other types or states leave the
        // nodes untouched.
        if (!seam || seam->seamType() != Seam::Excavation || seam->excavationState() != 1) continue;
        const std::unique_ptr<Exclude> region(Exclude::createFromSeam(*model, *seam));
        if (!region) continue;
        for (Node* node : lattice->nodeArray()) {
            if (!node) continue;
            // Starts at zero for each node and region, so a nonzero value afterwards means this
            // region holds the node.
            uint64_t bits = 0;
            region->testPoint(node->pos(), bits, 1.0, false);
            if (bits == 0) continue;
            // Or-ed in, so marks from an earlier region and unrelated state bits survive.
            node->state() |= bits;
            // A node inside two seams counts twice; the total serves only to tell whether anything
            // was marked.
            ++marked;
        }
    }
    marked += lattice->cadLayers().markExcavationNodes(lattice->nodeArray(), *model);
    if (marked == 0) return;

    {
        // The model counts as not ready while elements are missing. The guard's destructor sets
        // the flag again at the end of this block, also when the removal or the rebuild throws.
        g->setModelReady(false);
        struct Ready {
            Global* g;
            ~Ready() { g->setModelReady(true); }
        } ready{g};
        // Filled by the removal and consumed by the rebuild, so the two calls must stay in this
        // order and share these lists.
        RemovedSprings removedSprings;
        RemovedFluidJoints removedFluidJoints;
        const Excavation& excavation = lattice->excavation();
        excavation.removeExcavatedElements(*lattice, g, g->fluidNetwork(), g->histories(), false, removedSprings,
                                           removedFluidJoints);
        excavation.rebuildAfterExcavation(*lattice, g, removedSprings, removedFluidJoints);
    }
    // A cancel during the removal ends the run once the lattice is whole.
    if (!checkGuiEvents()) throw Exception("Cancel by user");
}

// The page update is emitted even without a model, in which case the sets are left unused.
void LatticeInterface::generateAreaRatioJoints(ModelData* model, std::vector<JointSetStat>& sets) {
    if (model) model->replaceStatisticalJointSets(sets);
    emit updateJointPage();
}

// Shared by both DXF readers: the file name is set before the read, which takes no path of its
// own.
void LatticeInterface::importDfxData(DXFData& data, const QString& path) {
    data.setFileName(path);
    DXFReader reader;
    data.read(run_.output(), reader);
}

// Attaches the interface's own drawing object to the model before reading, so the model refers to
// it even if the read throws. Without a model the file is still read into that object.
void LatticeInterface::readDxfFile(ModelData* model, const QString& path) {
    if (model) model->dxfData = modelDxfData_;
    importDfxData(*modelDxfData_, path);
}

// Reads a drawing without attaching it to a model. One object is created on first use and reused,
// so a second call clears the layers and refills what an earlier returned pointer refers to.
DXFData* LatticeInterface::readDxfFile(const QString& path) {
    if (!plainDxfData_) plainDxfData_ = new DXFData;
    plainDxfData_->clearLayers();
    importDfxData(*plainDxfData_, path);
    return plainDxfData_;
}

// Only the missing model is answered here; otherwise the text returned is the model's own.
QString LatticeInterface::resetPressure(bool fieldUnits, bool applyGradient, bool blend, unsigned int nodeSelection,
                                        bool initializeMatrixFlow, const QString& jointLabels, const double& gradient,
                                        const double& uniform, const double& blendFactor, const double& elevation) {
    Global* g = modelObject(model_);
    if (!g) return QStringLiteral("Model was not initialized!");
    return g->resetPressure(fieldUnits, applyGradient, blend, nodeSelection, initializeMatrixFlow, jointLabels,
                            gradient, uniform, blendFactor, elevation);
}

// Unlike the neighbouring calls, a missing model is an exception here. A model without a lattice
// is accepted, and the stage pumping then receives a null description.
void LatticeInterface::rebuildInjectionSchedule(int value) {
    Global* g = modelObject(model_);
    if (!g) throw Exception("Rebuilding an injection schedule needs an initialised model");
    g->stagePumping().rebuildInjectionSchedule(g->L() ? g->L()->runSettings().modelData : nullptr, g->boreholeNetwork(),
                                               value);
}

// Does nothing, and reports nothing, when there is no model or no lattice.
void LatticeInterface::applyBoreholeInitCondition(int borehole, const double& first, const double& second) {
    Global* g = modelObject(model_);
    if (!g || !g->L()) return;
    g->L()->perforationClusters().applyBoreholeInitCondition(g->L()->runSettings(), g->boreholeNetwork(), borehole,
                                                             first, second);
}

bool LatticeInterface::activateSBZones(bool on, const Cube<double>& box) {
    Global* g = modelObject(model_);
    if (!g) return false;
    const DVect3& lo = box.lower();
    const DVect3& hi = box.upper();
    // The bounds go in pairs per axis, lower then upper, not corner by corner: a box from (0,0,0)
    // to (1,2,3) is passed as 0, 1, 0, 2, 0, 3.
    return g->activateSubLatticeZones(on, lo.x(), hi.x(), lo.y(), hi.y(), lo.z(), hi.z());
}

// A refusal is returned as the message before the lattice is touched; otherwise the message comes
// from the fluid-node loads.
QString LatticeInterface::importFluidNodeAperture(const std::vector<ImportedFJoint>& data, const int& i,
                                                  const double& v) {
    const QString refusal = fluidImportRefusal(model_, data);
    if (!refusal.isNull()) return refusal;
    Global* g = modelObject(model_);
    // Dereferencing is allowed because the refusal test has already ruled out a null model and a
    // null lattice.
    Lattice& lattice = *g->L();
    return lattice.fluidNodeLoads().importFluidNodeAperture(lattice, g, data, i, v);
}

// Same checks and path as the aperture import, differing only in the operation called at the end.
QString LatticeInterface::importFluidNodePropConc(const std::vector<ImportedFJoint>& data, const int& i,
                                                  const double& v) {
    const QString refusal = fluidImportRefusal(model_, data);
    if (!refusal.isNull()) return refusal;
    Global* g = modelObject(model_);
    Lattice& lattice = *g->L();
    return lattice.fluidNodeLoads().importFluidNodePropConc(lattice, g, data, i, v);
}

} // namespace morvellattice
