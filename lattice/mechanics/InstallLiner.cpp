// Liners on the cased segments: casing and cement materials on the nodes
// of the liner zones, the liner springs active again, their temperatures
// and the casing/cement interface fluid joints; then both time steps.

#include "mechanics/Excavation.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/FlatJoint.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "mechanics/CoreCutting.h"
#include "mechanics/MatrixFlow.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <QString>

namespace morvellattice {

namespace {

constexpr uint64_t linerMaterialSet = Node::bit(Node::InSeam); // bit 29: the node took a liner material
constexpr uint64_t casing = Node::bit(Node::LinerNode);
constexpr uint64_t cement = Node::bit(Node::CementNode);
constexpr uint64_t disabled = Node::bit(Node::BoreholeCore);

// The last material of the table with that name, ignoring case; -1 for none.
int32_t materialNamed(const Global& model, const QString& name) {
    int32_t found = -1;
    for (int32_t i = 0; i < model.materialCount(); ++i) {
        const char* own = model.material(i).name();
        if (own && name.compare(QString::fromUtf8(own), Qt::CaseInsensitive) == 0) found = i;
    }
    return found;
}

// A negative index, from a name not found, changes neither the material nor the bit, so the bit
// marks real assignments.
void assign(Node& node, int32_t material) {
    if (material < 0) return;
    node.material() = material;
    node.state() |= linerMaterialSet;
}

} // namespace

// The three counters are added to, not reset, so the caller sets their starting values. Each
// record's inner springs are handled before its intersecting ones, and that order decides the
// material of nodes shared by both.
void Excavation::installLiner(Lattice& lattice, Global* model, const QString& casingMaterial,
                              const QString& cementMaterial, int& segments, int& innerSprings, int& interfaces,
                              bool resetCasingTemperature, bool resetCementTemperature, double casingTemperature,
                              double cementTemperature) const {
    if (!model) throw Exception("ILattice::installLiner needs a current model");
    CoreCutting::ReadyFlag ready(*model);
    const int32_t casingIndex = materialNamed(*model, casingMaterial);
    const int32_t cementIndex = materialNamed(*model, cementMaterial);
    // A name that matches nothing leaves the nodes' materials as they are;
    // the counts alone would read as success.
    if (lattice.runSettings().output) {
        if (casingIndex < 0)
            lattice.runSettings().output->warning(
                QStringLiteral("Liner installation: no material \"%1\" for the casing; casing nodes "
                               "keep their material")
                    .arg(casingMaterial));
        if (cementIndex < 0)
            lattice.runSettings().output->warning(
                QStringLiteral("Liner installation: no material \"%1\" for the cement; cement nodes "
                               "keep their material")
                    .arg(cementMaterial));
    }

    // Set by the first inner spring with a positive area in any record, then kept for the time
    // step at the end; intersecting springs have no say in it.
    bool reducedStep = false;
    for (Borehole* borehole : lattice.wells().boreholes)
        for (const Borehole::LinerRecord& record : borehole->linerRecords_) {
            ++segments;
            for (SpringML* s : record.innerSprings) {
                if (!reducedStep && s->area_ > 0.0) reducedStep = true;
                Node& a = lattice.nodeAt(s->end1());
                Node& b = lattice.nodeAt(s->end2());
                for (Node* n : {&a, &b}) {
                    // Such a node keeps -1 as its material, yet its disabled bit is still cleared
                    // below.
                    if (n->material() == -1) continue;
                    // Cement wins on a node of both zones.
                    if (n->state() & casing) assign(*n, casingIndex);
                    // A second test rather than an else: with casing index 3 and cement index 5, a
                    // node of both zones gets 3, then 5. If the cement name was not found it stays
                    // at 3.
                    if (n->state() & cement) assign(*n, cementIndex);
                }
                ++innerSprings;
                s->clearFlags(uint32_t(Spring::INACTIVE));
                a.state() &= ~disabled;
                b.state() &= ~disabled;
                // The spring returns to work without the force it held before; the flat joint's
                // contact forces are zeroed below for the same reason.
                s->normalForceRef() = DVect3();

                // The first matching case sets the temperature: both ends casing, then both
                // cement, then a crossing spring, which takes the casing's value. A spring
                // matching none, or whose reset is not requested, keeps its temperature.
                const bool bothCasing = (a.state() & casing) && (b.state() & casing);
                const bool bothCement = (a.state() & cement) && (b.state() & cement);
                const bool crossing = s->hasFlag(Spring::LINER_INTERFACE);
                if (bothCasing && resetCasingTemperature)
                    s->setTemperature(casingTemperature);
                else if (bothCement && resetCementTemperature)
                    s->setTemperature(cementTemperature);
                else if (crossing && resetCasingTemperature)
                    s->setTemperature(casingTemperature);

                if (FlatJoint* fj = s->getFlatJoint())
                    for (int32_t k = 0; k < fj->contactCount_ && fj->contacts_; ++k)
                        fj->contacts_[k].force_ = DVect3();

                // A crossing spring becomes a broken one with a fluid joint if the record asks for
                // the interface; otherwise it is set unbroken like the other inner springs,
                // whatever its state was.
                if (record.installInterface && crossing) {
                    ++interfaces;
                    s->createFluidJoint(a, b, true, record.interfaceAperture);
                    s->setBrokenState(1);
                } else {
                    s->setBrokenState(0);
                }
            }
            // These springs are made active and their nodes enabled, but their forces,
            // temperatures and broken states stay, and they enter none of the counters.
            for (SpringML* s : record.intersectingSprings) {
                s->clearFlags(uint32_t(Spring::INACTIVE));
                Node& a = lattice.nodeAt(s->end1());
                Node& b = lattice.nodeAt(s->end2());
                // This runs after the record's inner springs, so a node of both zones met in both
                // loops changes from cement back to casing. If the casing name was not found, the
                // else keeps such a node from taking cement here.
                for (Node* n : {&a, &b}) {
                    n->state() &= ~disabled;
                    if (n->material() == -1) continue;
                    // Casing wins on a node of both zones.
                    if (n->state() & casing)
                        assign(*n, casingIndex);
                    else if (n->state() & cement)
                        assign(*n, cementIndex);
                }
            }
        }

    // Called once, after all records, so that the step is computed with the new materials and the
    // reactivated springs in place.
    model->computeTimestep(reducedStep);
    if (lattice.runSettings().modelData && lattice.runSettings().modelData->matrixFlowOption && model->fluidNetwork())
        lattice.matrixFlow().computeMatrixTimeStep(lattice, *model);
}

} // namespace morvellattice
