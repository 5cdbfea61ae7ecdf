/*
 * Tests things against elements that the range owns, joined as a union or an intersection.
 * Elements arrive through addElement, which takes ownership, and end through their own destroy()
 * instead of delete. Named elements lead to other ranges by name, so isRecursive follows those
 * links to find a loop.
 */
#include "vessik/Range.h"

#include "vessik/IRangeElement.h"

#include <QStringList>

namespace morvel3d {

namespace {

// Depth-first walk of the named elements; path holds the names on the way.
bool leadsBack(const IRange& range, QStringList& path) {
    for (int i = 0; i < range.getNumberOfElements(); ++i) {
        const IRangeElement* e = range.getElement(i);
        const QString name = e ? e->getRangeName() : QString();
        if (name.isEmpty()) continue;
        // The name is compared before the lookup, so a range that its list does not hold yet is
        // still caught referring to itself: path [A, B] meeting an element that names "a" gives
        // true.
        if (path.contains(name, Qt::CaseInsensitive)) return true;
        const IRange* target = e->findRange();
        if (!target) continue;
        path.append(name);
        const bool back = leadsBack(*target, path);
        // Taken off again so that two elements side by side may name the same range; only a repeat
        // along one path is a loop.
        path.removeLast();
        if (back) return true;
    }
    return false;
}

} // namespace

Range::Range(const Range& other) : IRange() { copy(other); }

Range& Range::operator=(const Range& other) {
    if (this != &other) copy(other);
    return *this;
}

Range::~Range() { clearElements(); }

IRangeElement* Range::getElement(int index) const {
    return index >= 0 && index < int(elements_.size()) ? elements_[size_t(index)] : nullptr;
}

int Range::addElement(IRangeElement* element) {
    if (!element) return -1;
    elements_.push_back(element);
    return int(elements_.size()) - 1;
}

bool Range::removeElement(int index) {
    if (index < 0 || index >= int(elements_.size())) return false;
    elements_[size_t(index)]->destroy();
    elements_.erase(elements_.begin() + index);
    return true;
}

void Range::copy(const IRange& other) {
    if (&other == this) return;
    // copies first: other may hold elements of this range's named ranges
    std::vector<IRangeElement*> copies;
    for (int i = 0; i < other.getNumberOfElements(); ++i) {
        const IRangeElement* e = other.getElement(i);
        if (!e) continue;
        IRangeElement* c = e->create();
        if (!c) continue;
        c->copy(e);
        copies.push_back(c);
    }
    clearElements();
    elements_ = std::move(copies);
    name_ = other.getName();
    union_ = other.getUnion();
}

bool Range::isIn(const morvel::IThing* thing) const {
    // A range without elements holds every thing, in union mode too.
    if (elements_.empty()) return true;
    for (const IRangeElement* e : elements_) {
        const bool in = e->isIn(thing);
        if (union_ && in) return true;
        if (!union_ && !in) return false;
    }
    // Reached when no element decided: a union found no match, an intersection no miss.
    return !union_;
}

bool Range::isRecursive() const {
    QStringList path;
    if (!name_.isEmpty()) path.append(name_);
    return leadsBack(*this, path);
}

void Range::clearElements() {
    for (IRangeElement* e : elements_)
        e->destroy();
    elements_.clear();
}

} // namespace morvel3d
