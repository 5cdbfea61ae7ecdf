/*
 * Holds the geometry and attributes that display items build on: vertices are appended, closed
 * into objects with a label, value and id, and later drawn by a derived renderMe. Vertices from
 * pending_ onward belong to no object yet. Colour list, contour and scale are either shared with
 * the caller or owned here, and that difference decides what is shown in controls, copied and
 * saved. render reserves a range of object numbers and wraps the drawing, while the picking
 * helpers turn a screen point into a ray and find the nearest point. Saving writes the derived
 * fields first, then the common ones.
 */
#include "cassel/DI2Vertex.h"

#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/RenderTarget.h"
#include "cassel/SaveBlock.h"

#include "gorsk/Exception.h"

#include <QDataStream>
#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvel3d {

namespace {
// The operations an unused attribute is left out of. Saving is not among them, so setUses does not
// alter what a block contains.
constexpr quint32 keptOut = Entity::SkipModify | Entity::SkipSwitches | Entity::SkipHelp | Entity::SkipControls |
                            Entity::SkipCaptionControls | Entity::SkipCaption;
} // namespace

DI2Vertex::DI2Vertex(AttList* list, AttContour* contour, AttScale* scale, QObject* parent)
    : Entity(parent), list_(list), contour_(contour), scale_(scale) {
    // A null argument makes the item create and own the attribute; otherwise ownList_ stays empty
    // and list_ points at the caller's, which must outlive its use here. Contour and scale follow
    // the same pattern.
    if (!list_) {
        ownList_ = std::make_unique<AttList>();
        list_ = ownList_.get();
        list_->setName(QStringLiteral("Colors"));
    }
    if (!contour_) {
        ownContour_ = std::make_unique<AttContour>();
        contour_ = ownContour_.get();
        contour_->setName(QStringLiteral("Contour"));
    }
    if (!scale_) {
        ownScale_ = std::make_unique<AttScale>();
        scale_ = ownScale_.get();
        scale_->setName(QStringLiteral("Scale"));
    }
    point_.setName(QStringLiteral("Points"));
    line_.setName(QStringLiteral("Lines"));
    setUp(list_, bool(ownList_));
    setUp(contour_, bool(ownContour_));
    setUp(scale_, bool(ownScale_));
    setUp(&point_, true);
    setUp(&line_, true);
    // A default that derived constructors replace with their own set.
    setUses(UsesList);
}

DI2Vertex::~DI2Vertex() = default;

void DI2Vertex::setUp(Entity* attribute, bool own) {
    // Shared attributes are connected too, so a change made through another item also redraws this
    // one.
    connect(attribute, &Entity::changed, this, &Entity::changed);
    connect(attribute, &Entity::renderRequired, this, &Entity::renderRequired);
    if (!own) return;
    insertEntityPrivate(nullptr, attribute);
    // the item's own block holds its attributes
    attribute->setSkipOperation(SkipSave | SkipRestore | SkipCopy | SkipClear, true);
}

void DI2Vertex::setUses(unsigned uses) {
    uses_ = uses;
    // Shared attributes give null pointers here and are skipped, as their controls are not this
    // item's to switch.
    const std::pair<Entity*, unsigned> parts[] = {{ownList_.get(), UsesList},
                                                  {ownContour_.get(), UsesContour},
                                                  {ownScale_.get(), UsesScale},
                                                  {&point_, UsesPoint},
                                                  {&line_, UsesLine}};
    for (const auto& [attribute, bit] : parts) {
        if (!attribute) continue;
        bool on = (uses & bit) != 0;
        // The contour also needs colouring by magnitude to be on or on offer, which is why both
        // setters of those flags call setUses again.
        if (bit == UsesContour) on = on && (usesByMagnitude_ || byMagnitude_);
        attribute->setSkipOperation(keptOut, !on);
    }
}

void DI2Vertex::addVertex(const DVect3& position, bool edge) { addValuedVertex(position, 0.0, edge); }

void DI2Vertex::addValuedVertex(const DVect3& position, double value, bool edge) {
    // The three lists grow together, so one index serves for a vertex's position, edge flag and
    // value.
    vertices_.push_back(position);
    edges_.push_back(edge);
    values_.push_back(value);
}

DVect3 DI2Vertex::getVertex(int n) const { return n >= 0 && n < vertices_.size() ? vertices_[n] : DVect3(); }

DI2Vertex::Object DI2Vertex::getObject(int n) const { return n >= 0 && n < objects_.size() ? objects_[n] : Object(); }

int DI2Vertex::getColorIndex(int n) const { return n >= 0 && n < objects_.size() ? objects_[n].label : -1; }

double DI2Vertex::getObjectValue(int n) const { return n >= 0 && n < objects_.size() ? objects_[n].value : 0.0; }

quint64 DI2Vertex::getID(int n) const { return n >= 0 && n < objects_.size() ? objects_[n].id : 0; }

// Turns the vertices from pending_ on into one object. With pending_ 4 and 7 vertices the object
// gets first 4 and count 3, and pending_ becomes 7; had minimum been 4, the three vertices would
// be dropped and -1 returned. An object therefore has at least one vertex.
int DI2Vertex::closeObject(int label, double value, quint64 id, int minimum) {
    const int count = vertices_.size() - pending_;
    if (count < std::max(1, minimum)) {
        vertices_.resize(pending_);
        edges_.resize(pending_);
        values_.resize(pending_);
        return -1;
    }
    Object o;
    o.first = pending_;
    o.count = count;
    o.label = label;
    o.value = value;
    o.id = id;
    objects_.push_back(o);
    pending_ = vertices_.size();
    return objects_.size() - 1;
}

int DI2Vertex::addSingle(const DVect3& position, int label, double value, quint64 id) {
    // vertices added without an object are not one of this object's
    vertices_.resize(pending_);
    edges_.resize(pending_);
    values_.resize(pending_);
    addVertex(position, true);
    // The value enters the contour's range here, while closeObject just stores it, so objects
    // closed directly need their own noteValue call.
    noteValue(value);
    return closeObject(label, value, id, 1);
}

void DI2Vertex::noteValue(double value) {
    // Infinities and NaN are kept out, as one of them would spoil the range.
    if (contour_ && std::isfinite(value)) contour_->addValue(value);
}

void DI2Vertex::clear() {
    vertices_.clear();
    edges_.clear();
    values_.clear();
    objects_.clear();
    // Left at its old value, pending_ would make the next closeObject compute a negative count.
    pending_ = 0;
    if (contour_) contour_->clear();
}

bool DI2Vertex::shown(int n) const {
    // Label switches apply just to colouring by label in index mode. Labels outside the list have
    // no switch and stay visible.
    if (byMagnitude_ || !list_->getIndexMode()) return true;
    const int label = objects_[n].label;
    return label < 0 || label >= list_->size() || list_->getBool(label);
}

QColor DI2Vertex::valueColour(double value) const { return contour_->colorOf(value); }

QColor DI2Vertex::colour(int n) const {
    if (byMagnitude_) return valueColour(objects_[n].value);
    const int label = objects_[n].label;
    if (usesIndex_ && label >= 0 && label < list_->size()) return list_->getColor(label);
    return list_->getColor();
}

void DI2Vertex::setObjectColour(RenderTarget* target, int n, unsigned number, quint8 alpha) const {
    // While picking, the colour carries the object number, so it is set without alpha.
    if (target->getPickingMode())
        target->setColor(number);
    else
        target->setColor(colour(n), alpha);
}

double DI2Vertex::modelSize(RenderTarget* target) const {
    DCube extent = target ? target->getModelExtent() : DCube();
    // Falls back from the target's extent to the item's own and then to 1, so a single point still
    // gives a usable positive size.
    if (extent.isEmpty() || extent.size().mag() == 0) extent = getExtent();
    const double size = extent.isEmpty() ? 0.0 : extent.size().mag();
    return size > 0 && std::isfinite(size) ? size : 1.0;
}

double DI2Vertex::drawingScale(double largestMagnitude, RenderTarget* target) {
    const double before = scale_->getScale();
    {
        // This runs during rendering. Signals forwarded by setUp would ask for another render from
        // inside this one, so they are blocked and scaleChanged is emitted afterwards, when the
        // value really differs.
        const QSignalBlocker quiet(scale_);
        scale_->calcAutoScale(largestMagnitude, modelSize(target));
    }
    if (scale_->getScale() != before) emit scale_->scaleChanged(scale_->getScale());
    return scale_->getScale();
}

unsigned DI2Vertex::render(RenderTarget* target, bool useAlpha, unsigned firstNumber) {
    setFirstObjectNumber(firstNumber);
    // The range is reserved even when nothing is drawn, so later items get the same numbers in the
    // opaque and translucent passes. Starting at 100 with 12 pickable parts, the next item starts
    // at 112.
    const unsigned next = firstNumber + pickCount();
    setEndObjectNumber(next);
    const bool translucent = alpha_ < 255;
    // An item with alpha 255 is drawn when useAlpha is false and a translucent one when it is
    // true, so one pass of the two draws it.
    if (target && useAlpha == translucent && !objects_.isEmpty()) {
        target->pushAll();
        try {
            renderMe(target, alpha_, firstNumber);
        } catch (...) {
            // The target's state must be popped on an exception as well, or pushes and pops would
            // no longer match.
            target->popAll();
            throw;
        }
        target->popAll();
    }
    return next;
}

void DI2Vertex::renderMe(RenderTarget*, quint8, unsigned) {}

// The ray joins the points under the pixel at window depths 0 and 1.
void DI2Vertex::pickRay(RenderTarget* target, const QPoint& point, DVect3* a, DVect3* b) {
    *a = target->windowToReal(point, 0.0);
    *b = target->windowToReal(point, 1.0);
}

DVect3 DI2Vertex::nearestOnSegment(const DVect3& p, const DVect3& q, const DVect3& a, const DVect3& b,
                                   double* distance) {
    // closest points of the segment p + s (q - p), s in [0, 1], and the line
    // a + t (b - a)
    const DVect3 u = q - p, v = b - a, w = p - a;
    const double uu = u.dot(u), uv = u.dot(v), vv = v.dot(v), uw = u.dot(w), vw = v.dot(w);
    // Zero when segment and ray are parallel, where s falls back to 0 and p is taken. For a
    // segment from (0,0,0) to (2,0,0) and a ray through (1,1,-1) and (1,1,1), d is 16, s is 8 / 16
    // = 0.5, x is (1,0,0) and the distance is 1.
    const double d = uu * vv - uv * uv;
    double s = 0.0;
    if (uu > 0) s = d > 1e-300 ? (uv * vw - vv * uw) / d : 0.0;
    s = std::clamp(s, 0.0, 1.0);
    const DVect3 x = p + u * s;
    // Computed from the clamped point, so the distance is right when the nearest place is an end
    // of the segment.
    const double t = vv > 0 ? (x - a).dot(v) / vv : 0.0;
    if (distance) *distance = (a + v * t - x).mag();
    return x;
}

bool DI2Vertex::getIntersection(RenderTarget* target, const QPoint& point, unsigned index, DVect3* position) const {
    if (!target || index >= unsigned(objects_.size())) return false;
    const Object& o = objects_[int(index)];
    DVect3 a, b;
    pickRay(target, point, &a, &b);
    double best = std::numeric_limits<double>::infinity();
    for (int i = o.first; i < o.first + o.count; ++i) {
        double d = 0;
        // A segment with equal ends reduces nearestOnSegment to the vertex itself, so the result
        // is the object's vertex closest to the ray.
        const DVect3 x = nearestOnSegment(vertices_[i], vertices_[i], a, b, &d);
        if (d < best) {
            best = d;
            if (position) *position = x;
        }
    }
    return true;
}

DCube DI2Vertex::getExtent() const {
    DCube extent;
    // Covers vertices alone, including pending ones; lengths a derived class draws out from them
    // are not counted.
    for (const DVect3& v : vertices_)
        extent.expand(v);
    return extent;
}

void DI2Vertex::renderCaption(QPainter& painter, LegendBase* legend) {
    Entity::renderCaption(painter, legend);
    if (!legend || !captionLabels) return;
    if (byMagnitude_ && (uses_ & UsesContour)) {
        // at most maximumCaptionBands lines, each of whole bands
        const int bands = contour_->bandCount();
        // Rounded up: with 25 bands and a limit of 10 lines, each line spans 3 bands and there are
        // 9 lines. The last would end past the range, hence the min with the maximum below.
        const int per = (bands + maximumCaptionBands - 1) / maximumCaptionBands;
        const double lo = contour_->getMinimum(), step = contour_->getInterval() * per;
        // Counts down so that the highest values come first.
        for (int i = (bands + per - 1) / per - 1; i >= 0; --i) {
            const double from = lo + step * i, to = std::min(contour_->getMaximum(), from + step);
            legend->addColor(painter, QStringLiteral("%1 to %2").arg(from, 0, 'g', 4).arg(to, 0, 'g', 4),
                             contour_->colorOf(0.5 * (from + to)), 2);
        }
        return;
    }
    if (!(uses_ & UsesList) || !usesIndex_) return;
    for (int i = 0; i < list_->size(); ++i)
        if (list_->getBool(i)) legend->addColor(painter, list_->getLabel(i), list_->getColor(i), 2);
}

AWList DI2Vertex::addControls(QWidget* parent) {
    AWList widgets;
    if (usesByMagnitude_) {
        AttributeWidget* w = AttributeWidget::addRow(QStringLiteral("Color by Magnitude"), parent);
        w->addBoolTool(byMagnitude_);
        w->boolConnect(this, SLOT(setColorByMagnitude(bool)), SIGNAL(colorByMagnitudeChanged(bool)));
        widgets << w;
    }
    return widgets + Entity::addControls(parent);
}

void DI2Vertex::setColorByMagnitude(bool on) {
    if (on == byMagnitude_) return;
    byMagnitude_ = on;
    // Runs before the signals, so listeners find the contour's controls already switched.
    setUses(uses_);
    emit colorByMagnitudeChanged(on);
    emit changed();
    emit renderRequired();
}

void DI2Vertex::setUsesColorByMagnitude(bool on) {
    usesByMagnitude_ = on;
    setUses(uses_);
}

void DI2Vertex::setUsesColorIndex(bool on) {
    if (on == usesIndex_) return;
    usesIndex_ = on;
    emit changed();
    emit renderRequired();
}

void DI2Vertex::copy(const Entity* other) {
    const auto* o = qobject_cast<const DI2Vertex*>(other);
    if (!o || o == this) return;
    Entity::copy(other);
    // Copied only where both items own the attribute, so neither a shared one is overwritten nor
    // its contents taken over. Vertices and objects are not copied.
    if (ownList_ && o->ownList_) list_->copy(o->list_);
    if (ownContour_ && o->ownContour_) contour_->copy(o->contour_);
    if (ownScale_ && o->ownScale_) scale_->copy(o->scale_);
    point_.copy(&o->point_);
    line_.copy(&o->line_);
    captionLabels = o->captionLabels;
    usesIndex_ = o->usesIndex_;
    usesByMagnitude_ = o->usesByMagnitude_;
    setColorByMagnitude(o->byMagnitude_);
}

void DI2Vertex::save(QDataStream& stream) const {
    SaveBlock block(stream, blockVersion(), blockName());
    // restore reads in this same order, derived fields before the common ones.
    saveFields(stream);
    saveBase(stream);
}

void DI2Vertex::restore(QDataStream& stream) {
    RestoreBlock block(stream, blockVersion(), blockName());
    restoreFields(stream, block.version());
    restoreBase(stream);
}

void DI2Vertex::saveBase(QDataStream& stream) const {
    stream << byMagnitude_ << usesIndex_ << captionLabels;
    // an own attribute's block follows its presence flag
    for (const Entity* a : {static_cast<const Entity*>(ownList_.get()), static_cast<const Entity*>(ownContour_.get()),
                            static_cast<const Entity*>(ownScale_.get())}) {
        stream << bool(a);
        if (a) a->save(stream);
    }
    point_.save(stream);
    line_.save(stream);
}

void DI2Vertex::restoreBase(QDataStream& stream) {
    // The flags are held in locals until the attribute blocks have been read, so an exception on
    // the way leaves them unchanged.
    bool byMagnitude = byMagnitude_, usesIndex = usesIndex_, caption = captionLabels;
    stream >> byMagnitude >> usesIndex >> caption;
    if (stream.status() != QDataStream::Ok)
        throw Exception(QStringLiteral("The %1 block is damaged.").arg(blockName()));
    for (Entity* a : {static_cast<Entity*>(ownList_.get()), static_cast<Entity*>(ownContour_.get()),
                      static_cast<Entity*>(ownScale_.get())}) {
        bool present = false;
        stream >> present;
        if (stream.status() != QDataStream::Ok)
            throw Exception(QStringLiteral("The %1 block is damaged.").arg(blockName()));
        // a block written with an attribute this item shares is skipped
        if (present && a)
            a->restore(stream);
        else if (present)
            skipBlock(stream);
    }
    point_.restore(stream);
    line_.restore(stream);
    usesIndex_ = usesIndex;
    captionLabels = caption;
    setColorByMagnitude(byMagnitude);
    // Emitted even if setColorByMagnitude has done so, because it stays silent when its flag is
    // unchanged though other settings were replaced.
    emit changed();
    emit renderRequired();
}

// Reads the header to learn the block's name, seeks back and reads it again under that name, which
// needs a seekable device. The largest quint32 stands where restore passes the item's own version.
void DI2Vertex::skipBlock(QDataStream& stream) {
    RestoreBlock skipped;
    quint32 magic = 0;
    QString name;
    // the header names the class; reading it as its own class skips it
    const qint64 at = stream.device() ? stream.device()->pos() : -1;
    stream >> magic >> name;
    if (stream.status() != QDataStream::Ok || at < 0 || !stream.device()->seek(at))
        throw Exception(QStringLiteral("The %1 block is damaged.").arg(blockName()));
    skipped.restoreHeader(stream, std::numeric_limits<quint32>::max(), name);
}

} // namespace morvel3d
