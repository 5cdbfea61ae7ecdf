/*
 * Draws a point on each spring that a joint cuts, coloured by joint, by slip state or by open
 * state, and adds up the slipped and open joint areas on the way. The setters store a choice and
 * ask for a regenerate; walk then applies the filters, sums the areas, chooses a label and adds
 * point and record together. pickLines and renderCaption report what the last walk left in
 * records_ and the two area sums. The intersection attribute decides where on the spring the point
 * lies, and is copied, saved and restored here by hand.
 */
#include "plotitems/springs/PlotItemsJointTrace.h"

#include "plotitems/springs/SpringItemModel.h"
#include "plotitems/springs/SpringItemText.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "core/IJointProp.h"
#include "core/ILattice.h"
#include "core/ISpring.h"
#include "fluid/IFJoint.h"

#include "gorsk/Exception.h"

#include <map>

namespace {

const char* const blockName = "PlotItemsJointTrace";
constexpr uint32_t slippedFlag = 1u << 5;
constexpr uint32_t openFlag = 1u << 24;
constexpr double feetPerMetre = 3.280839895013123;
// Below this an aperture counts as closed and yields no area, which keeps the division in walk
// away from zero.
constexpr double smallestAperture = 1e-10; // m

} // namespace

PlotItemsJointTrace::PlotItemsJointTrace(QObject* parent)
    : SpringRecordItem(parent), points_(3, nullptr, nullptr), intersect_(new morvel3d::AttJointIntersect(this)) {
    insertEntityPrivate(nullptr, &points_);
    morvel3d::AttList* list = points_.getAttList();
    list->setListName(QStringLiteral("Colors"));
    list->getHeading()->setText(QStringLiteral("Joint Trace"));
    for (int k = 0; k < 3; ++k)
        list->setSwitch(k, true);
    regenerateOn(points_, false);
    // the item copies, saves and restores the attribute itself
    intersect_->setSkipOperation(morvel3d::Entity::SkipSave | morvel3d::Entity::SkipRestore, true);
    // Where the point lies is settled in walk, so a change of the attribute needs new points and
    // not just a repaint.
    connect(intersect_, &morvel3d::AttJointIntersect::regenerateRequired, this, [this] { regenerateRequired(true); });
}

// The attribute is also a Qt child of this item. Qt takes a deleted child off its parent's list,
// so it is not deleted a second time.
PlotItemsJointTrace::~PlotItemsJointTrace() { delete intersect_; }

void PlotItemsJointTrace::setUsesColor(bool on) {
    if (on == usesColor_) return;
    usesColor_ = on;
    regenerateRequired(true);
}

void PlotItemsJointTrace::setProperty(int property) {
    if (property == property_) return;
    property_ = property;
    // The labels name joints or states of the old property and would be left over in the legend,
    // so the list is emptied and the next walk fills it again. Label colours and switches set by
    // the user go with it.
    points_.getAttList()->clear();
    emit propertyChanged(property);
    regenerateRequired(true);
}

void PlotItemsJointTrace::setPermeableOnly(bool on) {
    if (on == permeableOnly_) return;
    permeableOnly_ = on;
    regenerateRequired(true);
}

void PlotItemsJointTrace::setConnectedOnly(bool on) {
    if (on == connectedOnly_) return;
    connectedOnly_ = on;
    regenerateRequired(true);
}

void PlotItemsJointTrace::copy(const morvel3d::Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemsJointTrace*>(other);
    if (!o) return;
    // Compared before the fields are overwritten, so that one regenerate covers all three and
    // equal settings cause none.
    const bool changed =
        property_ != o->property_ || permeableOnly_ != o->permeableOnly_ || connectedOnly_ != o->connectedOnly_;
    setUsesColor(o->usesColor_);
    // Assigned directly and not through setProperty, which would empty the colour list.
    property_ = o->property_;
    permeableOnly_ = o->permeableOnly_;
    connectedOnly_ = o->connectedOnly_;
    if (changed) regenerateRequired(true);
    intersect_->copy(o->intersect_);
}

void PlotItemsJointTrace::walk() {
    SpringItemModel m;
    if (!m.open(true)) return;
    // The sums belong to one walk, so they start from zero each time; otherwise every regenerate
    // would add the same areas again.
    slippedArea_ = 0.0;
    openArea_ = 0.0;
    const int64_t count = m.lattice->springCount();
    if (count == 0) return;
    morvel3d::AttList* list = points_.getAttList();
    // Areas are computed in m2. In field units the factor is 3.2808 squared, about 10.764.
    const double areaFactor = m.units ? feetPerMetre * feetPerMetre : 1.0;
    const bool atCentre = intersect_->getIntersectAt() == morvel3d::AttJointIntersect::AtCentre;
    // the labels met in this generate: the two of a state property, or one per joint
    int stateLabels[2] = {-1, -1};
    std::map<const morvellattice::IJointProp*, int> jointLabels;
    for (int64_t i = 0; i < count; ++i) {
        const morvellattice::ISpring* spring = m.lattice->spring(i);
        if (!m.ready()) return;
        if (!spring) continue;
        // The filters come before the areas are summed, so a spring filtered out counts neither as
        // a point nor in the sums.
        if (connectedOnly_ && !m.lattice->hasActiveFluidJoint(spring)) continue;
        const morvellattice::IJointProp* joint = spring->jointProp();
        if (!joint) continue;
        const uint32_t flags = spring->flagWord();
        if (const morvellattice::IFJoint* fluid = spring->fluidElement()) {
            // The permeable filter sits inside the fluid test, so a jointed spring without a fluid
            // element passes it, but adds no area.
            if (permeableOnly_ && fluid->isSpringFlagged()) continue;
            const double aperture = fluid->getAperture(false);
            // Area is volume over aperture: 2e-5 m3 at 1e-4 m gives 0.2 m2, or about 2.15 ft2 in
            // field units.
            const double area = aperture > smallestAperture ? fluid->getVolume(false) / aperture * areaFactor : 0.0;
            // A spring with both flags adds its area to both sums. This happens before the label
            // switch is tested, so hidden springs still count.
            if (flags & slippedFlag) slippedArea_ += area;
            if (flags & openFlag) openArea_ += area;
        }
        int label = -1;
        // Properties 1 and 2 take their label from the slipped or the open flag and ignore
        // usesColor_, which matters only for the uniform property.
        if (property_ == 1 || property_ == 2) {
            const bool on = (flags & (property_ == 2 ? openFlag : slippedFlag)) != 0;
            // Entry 0 is the state with the flag clear and entry 1 the state with it set. Only
            // labels that are met get created, so a model without slip has no "Has slipped" in its
            // legend.
            int& known = stateLabels[on ? 1 : 0];
            if (known < 0) {
                const char* text = property_ == 2 ? (on ? "Open" : "Closed") : (on ? "Has slipped" : "Has not slipped");
                known = list->findOrCreateLabel(QLatin1String(text), true);
            }
            label = known;
        } else if (usesColor_) {
            auto it = jointLabels.find(joint);
            if (it == jointLabels.end())
                it = jointLabels.emplace(joint, list->findOrCreateLabel(QString::fromStdString(joint->name()), true))
                         .first;
            label = it->second;
        } else {
            // Without colour by joint all points share one label. It can borrow entry 0, as the
            // property does not change during a walk.
            if (stateLabels[0] < 0)
                stateLabels[0] = list->findOrCreateLabel(QStringLiteral("Joint Set %1").arg(1), true);
            label = stateLabels[0];
        }
        if (!list->getBool(label)) continue;
        const DVect3 p1 = m.lattice->nodePosition(spring->end1(), m.units);
        const DVect3 p2 = m.lattice->nodePosition(spring->end2(), m.units);
        const DVect3 point = atCentre ? (p1 + p2) * 0.5 : spring->pointAlong(p1, p2);
        points_.addPoint(point, label);
        // The spring's index and id are kept rather than a pointer, so pickLines can look the
        // spring up again later.
        records_.push_back({int32_t(records_.size() + 1), i, spring->id(), label});
    }
}

QStringList PlotItemsJointTrace::pickLines(const springitems::JointTraceRecord& r) const {
    QStringList lines;
    if (r.sequence == 0) return lines;
    // The lookup may find no spring, and the spring found may have no joint; the first line of
    // text is then left out while the area totals can still be shown.
    const morvellattice::ISpring* spring = SpringItemModel::findSpring(r.springIndex, r.springId);
    if (spring && spring->jointProp())
        lines << QStringLiteral("Spring Id %1 Joint %2-%3")
                     .arg(spring->id())
                     .arg(QString::fromStdString(spring->jointProp()->name()))
                     .arg(spring->jointNumber());
    if (SpringItemModel::description())
        lines << QStringLiteral("Slipped joint area = %1 %3, open joint area = %2 %3")
                     .arg(slippedArea_, 0, 'e', 5)
                     .arg(openArea_, 0, 'e', 5)
                     .arg(SpringItemModel::fieldUnits() ? QStringLiteral("ft2") : QStringLiteral("m2"));
    return lines;
}

void PlotItemsJointTrace::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    QStringList filters;
    if (connectedOnly_) filters << QStringLiteral("Connected");
    if (permeableOnly_) filters << QStringLiteral("Permeable");
    if (!filters.isEmpty()) SpringItemText::addLine(painter, legend, filters.join(QLatin1Char(',')));
    static const char* const names[] = {"Uniform", "Slip State", "Open State"};
    // The range test guards the array index, as setProperty stores any number it is given. The
    // count is of points drawn, one per spring, so 12 points under property 1 read "12 Slip State
    // joints".
    const QString name = property_ >= 0 && property_ <= 2 ? QLatin1String(names[property_]) : QString();
    SpringItemText::addLine(painter, legend, QStringLiteral("%1 %2 joints").arg(records_.size()).arg(name));
    intersect_->renderCaption(painter, legend);
}

morvel3d::AWList PlotItemsJointTrace::addControls(QWidget* parent) {
    morvel3d::AWList list;
    // The slot and signal are passed as Qt signature strings, which the compiler does not compare
    // with the class, so renaming one means changing it here as well.
    auto boolRow = [&](const QString& caption, bool value, const char* slot, const char* signal) {
        morvel3d::AttributeWidget* w = morvel3d::AttributeWidget::addRow(caption, parent);
        w->addBoolTool(value);
        w->addStretchTool(1);
        w->boolConnect(this, slot, signal);
        list.append(w);
    };
    boolRow(QStringLiteral("Connected only"), connectedOnly_, SLOT(setConnectedOnly(bool)),
            SIGNAL(connectedOnlyChanged(bool)));
    boolRow(QStringLiteral("Permeable only"), permeableOnly_, SLOT(setPermeableOnly(bool)),
            SIGNAL(permeableOnlyChanged(bool)));
    boolRow(QStringLiteral("Use color"), usesColor_, SLOT(setUsesColor(bool)), SIGNAL(usesColorChanged(bool)));
    morvel3d::AttributeWidget* property = morvel3d::AttributeWidget::addRow(QStringLiteral("Property"), parent);
    // The position in this list is the property number itself, so the order must stay uniform 0,
    // slip 1, open 2, as walk and the caption read it.
    property->addListTool(QStringLiteral("Uniform,Slip state,Open state").split(QLatin1Char(',')), property_);
    property->addStretchTool(1);
    property->listConnect(this, SLOT(setProperty(int)), SIGNAL(propertyChanged(int)));
    list.append(property);
    list.append(intersect_->addControls(parent));
    list.append(PlotItem::addControls(parent));
    return list;
}

bool PlotItemsJointTrace::getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n,
                                             DVect3* out) {
    return objectPosition(points_, target, point, n, out);
}

void PlotItemsJointTrace::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, 4, QLatin1String(blockName));
    // restoreBlock reads the fields in this order. The property is written as qint32 so that its
    // size in the stream is fixed.
    stream << usesColor_ << qint32(property_) << permeableOnly_ << connectedOnly_;
    intersect_->save(stream);
}

void PlotItemsJointTrace::restoreBlock(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, 4, QLatin1String(blockName));
    // Values are read into locals that start from the current settings, so fields an older block
    // lacks stay as they are. A version 2 block supplies colour, property and the permeable
    // filter, and leaves the connected filter and the intersection alone.
    bool usesColor = usesColor_, permeable = permeableOnly_, connected = connectedOnly_;
    qint32 property = property_;
    const quint32 version = block.version();
    stream >> usesColor;
    if (version >= 1) stream >> property;
    if (version >= 2) stream >> permeable;
    if (version >= 3) stream >> connected;
    // Checked before this item's own fields are set and before the intersection is read, so a
    // refused block changes neither. The base's data has already been restored by then.
    if (property < 0 || property > 2)
        throw Exception("The plot block %1 holds the property %2, which is not one of the list", blockName, property);
    // The attribute was saved inside the block, so it has to be read before end.
    if (version >= 4) intersect_->restore(stream);
    block.end();
    setUsesColor(usesColor);
    setPermeableOnly(permeable);
    setConnectedOnly(connected);
    // the label list restored with the base belongs to the restored property: it is kept
    if (property != property_) {
        property_ = property;
        emit propertyChanged(property);
        regenerateRequired(true);
    }
}
