/*
 * Adds to the node arrows of PlotItemNodeVectors what is particular to displacements: a choice
 * between relative and total, a threshold, the caption's unit, the control rows and the save
 * block. The type set by setDispType is read back through vectorKind, which picks the node vector
 * to draw. Changes from the controls, from copy and from restore pass through setDispType, so a
 * type that really changes is signalled and asks for a regeneration.
 */
#include "PlotItemsDisplacementField.h"

#include "plotitems/attributes/BlockRestore.h"

#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include "core/Kernel.h"
#include "model/ModelData.h"

#include <QDataStream>

using namespace morvel3d;
using morvellattice::Kernel;

PlotItemsDisplacementField::PlotItemsDisplacementField(QObject* parent)
    : PlotItemNodeVectors(parent, QStringLiteral("Displacement Field")) {}

// changeThreshold does the comparing and storing; its result only decides whether this class sends
// its own signal.
void PlotItemsDisplacementField::setDisplacementThreshold(const double& threshold) {
    if (changeThreshold(threshold)) emit displacementThresholdChanged(threshold);
}

void PlotItemsDisplacementField::setDispType(int type) {
    if (type == dispType_) return;
    dispType_ = type;
    emit dispTypeChanged(type);
    regenerateRequired(true);
}

void PlotItemsDisplacementField::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemsDisplacementField*>(other);
    if (!o) return;
    threshold_ = o->threshold_;
    setDispType(o->dispType_);
}

void PlotItemsDisplacementField::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    // No kernel or no model means no unit line, but the line for an empty drawing is still
    // considered below.
    const morvellattice::ModelData* model = Kernel::me_ ? Kernel::me_->modelData() : nullptr;
    if (legend && model)
        legend->add(painter,
                    QLatin1String(dispType_ == 1 ? " Total" : " Relative") +
                        QLatin1String(model->useFieldUnits ? " (in)" : " (m)"),
                    2, true);
    nothingLine(painter, legend);
}

AWList PlotItemsDisplacementField::addControls(QWidget* parent) {
    AWList list;
    list.append(thresholdRow(QStringLiteral("Disp. mag. threshold "),
                             QStringLiteral("Nodes with displacement above this threshold wll not be displayed"),
                             SLOT(setDisplacementThreshold(const double&)),
                             SIGNAL(displacementThresholdChanged(const double&)), parent));
    AttributeWidget* type =
        AttributeWidget::addRow(QStringLiteral("Displacement Type"),
                                QStringLiteral("Specifies\\indicates total or relative displacement"), parent);
    // The list position is the stored type: 0 selects Vector::Displacement and 1
    // Vector::TotalDisplacement in vectorKind. Reordering the entries would change the meaning of
    // saved types too.
    type->addListTool({QStringLiteral("relative"), QStringLiteral("total")}, dispType_);
    type->addStretchTool(1);
    type->listConnect(this, SLOT(setDispType(int)), SIGNAL(dispTypeChanged(int)));
    list.append(type);
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemsDisplacementField::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 2, QStringLiteral("PlotItemsDisplacementField"));
    // The display writes its own block inside this one, ahead of the threshold and the type, and
    // restore has to read in that same order.
    vectorDisplay_.save(stream);
    stream << threshold_ << qint32(dispType_);
}

void PlotItemsDisplacementField::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 2, QStringLiteral("PlotItemsDisplacementField"));
        vectorDisplay_.restore(stream);
        // Anything the block's version lacks keeps its current value. A version 1 block brings a
        // threshold but leaves the type alone, and a version 0 block brings only the display's
        // settings.
        double threshold = threshold_;
        qint32 type = dispType_;
        if (block.version() >= 1) stream >> threshold;
        if (block.version() >= 2) stream >> type;
        blockrestore::checkStream(stream, QStringLiteral("PlotItemsDisplacementField"));
        block.end();
        // Applied after the stream check and the end of the block, so an exception there leaves
        // threshold and type unchanged, although the display has already been read.
        setDisplacementThreshold(blockrestore::limitOrUnset(threshold, 1e30));
        setDispType(type);
    });
}
