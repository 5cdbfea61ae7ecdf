/*
 * Keeps an ordered list of child entities and passes each operation on to them in that order,
 * leaving out a child whose skip flag for that operation is set. Results come back joined: word
 * lists and widgets appended, extents united, object numbers chained from one child to the next.
 * Children are not owned, so the list follows their destroyed signal.
 */
#include "cassel/Entity.h"

#include "cassel/RenderTarget.h"

#include "morvel/IParse.h"

namespace morvel3d {

Entity::Entity(QObject* parent) : QObject(parent) {}

// Children may outlive this entity, so their destroyed signals must no longer reach forget once
// the list is gone.
Entity::~Entity() {
    for (Entity* c : children_)
        disconnect(c, &QObject::destroyed, this, nullptr);
}

// Null, the entity itself and a child already in the list are ignored; a repeated insert therefore
// does not move the child to a new place.
void Entity::insertEntityPrivate(Entity* before, Entity* child) {
    if (!child || child == this || children_.contains(child)) return;
    const int at = before ? children_.indexOf(before) : -1;
    if (at < 0)
        children_ << child;
    else
        children_.insert(at, child);
    connect(child, &QObject::destroyed, this, &Entity::forget);
}

void Entity::removeEntity(Entity* child) {
    if (children_.removeAll(child)) disconnect(child, &QObject::destroyed, this, nullptr);
}

// By the time destroyed is emitted only the QObject part of the child is left, so the pointer may
// be compared but not used.
void Entity::forget(QObject* child) { children_.removeAll(static_cast<Entity*>(child)); }

void Entity::setSkipOperation(quint32 flags, bool on) {
    if (on)
        skip_ |= flags;
    else
        skip_ &= ~flags;
}

// With the window [10, 14) the numbers 12, 3, 10 give 2, 0, or 2, 3, 0 with keepOthers. The end is
// exclusive, so an empty window matches nothing.
QList<unsigned> Entity::toLocalPick(const QList<unsigned>& numbers, bool keepOthers) const {
    QList<unsigned> local;
    for (unsigned n : numbers) {
        if (n >= firstNumber_ && n < endNumber_)
            local << n - firstNumber_;
        else if (keepOthers)
            local << n;
    }
    return local;
}

int Entity::getObjectNumber(RenderTarget* target, const QPoint&, int index, bool keepOthers) const {
    if (!target || index < 0) return -1;
    const QList<unsigned> local = toLocalPick(target->getPIndices(), keepOthers);
    return index < local.size() ? int(local[index]) : -1;
}

// Children are paired by position, so both entities must have inserted theirs in the same order;
// surplus ones on either side are left alone. Only the flags of the receiving children count.
void Entity::copy(const Entity* other) {
    if (!other || other == this) return;
    const QList<Entity*>& theirs = other->children_;
    for (int i = 0; i < children_.size() && i < theirs.size(); ++i)
        if (!children_[i]->skips(SkipCopy)) children_[i]->copy(theirs[i]);
}

void Entity::initialize(RenderTarget* target) {
    for (Entity* c : children_)
        if (!c->skips(SkipInitialize)) c->initialize(target);
}

void Entity::reset(RenderTarget* target) {
    for (Entity* c : children_)
        if (!c->skips(SkipInitialize)) c->reset(target);
}

void Entity::clear() {
    for (Entity* c : children_)
        if (!c->skips(SkipClear)) c->clear();
}

unsigned Entity::render(RenderTarget* target, bool useAlpha, unsigned firstNumber) {
    unsigned next = firstNumber;
    // The maximum keeps numbering from running backwards: if next is 5 and a child returns 3, the
    // following child still starts at 5.
    for (Entity* c : children_)
        if (!c->skips(SkipRender)) next = std::max(next, c->render(target, useAlpha, next));
    return next;
}

void Entity::renderCaption(QPainter& painter, LegendBase* legend) {
    for (Entity* c : children_)
        if (!c->skips(SkipCaption)) c->renderCaption(painter, legend);
}

DCube Entity::getExtent() const {
    DCube extent;
    for (const Entity* c : children_)
        if (!c->skips(SkipExtent)) extent.expand(c->getExtent());
    return extent;
}

bool Entity::modify(morvel::IParse& parse) {
    bool any = false;
    // Passes repeat because one child's words may be followed by words of a child asked earlier. A
    // child must return true only when it took something, or the loop does not end.
    for (bool more = true; more;) {
        more = false;
        for (Entity* c : children_)
            if (!c->skips(SkipModify) && c->modify(parse)) more = any = true;
    }
    return any;
}

QStringList Entity::getCommandSwitches() const {
    QStringList words;
    for (const Entity* c : children_)
        if (!c->skips(SkipSwitches)) words << c->getCommandSwitches();
    return words;
}

QStringList Entity::getHelp() const {
    QStringList lines;
    for (const Entity* c : children_)
        if (!c->skips(SkipHelp)) lines << c->getHelp();
    return lines;
}

AWList Entity::addControls(QWidget* parent) {
    AWList widgets;
    for (Entity* c : children_)
        if (!c->skips(SkipControls)) widgets << c->addControls(parent);
    return widgets;
}

AWList Entity::addCaptionControls(QWidget* parent) {
    AWList widgets;
    for (Entity* c : children_)
        if (!c->skips(SkipCaptionControls)) widgets << c->addCaptionControls(parent);
    return widgets;
}

void Entity::save(QDataStream& stream) const {
    for (const Entity* c : children_)
        if (!c->skips(SkipSave)) c->save(stream);
}

// Blocks carry over by order alone here, so a child kept out of saving must be kept out of
// restoring too.
void Entity::restore(QDataStream& stream) {
    for (Entity* c : children_)
        if (!c->skips(SkipRestore)) c->restore(stream);
}

} // namespace morvel3d
