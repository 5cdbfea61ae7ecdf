/*
 * Draws springs of the sub-lattice's zones as lines valued by a force, with one record per line
 * for mouse-over. walk picks springs by zone activation, joint and broken state; springValue then
 * decides from the force and the end positions whether a spring is drawn and with what value.
 * Lines and records are filled together, so one index serves both. A changed setting, contour, map
 * or a kernel update asks for a regeneration, and generate rebuilds the whole set rather than
 * patching it.
 */
#include "plotitems/sublattice/PlotItemSbSpringForce.h"

#include "plotitems/attributes/BlockRestore.h"
#include "plotitems/sublattice/SbItemModel.h"

#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include "sublattice/IZoneSB.h"

#include "core/IFlatJoint.h"
#include "core/INode.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "model/ModelData.h"

#include "gorsk/Format.h"

#include <QDataStream>

#include <cmath>
#include <limits>

using namespace morvel3d;

namespace {
const QString blockName = QStringLiteral("PlotItemSbSpringForce");
// A position in this list is the value of forceType_, the case number in springValue and the
// number in the save block. Index 2 is shear here and case 2 there, so reordering or inserting
// entries would change what saved items show.
const QStringList forceTypes = {QStringLiteral("normal"), QStringLiteral("normal tension"), QStringLiteral("shear"),
                                QStringLiteral("limit force total"), QStringLiteral("limit force difference")};
constexpr double largest = std::numeric_limits<double>::max();
// Needed just for the limit forces, because computeStrength takes no unit argument; the other
// forces are requested in the wanted unit. 1000 N become 224.8089 lbf.
constexpr double poundForcePerNewton = 0.2248089;
bool differs(double a, double b) { return a != b || std::isnan(a) || std::isnan(b); }
} // namespace

PlotItemSbSpringForce::PlotItemSbSpringForce(QObject* parent) : SbPlotItem(parent, false), lines_(nullptr, nullptr) {
    insertEntityPrivate(nullptr, &lines_);
    insertEntityPrivate(nullptr, &map_);
    connect(&lines_, &Entity::renderRequired, this, [this] { regenerateRequired(true); });
    connect(&lines_, &Entity::changed, this, [this] { regenerateRequired(true); });
    if (AttContour* contour = lines_.getAttContour())
        connect(contour, &Entity::changed, this, [this] { regenerateRequired(true); });
    // walk puts mapped coordinates into the line vertices, so a new map takes effect only when the
    // lines are built again.
    connect(&map_, &AttMap::mapChanged, this, [this](int) { regenerateRequired(true); });
    if (morvellattice::Kernel::me_)
        connect(morvellattice::Kernel::me_, &morvellattice::Kernel::updatePlot, this,
                [this](int) { regenerateRequired(true); });
}

PlotItemSbSpringForce::~PlotItemSbSpringForce() = default;

void PlotItemSbSpringForce::setForceType(int type) {
    // An unchanged value stops here, which also ends the echo between this slot and a control that
    // listens to forceTypeChanged.
    if (type == forceType_) return;
    forceType_ = type;
    emit forceTypeChanged(type);
    regenerateRequired(true);
}

void PlotItemSbSpringForce::setHasJoint(bool on) {
    if (on == hasJoint_) return;
    hasJoint_ = on;
    emit hasJointChanged(on);
    regenerateRequired(true);
}

void PlotItemSbSpringForce::setExcludeBrokenSprings(bool on) {
    if (on == excludeBrokenSprings_) return;
    excludeBrokenSprings_ = on;
    emit excludeBrokenSpringsChanged(on);
    regenerateRequired(true);
}

void PlotItemSbSpringForce::setDeltaCurrentStored(bool on) {
    if (on == deltaCurrentStored_) return;
    deltaCurrentStored_ = on;
    emit deltaCurrentStoredChanged(on);
    regenerateRequired(true);
}

void PlotItemSbSpringForce::setLowerLimit(const double& limit) {
    if (!differs(limit, lowerLimit_)) return;
    lowerLimit_ = limit;
    emit lowerLimitChanged(limit);
    regenerateRequired(true);
}

void PlotItemSbSpringForce::setUpperLimit(const double& limit) {
    if (!differs(limit, upperLimit_)) return;
    upperLimit_ = limit;
    emit upperLimitChanged(limit);
    regenerateRequired(true);
}

void PlotItemSbSpringForce::setPlotActive(bool on) {
    if (on == plotActive_) return;
    plotActive_ = on;
    regenerateRequired(true);
}

void PlotItemSbSpringForce::setPlotInactive(bool on) {
    if (on == plotInactive_) return;
    plotInactive_ = on;
    regenerateRequired(true);
}

void PlotItemSbSpringForce::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemSbSpringForce*>(other);
    if (!o) return;
    setForceType(o->forceType_);
    setHasJoint(o->hasJoint_);
    setDeltaCurrentStored(o->deltaCurrentStored_);
    setLowerLimit(o->lowerLimit_);
    setUpperLimit(o->upperLimit_);
    setExcludeBrokenSprings(o->excludeBrokenSprings_);
    plotActive_ = o->plotActive_;
    plotInactive_ = o->plotInactive_;
}

void PlotItemSbSpringForce::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (!legend) return;
    // value() gives an empty string for an index outside the list. A forceType_ of 7 thus leaves
    // the type out of the caption, and springValue's default case draws no spring for it.
    QString line = QStringLiteral("Force: ") + forceTypes.value(forceType_);
    if (const morvellattice::ModelData* model = SbItemModel::description())
        line += model->useFieldUnits ? QStringLiteral(" (lbf)") : QStringLiteral(" (N)");
    legend->add(painter, line, 4, true);
}

AWList PlotItemSbSpringForce::addControls(QWidget* parent) {
    AWList list;
    auto limitRow = [&](const QString& caption, double value, const char* slot, const char* signal) {
        AttributeWidget* w = AttributeWidget::addRow(caption, parent);
        w->addDoubleTool(value, -largest, largest);
        w->addStretchTool(1);
        w->doubleConnect(this, slot, signal);
        list.append(w);
    };
    limitRow(QStringLiteral("Lower Limit"), lowerLimit_, SLOT(setLowerLimit(const double&)),
             SIGNAL(lowerLimitChanged(const double&)));
    limitRow(QStringLiteral("Upper Limit"), upperLimit_, SLOT(setUpperLimit(const double&)),
             SIGNAL(upperLimitChanged(const double&)));
    AttributeWidget* force = AttributeWidget::addRow(
        QStringLiteral("Force"), QStringLiteral("Specifies\\indicates normal or shear force"), parent);
    force->addListTool(forceTypes, forceType_);
    force->addStretchTool(1);
    force->listConnect(this, SLOT(setForceType(int)), SIGNAL(forceTypeChanged(int)));
    list.append(force);
    struct Flag {
        const char* caption;
        const char* help;
        bool value;
        const char* slot;
        const char* signal;
    };
    const Flag flags[] = {
        {"Has Joint", "Plot only springs that have joint", hasJoint_, SLOT(setHasJoint(bool)),
         SIGNAL(hasJointChanged(bool))},
        {"Exclude broken springs", "Plot only springs that are intact", excludeBrokenSprings_,
         SLOT(setExcludeBrokenSprings(bool)), SIGNAL(excludeBrokenSpringsChanged(bool))},
        {"Current minus Stored", "Plot current minus stored forces", deltaCurrentStored_,
         SLOT(setDeltaCurrentStored(bool)), SIGNAL(deltaCurrentStoredChanged(bool))},
        {"Plot Active", nullptr, plotActive_, SLOT(setPlotActive(bool)), nullptr},
        {"Plot Inactive", nullptr, plotInactive_, SLOT(setPlotInactive(bool)), nullptr},
    };
    for (const Flag& f : flags) {
        AttributeWidget* w = f.help ? AttributeWidget::addRow(QLatin1String(f.caption), QLatin1String(f.help), parent)
                                    : AttributeWidget::addRow(QLatin1String(f.caption), parent);
        w->addBoolTool(f.value);
        if (f.help) w->addStretchTool(1);
        w->boolConnect(this, f.slot, f.signal);
        list.append(w);
    }
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemSbSpringForce::save(QDataStream& stream) const {
    // The base's data sits inside the block, so restore has to open the block before it calls the
    // base. The two activation flags come last because they exist only from version 1.
    SaveBlock block(stream, 1, blockName);
    PlotItem::save(stream);
    stream << qint32(forceType_) << hasJoint_ << deltaCurrentStored_ << lowerLimit_ << upperLimit_
           << excludeBrokenSprings_ << plotActive_ << plotInactive_;
}

void PlotItemSbSpringForce::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        RestoreBlock block(stream, 1, blockName);
        PlotItem::restore(stream);
        qint32 type = forceType_;
        bool joint = hasJoint_, delta = deltaCurrentStored_, intact = excludeBrokenSprings_;
        bool active = plotActive_, inactive = plotInactive_;
        double lower = lowerLimit_, upper = upperLimit_;
        stream >> type >> joint >> delta >> lower >> upper >> intact;
        // A version 0 block ends before these flags; the item then keeps its present activation
        // settings, since the locals started from them.
        if (block.version() >= 1) stream >> active >> inactive;
        blockrestore::checkStream(stream, blockName);
        block.end();
        setForceType(type);
        setHasJoint(joint);
        setDeltaCurrentStored(delta);
        // A NaN limit would fail the range test in springValue for any force and hide every
        // spring, so a wide default takes its place.
        setLowerLimit(blockrestore::limitOrUnset(lower, -1e30));
        setUpperLimit(blockrestore::limitOrUnset(upper, 1e30));
        setExcludeBrokenSprings(intact);
        setPlotActive(active);
        setPlotInactive(inactive);
    });
}

void PlotItemSbSpringForce::clear() {
    PlotItem::clear();
    records_.clear();
}

void PlotItemSbSpringForce::generate(RenderTarget* target) {
    lines_.clear();
    records_.clear();
    PlotItem::generate(target);
    try {
        walk();
    } catch (...) {
        // An interrupted walk covers just part of the zones; its records are dropped before the
        // exception goes on, so mouse-over cannot report them.
        records_.clear();
        throw;
    }
}

// Splits the force into a part along n and the rest. With p1 = (0,0,0), p2 = (0,0,2), no joint and
// a force of (3,0,-4), n is (0,0,-1), the normal force is 4 and the remainder (3,0,0) has length
// 3. Within the limits, types 0 and 1 then show 4 and type 2 shows 3. A result with drawn false
// can still carry the normal force.
PlotItemSbSpringForce::Value PlotItemSbSpringForce::springValue(const morvellattice::ISpring& s, const DVect3& p1,
                                                                const DVect3& p2, bool fieldUnits) const {
    Value v;
    DVect3 force(0, 0, 0);
    if (const morvellattice::IFlatJoint* flat = s.flatJoint()) {
        // A null contact adds nothing, and a joint without contacts keeps a zero force: type 1
        // leaves it out, while type 0 draws it with value 0 if the limits include 0.
        const int32_t contacts = flat->elementCount();
        for (int32_t e = 0; e < contacts; ++e)
            if (const morvellattice::IFJcontact* c = flat->element(e)) force += c->force(fieldUnits);
    } else {
        // the whole force of the contact law, normal and shear parts
        force = s.normalForce(fieldUnits);
    }
    const DVect3 d = p1 - p2;
    // Coinciding ends would mean a division by zero; n stays the zero vector instead, and without
    // a joint the normal force is then 0.
    DVect3 n = d.mag() != 0.0 ? d / d.mag() : d;
    if (s.hasJointProp()) {
        const DVect3 j = s.jointNormal();
        // The joint normal may point either way along the spring, so it is turned to agree with n;
        // otherwise tension could read as compression. A j of (0,0,1) against n = (0,0,-1) has the
        // dot product -1 and becomes (0,0,-1). A dot product of 0 also turns it.
        n = n.dot(j) > 0.0 ? j : j * -1.0;
    }
    v.normal = force.dot(n);
    if (forceType_ == 1 && v.normal <= 0.0) return v;
    // With limits 10 to 100, a spring with normal force 2 and shear 50 is left out even when shear
    // is shown. Writing the test as a negated range also refuses a NaN normal force.
    if (!(lowerLimit_ <= v.normal && v.normal <= upperLimit_)) return v;
    switch (forceType_) {
    case 0:
    case 1:
        v.value = v.normal;
        break;
    case 2:
        v.value = (force - n * v.normal).mag();
        break;
    case 3:
    case 4: {
        double tensile = 0.0, toughness = 0.0;
        s.computeStrength(tensile, toughness);
        const double limit = forceType_ == 3 ? tensile : toughness;
        v.value = fieldUnits ? limit * poundForcePerNewton : limit;
        break;
    }
    // A type outside the list leaves drawn false, so walk adds neither a line nor a record.
    default:
        return v;
    }
    v.drawn = true;
    return v;
}

void PlotItemSbSpringForce::walk() {
    SbItemModel m;
    if (!m.open()) return;
    const int32_t zones = m.zoneCount();
    for (int32_t i = 0; i < zones; ++i) {
        if (!m.ready()) return;
        const morvellattice::IZoneSB* zone = m.zone(i);
        if (!zone) continue;
        // one of the two switches alone selects by activation; both or neither draw every zone
        if (plotActive_ != plotInactive_ && zone->isActive() != plotActive_) continue;
        for (const morvellattice::ISpring* s : zone->springs()) {
            if (!s) continue;
            if ((hasJoint_ && !s->hasJointProp()) || (excludeBrokenSprings_ && s->brokenState() != 0)) continue;
            const morvellattice::INode *a = nullptr, *b = nullptr;
            if (!m.ends(*zone, *s, &a, &b)) continue;
            // These stay unmapped because springValue compares their direction with the force and
            // the joint normal; the map is applied to the drawn vertices alone.
            const DVect3 p1 = a->position(m.units), p2 = b->position(m.units);
            const Value v = springValue(*s, p1, p2, m.units);
            if (!v.drawn) continue;
            // Takes the low 32 bits of the id and adds one, so id 41 is shown as 42. An id of -1
            // wraps to 0, the value processMouseOver passes over.
            const uint32_t id = uint32_t(uint64_t(s->id())) + 1;
            FArray<DVect3, 2> ends;
            ends.push_back(map_.transform(p1));
            ends.push_back(map_.transform(p2));
            // A refused line gets no record, which keeps records_[n] paired with line object n.
            if (lines_.addObject(ends, v.value, id) < 0) continue;
            const DVect3 middle = (p1 + p2) * 0.5;
            records_.push_back({id, float(middle.x()), float(middle.y()), float(middle.z()), float(v.value)});
        }
    }
}

QStringList PlotItemSbSpringForce::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const int n = sbPickedRecord(*this, target, point, records_.size());
    if (n < 0) return lines;
    const SbForceRecord& r = records_[size_t(n)];
    if (r.id == 0) return lines;
    lines << QStringLiteral("ID = %1 Pos=%2,%3,%4")
                 .arg(r.id)
                 .arg(double(r.x), 0, 'e', 3)
                 .arg(double(r.y), 0, 'e', 3)
                 .arg(double(r.z), 0, 'e', 3);
    lines << QStringLiteral("Force %1").arg(double(r.value), 0, 'e', 3);
    return lines;
}

bool PlotItemSbSpringForce::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    if (n >= records_.size()) return false;
    // walk pushes the first end node first, so this is that end after the map, whereas the
    // mouse-over text gives the unmapped middle.
    if (out) *out = lines_.getVertex(lines_.getObject(int(n)).first);
    return true;
}
