#pragma once
// The cursor over a parsed project tree through which the page readers walk
// it: a path from the root to the current node.

#include <QString>

namespace morvellattice {

class IDataBase {
public:
    virtual ~IDataBase() = default;

    // The root becomes the current node.
    virtual void reset() = 0;
    // Enters the first child named exactly name; false and no move when
    // there is none.
    virtual bool enter(const QString& name) = 0;
    // Steps to the parent; false and no move at the root.
    virtual bool leave() = 0;
    // Moves to the next sibling and returns true; from the last sibling it
    // moves to the first one and returns false; false and no move at the
    // root. A loop "while (next())" visits every later sibling and ends on
    // the first.
    virtual bool next() = 0;
    // For the first child named name: its value and its type's keyword
    // text; false and both left unchanged when there is none. The cursor
    // does not move.
    virtual bool find(const QString& name, QString& value, QString& type) = 0;
    virtual void value(QString& out) = 0;
    virtual void name(QString& out) = 0;
    // The keyword text of the current node's type.
    virtual void type(QString& out) = 0;
};

} // namespace morvellattice
