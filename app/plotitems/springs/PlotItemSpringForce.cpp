/*
 * Draws lattice springs as lines coloured by a force or strength, after filtering them by joint,
 * broken state and normal force. The setters store a choice, announce it and ask for a rebuild;
 * walk() then reads those fields afresh and fills lines_ and records_ side by side. Picking and
 * the caption work from the records and the chosen type. copy() and restoreBlock() go through the
 * same setters, so controls connected to the signals follow along.
 */
#include "plotitems/springs/PlotItemSpringForce.h"

#include "plotitems/springs/SpringItemModel.h"
#include "plotitems/springs/SpringItemText.h"

#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include "core/IFlatJoint.h"
#include "core/ILattice.h"
#include "core/ISpring.h"

#include "gorsk/Exception.h"

#include <cmath>
#include <limits>

namespace {

const char* const blockName = "PlotItemSpringForce";
// Must equal the length of forceTypeNames() and cover the cases in walk(); the caption and
// restoreBlock() use it as their bound.
constexpr int forceTypeCount = 5;
// Range of the limit editors, far wider than the default limits of plus and minus noLimit (1e30),
// so those defaults fit inside it.
constexpr double largest = std::numeric_limits<double>::max();

// A limit read from a file: a NaN is no limit.
double limitOrNone(double value, double none) { return std::isnan(value) ? none : value; }

} // namespace

PlotItemSpringForce::PlotItemSpringForce(QObject* parent) : SpringRecordItem(parent), lines_(nullptr, nullptr) {
    insertEntityPrivate(nullptr, &lines_);
    insertEntityPrivate(nullptr, &map_);
    regenerateOn(lines_, true);
    connect(lines_.getAttContour(), &morvel3d::Entity::changed, this, [this] { regenerateRequired(true); });
    regenerateOn(map_);
}

PlotItemSpringForce::~PlotItemSpringForce() = default;

// The position in this list is the force type itself, used by the control, the switch in walk()
// and the save block. Reordering the names would change the meaning of saved plots.
QStringList PlotItemSpringForce::forceTypeNames() {
    return {QStringLiteral("normal"), QStringLiteral("normal tension"), QStringLiteral("shear"),
            QStringLiteral("limit force total"), QStringLiteral("limit force difference")};
}

// The early return on an equal value stops a signal from echoing between the control and the item,
// and avoids a needless rebuild. The field is stored before the signal goes out, so a receiver
// that asks the getter sees the new type. The range is not checked here; walk() and the caption
// cope with a type outside the list.
void PlotItemSpringForce::setForceType(int type) {
    if (type == forceType_) return;
    forceType_ = type;
    emit forceTypeChanged(type);
    regenerateRequired(true);
}

void PlotItemSpringForce::setHasJoint(bool on) {
    if (on == hasJoint_) return;
    hasJoint_ = on;
    emit hasJointChanged(on);
    regenerateRequired(true);
}

void PlotItemSpringForce::setExcludeBrokenSprings(bool on) {
    if (on == excludeBroken_) return;
    excludeBroken_ = on;
    emit excludeBrokenSpringsChanged(on);
    regenerateRequired(true);
}

void PlotItemSpringForce::setDeltaCurrentStored(bool on) {
    if (on == deltaCurrentStored_) return;
    deltaCurrentStored_ = on;
    emit deltaCurrentStoredChanged(on);
    regenerateRequired(true);
}

// A NaN never equals the stored limit and would fail the range test in walk() for each spring,
// which is why restoreBlock() replaces NaN before it calls this.
void PlotItemSpringForce::setLowerLimit(const double& limit) {
    if (limit == lowerLimit_) return;
    lowerLimit_ = limit;
    emit lowerLimitChanged(limit);
    regenerateRequired(true);
}

void PlotItemSpringForce::setUpperLimit(const double& limit) {
    if (limit == upperLimit_) return;
    upperLimit_ = limit;
    emit upperLimitChanged(limit);
    regenerateRequired(true);
}

// Using the setters means that just the fields that differ emit a signal and ask for a rebuild. An
// item of another class gets no further than the base's part.
void PlotItemSpringForce::copy(const morvel3d::Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemSpringForce*>(other);
    if (!o) return;
    setForceType(o->forceType_);
    setHasJoint(o->hasJoint_);
    setDeltaCurrentStored(o->deltaCurrentStored_);
    setLowerLimit(o->lowerLimit_);
    setUpperLimit(o->upperLimit_);
    setExcludeBrokenSprings(o->excludeBroken_);
}

// Works in model coordinates throughout: the force is split along n first, and the map is applied
// only to the end points handed to lines_. The filters run from cheap to costly, so a spring that
// is left out is dropped before its strength is computed.
void PlotItemSpringForce::walk() {
    SpringItemModel m;
    if (!m.open(true)) return;
    const int64_t count = m.lattice->springCount();
    FArray<DVect3, 32> line;
    for (int64_t i = 0; i < count; ++i) {
        const morvellattice::ISpring* spring = m.lattice->spring(i);
        if (!m.ready()) return;
        if (!spring) continue;
        const bool jointed = spring->hasJointProp();
        if (hasJoint_ && !jointed) continue;
        if (excludeBroken_ && spring->brokenState() != 0) continue;
        const DVect3 p1 = m.lattice->nodePosition(spring->end1(), m.units);
        const DVect3 p2 = m.lattice->nodePosition(spring->end2(), m.units);
        // F: the total force, or the sum of the flat joint's contact forces
        DVect3 force;
        if (const morvellattice::IFlatJoint* joint = spring->flatJoint()) {
            const int32_t contacts = joint->elementCount();
            for (int32_t k = 0; k < contacts; ++k)
                force += joint->element(k)->force(m.units);
        } else {
            force = spring->normalForce(m.units);
        }
        // n: from the second end to the first; a joint's normal turned towards it
        const double length = (p1 - p2).mag();
        // Coincident end nodes would divide by zero; the zero vector is kept instead. For an
        // unjointed spring N is then 0, so "normal tension" skips it and "shear" shows the full
        // size of F.
        DVect3 n = length > 0.0 ? (p1 - p2) / length : p1 - p2;
        if (jointed) {
            const DVect3 normal = spring->jointNormal();
            // Makes the sign of N independent of which way the joint normal was stored. With n =
            // (0,0,1) and a normal of (0,0,-1) the dot product is -1, so the normal is reversed to
            // (0,0,1). A dot product of exactly 0 also reverses it.
            n = normal.dot(n) > 0.0 ? normal : normal * -1.0;
        }
        // Must come before the projection, so that the tension test, the limits and the shear
        // value all see the difference.
        if (deltaCurrentStored_) force -= spring->shearForce(m.units); // the stored force
        const double normalForce = force.dot(n);
        if (forceType_ == 1 && normalForce <= 0.0) continue;
        // The limits are inclusive and apply to N even when another quantity is drawn. Written as
        // a negated range so that a NaN force, which passes the tension test above, is dropped
        // here.
        if (!(lowerLimit_ <= normalForce && normalForce <= upperLimit_)) continue;
        double value = 0.0;
        switch (forceType_) {
        case 0:
        case 1:
            value = normalForce;
            break;
        case 2:
            // What is left of F once its part along n is taken away. For F = (3,0,4) and n =
            // (0,0,1), N is 4, the rest is (3,0,0) and the value is 3.
            value = (force - n * normalForce).mag();
            break;
        case 3:
        case 4: {
            double tensile = 0.0, toughness = 0.0;
            // One call yields both strengths and the type picks one. "Current minus Stored" does
            // not alter these values, though it can still change which springs pass the limits.
            spring->computeStrength(tensile, toughness);
            value = forceType_ == 3 ? tensile : toughness;
            break;
        }
        // A type outside the list draws the springs with the value 0.
        default:
            break;
        }
        line.clear();
        line.push_back(map_.transform(p1));
        line.push_back(map_.transform(p2));
        // The line carries the spring's own id, not a running number. A record is added only for
        // an accepted line, so the two stay in step.
        if (lines_.addObject(line, value, quint64(spring->id())) < 0) continue;
        springitems::SpringForceRecord r;
        r.id = spring->id();
        // Taken from the unmapped ends, so a pick reports the place in the model and not where the
        // map drew it.
        const DVect3 mid = (p1 + p2) * 0.5;
        r.midpoint[0] = float(mid.x());
        r.midpoint[1] = float(mid.y());
        r.midpoint[2] = float(mid.z());
        r.value = float(value);
        records_.push_back(r);
    }
}

// Ids count from 0 in the record and from 1 in the text: id 0 is shown as 1.
QStringList PlotItemSpringForce::pickLines(const springitems::SpringForceRecord& r) const {
    return {SpringItemText::idAndPosition(r.id + 1, r.midpoint),
            QStringLiteral("Force %1").arg(SpringItemText::exp3(double(r.value)))};
}

void PlotItemSpringForce::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (!legend) return;
    QString line = QStringLiteral("Force: ");
    // Guards the list index, since setForceType() accepts any integer.
    if (forceType_ >= 0 && forceType_ < forceTypeCount) line += forceTypeNames()[forceType_];
    // The unit depends on the description's unit system, so without a description none is written.
    if (SpringItemModel::description())
        line += SpringItemModel::fieldUnits() ? QStringLiteral(" (lbf)") : QStringLiteral(" (N)");
    legend->add(painter, line, 4, true);
    if (records_.empty()) SpringItemText::addLine(painter, legend, QStringLiteral("No springs to show"));
}

// Builds one row for each setting and appends the base's controls last. Each tool starts from the
// current field and is then tied to its setter and change signal.
morvel3d::AWList PlotItemSpringForce::addControls(QWidget* parent) {
    morvel3d::AWList list;
    auto row = [&](const QString& caption, const QString& help) {
        morvel3d::AttributeWidget* w = morvel3d::AttributeWidget::addRow(caption, parent);
        if (!help.isEmpty()) w->setWhatsThis(help);
        list.append(w);
        return w;
    };
    morvel3d::AttributeWidget* lower = row(QStringLiteral("Lower Limit"), QString());
    lower->addDoubleTool(lowerLimit_, -largest, largest);
    lower->addStretchTool(1);
    // SLOT and SIGNAL turn signatures into text that the compiler does not check, so a renamed
    // slot or changed argument type must be altered here too.
    lower->doubleConnect(this, SLOT(setLowerLimit(const double&)), SIGNAL(lowerLimitChanged(const double&)));
    morvel3d::AttributeWidget* upper = row(QStringLiteral("Upper Limit"), QString());
    upper->addDoubleTool(upperLimit_, -largest, largest);
    upper->addStretchTool(1);
    upper->doubleConnect(this, SLOT(setUpperLimit(const double&)), SIGNAL(upperLimitChanged(const double&)));
    morvel3d::AttributeWidget* type =
        row(QStringLiteral("Force"), QStringLiteral("Specifies\\indicates normal or shear force"));
    type->addListTool(forceTypeNames(), forceType_);
    type->addStretchTool(1);
    type->listConnect(this, SLOT(setForceType(int)), SIGNAL(forceTypeChanged(int)));
    morvel3d::AttributeWidget* joint =
        row(QStringLiteral("Has Joint"), QStringLiteral("Plot only springs that have joint"));
    joint->addBoolTool(hasJoint_);
    joint->addStretchTool(1);
    joint->boolConnect(this, SLOT(setHasJoint(bool)), SIGNAL(hasJointChanged(bool)));
    morvel3d::AttributeWidget* intact =
        row(QStringLiteral("Exclude broken springs"), QStringLiteral("Plot only springs that are intact"));
    intact->addBoolTool(excludeBroken_);
    intact->addStretchTool(1);
    intact->boolConnect(this, SLOT(setExcludeBrokenSprings(bool)), SIGNAL(excludeBrokenSpringsChanged(bool)));
    morvel3d::AttributeWidget* delta =
        row(QStringLiteral("Current minus Stored"), QStringLiteral("Plot current minus stored forces"));
    delta->addBoolTool(deltaCurrentStored_);
    delta->addStretchTool(1);
    delta->boolConnect(this, SLOT(setDeltaCurrentStored(bool)), SIGNAL(deltaCurrentStoredChanged(bool)));
    list.append(PlotItem::addControls(parent));
    return list;
}

bool PlotItemSpringForce::getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n,
                                             DVect3* out) {
    return objectPosition(lines_, target, point, n, out);
}

// The order here is the file format. The type is written as qint32 to fix its width, and a new
// field has to go at the end under a higher version number.
void PlotItemSpringForce::save(QDataStream& stream) const {
    morvel3d::SaveBlock block(stream, 4, QLatin1String(blockName));
    PlotItem::save(stream);
    stream << qint32(forceType_) << hasJoint_ << deltaCurrentStored_ << lowerLimit_ << upperLimit_ << excludeBroken_;
}

// Reads into locals, checks, and only then applies, so a refused type leaves this item's own
// settings as they were, although the base's part has already been restored.
void PlotItemSpringForce::restoreBlock(QDataStream& stream) {
    morvel3d::RestoreBlock block(stream, 4, QLatin1String(blockName));
    PlotItem::restore(stream);
    qint32 type = 0;
    bool joint = hasJoint_, delta = deltaCurrentStored_, intact = excludeBroken_;
    double lower = lowerLimit_, upper = upperLimit_;
    const quint32 version = block.version();
    // Each version adds fields after those of the one before. A version 2 block yields type, joint
    // and delta, while the limits and the broken-spring switch keep the item's present values.
    stream >> type;
    if (version >= 1) stream >> joint;
    if (version >= 2) stream >> delta;
    if (version >= 3) stream >> lower >> upper;
    if (version >= 4) stream >> intact;
    block.end();
    if (type < 0 || type >= forceTypeCount)
        throw Exception("The plot block %1 holds the force type %2, which is not one of the list", blockName, type);
    setForceType(type);
    setHasJoint(joint);
    setDeltaCurrentStored(delta);
    setLowerLimit(limitOrNone(lower, -noLimit));
    setUpperLimit(limitOrNone(upper, noLimit));
    setExcludeBrokenSprings(intact);
}
