#pragma once
// Tools of the page writers that fill numbered copies of a page's prototype
// groups: the copy itself, the prototype lookup and record tables that map
// an item name to the member it is written from.

#include "project/RecordSchema.h"
#include "projectwriter/HfData2File.h"

#include "gorsk/Vector.h"

#include <QDomElement>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace morvellattice {
namespace pagegroups {

inline QString itemName(const QDomElement& e) { return e.attribute(QStringLiteral("name")); }

// Sets the text of e from r when items names e and writes it for r: true.
// False (e unchanged) otherwise, for the page to handle.
template <class R> bool setNamedItem(HfData2File& w, QDomElement e, const schema::Schema<R>& items, const R& r) {
    const schema::Item<R>* i = items.find(itemName(e));
    if (!i || !i->isWrittenFor(r)) return false;
    w.setItemText(e, i->text(r));
    return true;
}

// setNamedItem for every element child of properties, and within a group
// that a Group item with a table names, for its children by that table;
// other children keep the template's text.
template <class R>
void setNamedItems(HfData2File& w, const QDomNode& properties, const schema::Schema<R>& items, const R& r) {
    for (QDomElement e = properties.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const schema::Item<R>* i = items.find(itemName(e));
        if (i && i->group())
            setNamedItems(w, e, *i->group(), r);
        else
            setNamedItem(w, e, items, r);
    }
}

// A deep copy of prototype without its "name" and "prototype" attributes,
// named name.
inline QDomElement renamedCopy(const QDomElement& prototype, const QString& name) {
    QDomElement copy = prototype.cloneNode(true).toElement();
    copy.removeAttribute(QStringLiteral("name"));
    copy.removeAttribute(QStringLiteral("prototype"));
    copy.setAttribute(QStringLiteral("name"), name);
    return copy;
}

// The copy named "%1 %2": the word and the 1-based position n.
inline QDomElement numberedCopy(const QDomElement& prototype, const QString& word, int n) {
    return renamedCopy(prototype, QStringLiteral("%1 %2").arg(word).arg(n));
}

// The first child of parent (of any kind: a comment ahead of the prototype
// counts) when it is an element named name; null otherwise.
inline QDomElement firstChildNamed(const QDomNode& parent, const QString& name) {
    const QDomNode first = parent.firstChild();
    if (first.isNull() || !first.isElement() || itemName(first.toElement()) != name) return QDomElement();
    return first.toElement();
}

// One item of a record: its name in the project file and the member it is
// written from, in the member's form.
template <class R, class T> struct Field {
    const char* name;
    T R::*member;
};

inline void writeValue(HfData2File& w, QDomElement e, bool v) { w.setItemText(e, HfData2File::boolText(v)); }
inline void writeValue(HfData2File& w, QDomElement e, double v) { w.setItemDouble(e, v); }
inline void writeValue(HfData2File& w, QDomElement e, int32_t v) { w.setItemInt(e, v); }
inline void writeValue(HfData2File& w, QDomElement e, const QString& v) { w.setItemText(e, v); }
inline void writeValue(HfData2File& w, QDomElement e, const DVect3& v) { w.setItemVector(e, v.x(), v.y(), v.z()); }

// Writes the member the table names for name; false when it names none.
template <class R, class T, std::size_t N>
bool writeFrom(const Field<R, T> (&table)[N], HfData2File& w, QDomElement e, const QString& name, const R& record) {
    for (const Field<R, T>& f : table) {
        if (name == QLatin1String(f.name)) {
            writeValue(w, e, record.*f.member);
            return true;
        }
    }
    return false;
}

} // namespace pagegroups
} // namespace morvellattice
