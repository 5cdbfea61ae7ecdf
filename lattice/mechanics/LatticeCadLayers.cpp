// CAD layers that act on the lattice: "Joint" layers cut as facet joints
// and "Excavation" layers marking the nodes they enclose (CadLayers.h).

#include "mechanics/CadLayers.h"

#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/IMPIDomain.h"
#include "core/JointProp.h"
#include "core/ProcessDomain.h"
#include "dxf/DXFData.h"
#include "generation/JointCutting.h"
#include "generation/JointSets.h"
#include "geometry/SurfaceSet.h"
#include "geometry/Util.h"
#include "model/CADLayer.h"
#include "model/ImportedJointSets.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include "gorsk/Exception.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

namespace {

// The reference is to the run settings' own description, so changes made through it are seen by
// everyone who shares it. The operation name goes into the exception to tell which caller lacked a
// model.
ModelData& latticeModel(const Lattice& lattice, const char* operation) {
    if (!lattice.runSettings().modelData) throw Exception("%1: the lattice has no model description", operation);
    return *lattice.runSettings().modelData;
}

// unit(e1 x e2), or the zero product of a degenerate triangle as it is.
DVect3 facetNormal(const DVect3& e1, const DVect3& e2) {
    // The edges (3, 0, 0) and (0, 2, 0) give (0, 0, 6), whose length 6 scales it to (0, 0, 1). A
    // zero length is tested first because dividing by it would put NaN into the joint's normal.
    const DVect3 n = e1.cross(e2);
    const double m = n.mag();
    return m != 0.0 ? n / m : n;
}

// The joint-set description a joint layer's facets are cut with.
void describeLayerJoints(const CADLayer& layer, JointSetDXF& set) {
    set.description = layer.jointCondition.toStdString();
    set.setAperture(Distribution(layer.jointAperture, 0.0, QString::fromLatin1(Distribution::gaussName)));
    set.tensileStrength = layer.jointTensileStrength;
    set.friction = layer.jointFriction;
    set.cohesion = layer.jointCohesion;
    set.normalStiffness = layer.jointNormalStiffness;
    set.shearStiffness = layer.jointShearStiffness;
    set.impermeable = layer.jointImpermeable;
    set.excludeFromSubLattice = layer.excludeFromSubLattice;
}

} // namespace

// Works in two passes over the layers: the first only builds and counts facets, the second builds
// them again, makes one joint per facet and cuts the springs with it. Layers of other kinds are
// skipped in both passes, and without CAD data nothing happens.
void CadLayers::addCadJointLayers(Lattice& lattice, SpringBucket& cells, NodeArray& nodes, bool progressOn,
                                  bool noSpringVector) const {
    const ModelData& model = latticeModel(lattice, "Lattice::addCadJointLayers");
    morvel::IKernelOutput* output = lattice.runSettings().output;
    if (!hasCadData(model)) return;
    const DXFData& drawing = *model.dxfData;
    const morvelxd::IMPIDomain* domain = defaultProcessDomain();
    // The process domain may be null or not initialised; progress is then not shown, even with
    // progressOn set.
    const bool showProgress = progressOn && domain && domain->isInitialized();
    const QList<CADLayer>& layers = model.cadData.layers;

    if (showProgress) lattice.progress(output, -1, QStringLiteral("Adding joints sets"));

    // Every joint layer must have facets before any spring is cut.
    int32_t totalFacets = 0;
    for (const CADLayer& layer : layers) {
        if (layer.kind != CADLayer::Joint) continue;
        SurfaceSet surface;
        const int count = surface.buildFromDxfLayer(layer.name, drawing);
        if (count == 0) throw Exception("Joint %1 does not have facets!", layer.name);
        // The sum is the denominator of the progress shares below. It cannot be zero there, since
        // a joint layer without facets has already thrown.
        totalFacets += count;
    }

    int32_t jointId = 0;
    int32_t lastPercent = 0;
    for (int i = 0; i < layers.size(); ++i) {
        const CADLayer& layer = layers[i];
        if (layer.kind != CADLayer::Joint) continue;
        SurfaceSet surface;
        const int count = surface.buildFromDxfLayer(layer.name, drawing);
        lattice.runControl().pollEvents();
        if (showProgress) {
            if (i == 0) lattice.progress(output, -1, QStringLiteral("Processing joint layer %1 ...").arg(layer.name));
            // The layer's own share of all facets, not a running share.
            const int32_t p = int32_t(std::floor(double(count) / double(totalFacets) * 100.0));
            // Only a share larger than the last one reported is sent. Layers with 25 and 75 of 100
            // facets report 25 and then 75; in the opposite order only 75 is reported.
            if (p > lastPercent) {
                lattice.progress(output, p, QString());
                lastPercent = p;
            }
        }

        JointSetDXF layerSet;
        describeLayerJoints(layer, layerSet);
        // The layer's joint values in SI.
        const JointSet set = ModelInSI::jointSetInSI(model, layerSet);
        double friction = 0.0, tensile = 0.0, cohesion = 0.0;
        // The strength values are taken once per layer from the SI set, so they are the same for
        // each facet of the layer.
        jointSetStrength(set, friction, tensile, cohesion);
        const std::string name = set.label.toStdString();
        for (int j = 0; j < surface.faces.size(); ++j) {
            const StlFacet& f = surface.faces[j];
            const DVect3 e1 = f.t2 - f.t1, e2 = f.t3 - f.t1;
            // The facet number j + 1 starts again at 1 in each layer, while the id jointId + j
            // runs on through the layers.
            JointProp* joint =
                lattice.jointCutting().createJointProp(lattice.jointCuttingTarget(), facetNormal(e1, e2), friction,
                                                       tensile, cohesion, 0, j + 1, set, name, jointId + j);
            // The aperture is drawn per facet, inside the loop, and goes with that facet's cut;
            // friction, tensile strength and cohesion are not drawn again.
            const double aperture = set.aperture.ranValue();
            lattice.applyFacetJoint(cells, nodes, f.t1, f.t2, f.t3, e1, e2, joint, aperture, joint->normalStiffness_,
                                    joint->shearStiffness_, set.impermeable, set.excludeFromSubLattice, noSpringVector);
        }
        // Moves the ids past this layer: after a first layer of 3 facets with ids 0 to 2, the next
        // one starts at 3.
        jointId += count;
    }

    if (showProgress) lattice.progress(output, 101, QString());
}

// Handles the excavation layers whose state is 1 and returns the number of marks set on this
// process's own nodes. A node enclosed by two such layers is counted once for each.
int32_t CadLayers::markExcavationNodes(NodeArray& nodes, ModelData& model) const {
    if (!hasCadData(model)) return 0;
    const DXFData& drawing = *model.dxfData;
    size_t own = nodes.size();
    // In a split run only the first ownNodeCount() nodes are looked at. The clamp keeps the loop
    // within the array: a count above nodes.size() becomes nodes.size(), and a negative one
    // becomes 0.
    if (const morvelxd::IMPIDomain* domain = nodes.domain(); domain && domain->isInitialized())
        own = size_t(std::clamp<int64_t>(domain->ownNodeCount(), 0, int64_t(own)));

    int32_t marked = 0;
    QList<CADLayer>& layers = model.cadData.layers;
    for (int l = 0; l < layers.size(); ++l) {
        if (layers[l].kind != CADLayer::ExcavationLayer || layers[l].excavationState != 1) continue;
        SurfaceSet surface;
        // Checked as each layer comes up, so layers handled before it keep their marks and their
        // new state when this throws.
        if (surface.buildFromDxfLayer(layers[l].name, drawing) == 0)
            throw Exception("Excavation does not have facets!");
        const DCube box = surface.boundingBox();
        int32_t layerMarks = 0;
        for (size_t i = 0; i < own; ++i) {
            Node* node = nodes[i];
            if (!node || !Util::IsInVolume(box, surface.faces, node->pos())) continue;
            // Or-ing the bit in leaves the node's other state bits as they are, and marking a node
            // twice changes nothing.
            node->state() |= Node::bit(Node::Excavated);
            ++layerMarks;
        }
        // State 2 keeps the layer from being handled again by a later call. A layer that enclosed
        // no node stays at 1 and is tried again.
        if (layerMarks > 0) layers[l].excavationState = 2;
        marked += layerMarks;
    }
    return marked;
}

} // namespace morvellattice
