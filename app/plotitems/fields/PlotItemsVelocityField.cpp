/*
 * Supplies the velocity side of the node arrows drawn by PlotItemNodeVectors: the threshold with
 * its signal, the caption's unit, the control row and the save block. The threshold is kept in the
 * inherited threshold_, which the setter, copy and restore all change and save writes out after
 * the display's own block.
 */
#include "PlotItemsVelocityField.h"

#include "plotitems/attributes/BlockRestore.h"

#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include "core/Kernel.h"
#include "model/ModelData.h"

#include <QDataStream>

using namespace morvel3d;
using morvellattice::Kernel;

PlotItemsVelocityField::PlotItemsVelocityField(QObject* parent)
    : PlotItemNodeVectors(parent, QStringLiteral("Velocity Field")) {}

// The signal is sent only when changeThreshold reports a change, so a control that echoes the same
// value back does not start a loop.
void PlotItemsVelocityField::setVelocityThreshold(const double& threshold) {
    if (changeThreshold(threshold)) emit velocityThresholdChanged(threshold);
}

void PlotItemsVelocityField::copy(const Entity* other) {
    PlotItem::copy(other);
    if (const auto* o = qobject_cast<const PlotItemsVelocityField*>(other)) threshold_ = o->threshold_;
}

void PlotItemsVelocityField::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    // The unit needs the model's unit flag, so without a kernel or model that line is left out.
    const morvellattice::ModelData* model = Kernel::me_ ? Kernel::me_->modelData() : nullptr;
    if (legend && model)
        legend->add(painter, model->useFieldUnits ? QStringLiteral(" (ft/s)") : QStringLiteral(" (m/s)"), 2, true);
    nothingLine(painter, legend);
}

AWList PlotItemsVelocityField::addControls(QWidget* parent) {
    AWList list;
    list.append(thresholdRow(QStringLiteral("Vel. mag. threshold "), QString(),
                             SLOT(setVelocityThreshold(const double&)), SIGNAL(velocityThresholdChanged(const double&)),
                             parent));
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemsVelocityField::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 1, QStringLiteral("PlotItemsVelocityField"));
    // The nested display block comes first; restore depends on this order.
    vectorDisplay_.save(stream);
    stream << threshold_;
}

void PlotItemsVelocityField::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 1, QStringLiteral("PlotItemsVelocityField"));
        vectorDisplay_.restore(stream);
        // Starts from the current threshold, which a version 0 block, holding only the display's
        // settings, therefore leaves in force.
        double threshold = threshold_;
        if (block.version() >= 1) stream >> threshold;
        blockrestore::checkStream(stream, QStringLiteral("PlotItemsVelocityField"));
        block.end();
        // Set last, so an exception from the stream check or the end of the block leaves the old
        // threshold in place.
        setVelocityThreshold(blockrestore::limitOrUnset(threshold, 1e30));
    });
}
