#pragma once
// One node of a parsed project file: an element, an item or an attribute,
// owning its children by value.

#include "project/KW.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace morvellattice {

class Data {
public:
    // Child nodes in document order; the attribute children (type
    // KW::Attribute) of an element come first.
    QVector<Data> children;
    // An element keyword, an item type, or KW::Attribute.
    KW::Type type = KW::Unknown;
    // The element's character data, or the attribute's value.
    QString value;
    // The element's "name" attribute, else its type keyword; for an
    // attribute, the attribute's keyword.
    QString name;
    // The line of the file where the element starts (1-based); 0 for a
    // node that was not read from a file. Error texts cite it.
    int line = 0;

    explicit Data(const QString& name = QString(), KW::Type type = KW::Unknown, const QString& value = QString())
        : type(type), value(value), name(name) {}

    // Appends a new leaf child. The pointer stays valid until the next child
    // is added to this node; the tree must not be copied while it is held.
    Data* addChild(const QString& name, KW::Type type, const QString& value);
    // Appends a copy of node (with its subtree).
    Data* appendChild(const Data& node);
    // The first child in document order named exactly name, or null.
    Data* child(const QString& name);
    const Data* child(const QString& name) const;
    // The i-th child counted after the leading attribute children, or null
    // when i is negative or too large.
    const Data* elementAt(int i) const;
    QStringList childNames() const;
    void removeChildren() { children.clear(); }
    // Removes all children, empties value and name, and sets type 20.
    void clear();
    // Takes over type, value and name and drops all children.
    void assign(KW::Type t, const QString& v, const QString& n);
    // Takes over type, value and name of other; each of its children is
    // merged into this node's first child of the same name, or appended as
    // a copy when there is none.
    void merge(const Data& other);
    // Adds a KW::Double child for every line "set NAME = VALUE" of a text
    // file (the leading "set" removed, split at the first "=", both parts
    // trimmed). False when the file cannot be opened.
    bool readSettingsFile(const QString& path);
};

} // namespace morvellattice
