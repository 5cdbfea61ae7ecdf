/*
 * Carries the parts shared by the items on joint springs: the intersect attribute, regeneration,
 * the walk's set-up, the save block and the mouse-over line. generate clears, runs the base and
 * calls the subclass's fill, which takes its lattice and settings from walkSetUp. Kernel updates,
 * attribute changes and the attached displays' render requests all end in regenerateRequired.
 */
#include "PlotItemJoint.h"

#include "plotitems/attributes/BlockRestore.h"

#include "cassel/SaveBlock.h"

#include "core/IGlobal.h"
#include "core/IJointProp.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "model/ModelData.h"

#include <QDataStream>

using namespace morvel3d;
using morvellattice::Kernel;

PlotItemJoint::PlotItemJoint(QObject* parent) : PlotItem(parent, 0), intersect_(new AttJointIntersect(this)) {
    if (Kernel::me_) connect(Kernel::me_, &Kernel::updatePlot, this, [this](int) { regenerateRequired(true); });
    intersect_->setSkipOperation(0x6000, true);
    connect(intersect_, &AttJointIntersect::regenerateRequired, this, [this] { regenerateRequired(true); });
}

PlotItemJoint::~PlotItemJoint() { delete intersect_; }

// The display is kept by address, so it must live as long as the item uses it.
void PlotItemJoint::attachDisplay(Entity& display) {
    insertEntityPrivate(nullptr, &display);
    connect(&display, &Entity::renderRequired, this, [this] { regenerateRequired(true); });
}

void PlotItemJoint::generate(RenderTarget* target) {
    clear();
    PlotItem::generate(target);
    // a failure leaves no pick records behind (the base empties the displays and reports it)
    try {
        fill();
    } catch (...) {
        clear();
        throw;
    }
}

const morvellattice::ModelData* PlotItemJoint::modelData() { return Kernel::me_ ? Kernel::me_->modelData() : nullptr; }

PlotItemJoint::WalkSetUp PlotItemJoint::walkSetUp(bool permeableOnly) const {
    WalkSetUp setUp;
    Kernel* kernel = Kernel::me_;
    auto* global = kernel ? const_cast<morvellattice::IGlobal*>(kernel->getGlobal()) : nullptr;
    const morvellattice::ModelData* model = kernel ? kernel->modelData() : nullptr;
    // Leaves the set-up at its defaults with null pointers; a fill that uses the lattice itself
    // must test for that first.
    if (!global || !model || !global->getLattice()) return setUp;
    setUp.global = global;
    setUp.lattice = global->getLattice();
    setUp.settings.fieldUnits = model->useFieldUnits;
    // Every choice other than AtIntersection counts as the centre.
    setUp.settings.atCentre = intersect_->getIntersectAt() != AttJointIntersect::AtIntersection;
    setUp.settings.permeableOnly = permeableOnly;
    return setUp;
}

void PlotItemJoint::saveJointBlock(QDataStream& stream, const QString& className,
                                   const std::function<void()>& fields) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 1, className);
    // Runs inside the open block, so whatever the subclass writes lands between the block's start
    // and the intersect attribute.
    fields();
    intersect_->save(stream);
}

void PlotItemJoint::restoreJointBlock(QDataStream& stream, const QString& className, const std::function<void()>& read,
                                      const std::function<void()>& apply) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 1, className);
        read();
        blockrestore::checkStream(stream, className);
        if (block.version() >= 1) intersect_->restore(stream);
        block.end();
        // Runs last, after the fields and the intersect attribute were read and the block was
        // closed, so a failure thrown earlier never reaches the subclass's setters.
        apply();
    });
}

void PlotItemJoint::addSpringLine(QStringList& lines, int64_t index, int64_t id) {
    // The index alone is not enough: after a rebuild another spring may sit there, so find
    // compares the id too and no line is added on a mismatch.
    const morvellattice::ISpring* spring = JointSpringWalk::find(index, id);
    if (spring && spring->jointProp())
        lines << QStringLiteral("Spring Id %1 Joint %2-%3")
                     .arg(id)
                     .arg(QString::fromStdString(spring->jointProp()->name()))
                     .arg(spring->jointNumber());
}
