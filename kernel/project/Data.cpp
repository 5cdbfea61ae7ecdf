/*
 * Builds, searches and merges the nodes of a tree in which each node owns its children by value in
 * one vector. Lookups go through that vector in order, so the first of several equal names wins.
 * Adding a child can move its siblings in memory, which is why returned pointers are short-lived.
 */
#include "project/Data.h"

#include <QFile>
#include <QTextStream>

namespace morvellattice {

Data* Data::addChild(const QString& n, KW::Type t, const QString& v) {
    children.append(Data(n, t, v));
    return &children.last();
}

Data* Data::appendChild(const Data& node) {
    children.append(node);
    return &children.last();
}

Data* Data::child(const QString& n) {
    for (Data& c : children)
        if (c.name == n) return &c;
    return nullptr;
}

const Data* Data::child(const QString& n) const {
    for (const Data& c : children)
        if (c.name == n) return &c;
    return nullptr;
}

// With children attribute, attribute, A, B, index 1 skips two and returns B. An attribute placed
// after the first element would be counted.
const Data* Data::elementAt(int i) const {
    if (i < 0) return nullptr;
    int first = 0;
    while (first < children.size() && children[first].type == KW::Attribute)
        ++first;
    return first + i < children.size() ? &children[first + i] : nullptr;
}

QStringList Data::childNames() const {
    QStringList names;
    names.reserve(children.size());
    for (const Data& c : children)
        names.append(c.name);
    return names;
}

void Data::clear() {
    children.clear();
    value.clear();
    name.clear();
    type = KW::TypeKey;
}

void Data::assign(KW::Type t, const QString& v, const QString& n) {
    children.clear();
    type = t;
    value = v;
    name = n;
}

void Data::merge(const Data& other) {
    const Data from = other; // other may be this node or lie inside it
    type = from.type;
    value = from.value;
    name = from.name;
    // The lookup also sees children appended by earlier passes, so two children of one new name in
    // other end up as one node here.
    for (const Data& c : from.children) {
        if (Data* mine = child(c.name))
            mine->merge(c);
        else
            appendChild(c);
    }
}

bool Data::readSettingsFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    QString line;
    while (in.readLineInto(&line)) {
        if (!line.startsWith(QLatin1String("set"))) continue;
        const QString rest = line.mid(3);
        // Splitting at the first "=" keeps later ones: "set a = b=c" gives name "a" and value
        // "b=c". A repeated name adds a second child.
        const int eq = rest.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        addChild(rest.left(eq).trimmed(), KW::Double, rest.mid(eq + 1).trimmed());
    }
    return true;
}

} // namespace morvellattice
