#pragma once
// One element of a range: a test of the model's objects (things) that the
// kernel makes, with a "not" switch that negates it. Elements are created
// from a prototype of their kind (create) and copied only between elements
// of one kind.

#include <QString>

class QObject;

namespace morvel {
class IThing;
}

namespace morvel3d {

class IRange;

class IRangeElement {
public:
    // The kind's name, e.g. "Project Range".
    virtual QString getName() const = 0;
    virtual bool getNot() const = 0;
    virtual void setNot(bool on) = 0;
    // A new element of the same kind with the kind's defaults.
    virtual IRangeElement* create() const = 0;
    // Takes the values (the not switch included) of an element of the same
    // kind; an element of another kind leaves this one as it was.
    virtual void copy(const IRangeElement* other) = 0;
    // Deletes the element.
    virtual void destroy() = 0;
    // The element's signals, when it has any.
    virtual QObject* getQObject() { return nullptr; }
    // Whether the thing lies in the element, before the not switch.
    virtual bool contains(const morvel::IThing* thing) const = 0;
    // The named range the element stands for, by name and as found now;
    // empty and null for other kinds.
    virtual QString getRangeName() const { return QString(); }
    virtual const IRange* findRange() const { return nullptr; }
    // The membership with the not switch applied.
    bool isIn(const morvel::IThing* thing) const { return contains(thing) != getNot(); }

protected:
    virtual ~IRangeElement() = default;
};

} // namespace morvel3d
