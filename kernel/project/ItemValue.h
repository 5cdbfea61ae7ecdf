#pragma once
// How every reader converts the value text of a project-file item, the one
// error a text that is not of its item's kind raises, and how the writers
// spell a value so that it reads back as written.
//
// Kinds (surrounding blanks are allowed in every form):
//   number   a decimal floating-point text in the C locale ("2.5e+10",
//            "-3", ".5", "inf"); a decimal text beyond the largest double
//            reads as an infinity of its sign and one below the smallest as
//            0, as IEEE arithmetic rounds them (files of earlier versions
//            wrote the empty box as +-1.797693135e+308, just past the
//            largest double). "nan" is refused.
//   integer  a base-10 whole number of 32 bits ("12", "-1", "+3"), also
//            written as a decimal ("500.0", "1e3"); "1.5" is refused.
//   flag     "yes" (true) or "no" (false), exactly as the writer spells them.
//   list     numbers separated by commas ("x,y,z"); an empty part is 0.
// An empty text is no value: 0, false or the origin, as the template's
// blank items have always read. Anything else that does not convert throws
// ValueError, which names the item and its line; the loader adds the page
// (DataBase::refusalText) and fails the load with that one text.
//
// Names go into 8-bit text as UTF-8.

#include "project/Data.h"

#include "gorsk/Vector.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace morvellattice {
namespace item {

enum class Kind { Number, Integer, UnsignedInteger, Flag, Choice };

// A value text that is not of its item's kind. item points into the tree
// being read (valid while the tree lives); text is the offending text (the
// whole value, or the part of a list).
class ValueError : public std::runtime_error {
public:
    ValueError(const Data& item, Kind kind, const QString& text);
    // A value of its kind that is none of the item's choices, which expected
    // names ("0, 1 or 2").
    ValueError(const Data& item, const QString& text, const QString& expected);

    const Data* item() const { return item_; }
    Kind kind() const { return kind_; }
    const QString& text() const { return text_; }

    // "Line 52, page 'rock', record 'sandstone': the item 'youngs modulus'
    // has the value '3.0OOe+10', which is not a number." The page and the
    // record are left out when empty, the line when 0.
    QString describe(const QString& page, const QString& record) const;

private:
    const Data* item_;
    Kind kind_;
    QString text_;
    QString expected_; // Choice only
};

// The conversions of the value of item d; ValueError when it does not
// convert.
double number(const Data& d);
int integer(const Data& d);
uint32_t unsignedInteger(const Data& d);
// A whole number kept in 16 bits ("seam type", "excavation state"): one
// outside that range reads as 0.
int32_t shortInteger(const Data& d);
bool flag(const Data& d);
// "x,y,z": the first three parts (missing and empty ones 0), parts beyond
// the third ignored when they are numbers.
DVect3 numbers(const Data& d);
// Every part of a comma-separated list as a whole number (empty parts
// left out).
std::vector<uint32_t> unsignedIntegers(const Data& d);

// The same conversions of a text that belongs to item d (a part of its
// value, or its name where the name carries the value); errors name d.
double number(const Data& d, const QString& text);
int integer(const Data& d, const QString& text);
DVect3 numbers(const Data& d, const QString& text);

inline std::string text8(const QString& text) { return text.toUtf8().toStdString(); }

// The written forms. A number is "%1" in 'e' form with nine decimals
// (1010 -> "1.010000000e+03"); a finite value that form would not read
// back (it rounds past the largest double) gets the shortest form that
// does ("1.7976931348623157e+308"). A list is "x,y,z" of three numbers
// without blanks; a flag "yes" or "no".
QString numberText(double value);
QString numbersText(const DVect3& v);
inline QString flagText(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }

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
