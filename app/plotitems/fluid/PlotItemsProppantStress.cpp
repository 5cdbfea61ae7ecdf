/*
 * Draws the proppant stress of the open fluid joints as contoured points and answers mouse-over
 * queries about them. A setter that changes a filter asks for a regenerate; generate then empties
 * the points and hands over to generateRecords, while walk reads the model and adds a point and a
 * record for a joint that passes the filters. pickLines looks a drawn number up in those records,
 * so points_ and records_ must grow together. Copying and restoring both end in the setters.
 */
#include "plotitems/fluid/PlotItemsProppantStress.h"

#include "plotitems/fluid/FluidItemControls.h"
#include "plotitems/fluid/FluidItemModel.h"
#include "plotitems/fluid/FluidItemText.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/INode.h"
#include "core/ISpring.h"
#include "fluid/IFJoint.h"
#include "model/UnitFactors.h"

#include <QCheckBox>

#include <algorithm>
#include <cmath>

namespace {
const char* const blockName = "PlotItemsProppantStress";
}

PlotItemsProppantStress::PlotItemsProppantStress(QObject* parent)
    : FluidPointsItem(parent, {"Proppant Stress", "proppantstress", "Fluid/Proppant Stress"}) {}

PlotItemsProppantStress::~PlotItemsProppantStress() = default;

// The setters are used so that a filter that differs also asks for a regenerate. From an item of
// another type only what PlotItem::copy takes comes over.
void PlotItemsProppantStress::copy(const morvel3d::Entity* other) {
    PlotItem::copy(other);
    if (const auto* o = qobject_cast<const PlotItemsProppantStress*>(other)) {
        setConnected(o->connected_);
        setByCluster(o->byCluster_);
    }
}

void PlotItemsProppantStress::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    QString text;
    // The cluster filter is named only under connected, because walk ignores byCluster_ while
    // connected_ is off.
    if (connected_) {
        text += QStringLiteral("Connected microcracks");
        if (byCluster_) text += QStringLiteral(" by cluster");
    }
    if (FluidItemModel::hasDescription())
        text += QStringLiteral("Proppant Stress %1")
                    .arg(FluidItemModel::fieldUnits() ? QStringLiteral(" (psi)") : QStringLiteral(" (Pa)"));
    if (!text.isEmpty()) FluidItemText::addLine(painter, legend, text);
}

morvel3d::AWList PlotItemsProppantStress::addControls(QWidget* parent) {
    using C = FluidItemControls;
    morvel3d::AttributeWidget* connectedRow =
        C::boolRow(parent, tr("Connected"), connected_, this, SLOT(setConnected(bool)), SIGNAL(connectedChanged(bool)));
    morvel3d::AttributeWidget* clusterRow = C::boolRow(connectedRow, tr("By cluster"), byCluster_, this,
                                                       SLOT(setByCluster(bool)), SIGNAL(byClusterChanged(bool)));
    connectedRow->addContentWidget(clusterRow);
    connectedRow->setOpen(true);
    // Ties the visibility of the By cluster row to the Connected box, since that choice has no
    // effect without it.
    if (auto* box = qobject_cast<QCheckBox*>(connectedRow->toolAt(0)))
        connect(box, &QCheckBox::toggled, clusterRow, &QWidget::setVisible);
    return morvel3d::AWList{connectedRow} + PlotItem::addControls(parent);
}

void PlotItemsProppantStress::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, 0, QLatin1String(blockName));
    stream << connected_ << byCluster_;
}

void PlotItemsProppantStress::restoreFields(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, 0, QLatin1String(blockName));
    // Read into locals in the order save wrote them; the members change only once the block is
    // closed, through the setters, which ask for a regenerate on a change.
    bool connected = connected_, byCluster = byCluster_;
    stream >> connected >> byCluster;
    block.end();
    setConnected(connected);
    setByCluster(byCluster);
}

morvel3d::PlotItem* PlotItemsProppantStress::getClone(QObject* parent) const {
    return new PlotItemsProppantStress(parent);
}

void PlotItemsProppantStress::setConnected(bool on) {
    if (on == connected_) return;
    connected_ = on;
    regenerateRequired(true);
}

void PlotItemsProppantStress::setByCluster(bool on) {
    if (on == byCluster_) return;
    byCluster_ = on;
    regenerateRequired(true);
}

void PlotItemsProppantStress::generate(morvel3d::RenderTarget* target) {
    // walk only appends, so points of the previous run have to go first.
    points_.clear();
    points_.getAttContour()->clear();
    generateRecords(target);
}

void PlotItemsProppantStress::walk() {
    FluidItemModel m;
    if (!m.open()) return;
    const morvellattice::ILattice* lattice = m.lattice();
    if (!m.fluidJoints() || !lattice) return;
    const double limit = m.global->proppantStressLimit();
    const double unit = m.units ? morvellattice::units::psiPerPascal : 1.0;
    m.eachJoint([&](const morvellattice::IFJoint& joint) {
        if (!joint.isOpen()) return;
        if (connected_) {
            const morvellattice::ISpring* spring = joint.getSpring();
            if (!spring || !lattice->hasActiveFluidJoint(spring)) return;
            if (byCluster_) {
                // One linked end node is enough to keep the joint; a null node counts as not
                // linked.
                const morvellattice::INode* a = lattice->node(spring->end1());
                const morvellattice::INode* b = lattice->node(spring->end2());
                if (!(a && a->boreholeLink()) && !(b && b->boreholeLink())) return;
            }
        }
        const double stress = joint.getProppantStress();
        // Has to stand before the cap: std::min(limit, NaN) returns limit, so a NaN stress would
        // be drawn as a joint at the limit.
        if (std::isnan(stress)) return; // no colour for it
        // Capped in Pa, converted last: with a limit of 1e6 Pa a stress of 3e6 Pa becomes 1e6 Pa,
        // drawn as about 145 psi in field units.
        const double value = std::min(limit, stress) * unit;
        points_.addPoint(map_.transform(joint.getPosition(m.units)), value);
        // Numbers start at 1, so 0 never denotes a joint added here. A joint turned away above
        // gets neither point nor record, which keeps both in step.
        records_.push_back({records_.size() + 1, joint.getSeq(), float(value)});
    });
}

QStringList PlotItemsProppantStress::pickLines(qint64 number) const {
    const JointReadingRecord* r = record(number);
    if (!r || r->number == 0) return {};
    return {QStringLiteral("ID = %1 Proppant stress %2")
                .arg(FluidItemText::shownId(r->jointId), FluidItemText::exp3(r->value))};
}
