#pragma once
// How every reader converts the value text of a project-file item: a number
// by whole-text conversion in the C locale, an integer in base 10 (either
// gives 0 when the text does not convert, overflow included), a flag true
// exactly for "yes", a name into 8-bit text as UTF-8.

#include "project/Data.h"

#include <string>

namespace morvellattice {
namespace item {

double number(const QString& text);
int integer(const QString& text);
bool flag(const QString& text);

inline double number(const Data& d) { return number(d.value); }
inline int integer(const Data& d) { return integer(d.value); }
inline bool flag(const Data& d) { return flag(d.value); }
inline std::string text8(const QString& text) { return text.toUtf8().toStdString(); }

// An item name and the member of a record its value goes to.
template <typename Record, typename Value> struct Member {
    const char* name;
    Value Record::*member;
};

// Attribute children (hint, xyz, table, ...) are no items or records.
inline bool isAttribute(const Data& d) { return d.type == KW::Attribute; }

// A "prototype" child marks a template entry, which readers drop.
inline bool isPrototype(const Data& d) { return d.name == QLatin1String("prototype"); }
inline bool holdsPrototype(const Data& group) {
    for (const Data& d : group.children)
        if (isPrototype(d)) return true;
    return false;
}

// The records of a group: its element children.
template <class F> void forEachRecord(const Data& group, F f) {
    for (const Data& d : group.children)
        if (!isAttribute(d)) f(d);
}

} // namespace item
} // namespace morvellattice
