#pragma once
// The table of one project-file record: every item the record's group (or
// page) holds, with its name, the member it fills, its kind and its unit.
// One table serves the three roads of a value: the page and table readers
// convert an item's text by its kind (ItemValue.h, with its one refusal),
// the writers spell the member by its kind, and the tables a file holds in
// SI units convert to and from a field-unit model by the items' units.
//
//   const schema::Item<FluidProperty> fluidItems[] = {
//       {"density", schema::at<&FluidProperty::density>, schema::Unit::FluidDensity},
//       {"newtonian", schema::at<&FluidProperty::newtonian>},
//   };
//
// The kind follows the member's type (double: a number, int32_t: an
// integer, uint32_t, bool: a flag word, QString, std::string: UTF-8 text,
// DVect3: an "x,y,z" list); a code spelt by a name is a Choice. An older
// name (`older()`) is read and never written. A Group item holds items of
// the same record in a table of its own (read and written recursively); a
// Kept item is a template item no member holds (its text stays as the
// template has it, nothing reads it); both are named so that every item a
// page may carry is in its table. Items the tables cannot express (a
// rule across items, a list of records) keep a custom reader or text
// (`readBy`, `writtenAs`), or are the page's own business, as a Group
// without a table.
//
// Names compare exactly and case-sensitively; of two items of one name the
// first is taken. An item written only for some records names the test
// (`writtenWhen`). Reading a value that is not of its kind throws
// item::ValueError.

#include "project/Data.h"
#include "project/ItemValue.h"

#include "gorsk/Vector.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

namespace morvellattice {
namespace schema {

enum class Kind : uint8_t {
    Number,          // double: "%1" in 'e' form with nine decimals
    Integer,         // int32_t in decimal
    ShortInteger,    // int32_t kept in 16 bits: outside -32768..32767 it reads as 0
    UnsignedInteger, // uint32_t in decimal
    Flag,            // bool: "yes" or "no"
    Text,            // QString as it stands
    Text8,           // std::string as UTF-8
    Numbers,         // DVect3: "x,y,z"
    Choice,          // int32_t code spelt by its name
    Group,           // a group of items of its own table
    Kept,            // a template item no member holds
    Custom,          // a value read and spelt by the item's own functions (readBy, writtenAs)
};

// The unit of a value that the file holds in SI and a field-unit model in
// field units: field = si * factor, or si / factor for the per-degree and
// per-minute values; back by the inverse operation with the same factor,
// so SI -> field -> SI returns a value to rounding. None: the value is held
// as the file states it (the pages hold the model's own unit system).
enum class Unit : uint8_t {
    None,
    RockDensity,           // kg/m3 -> lb/ft3
    Pressure,              // Pa -> psi
    Megapascal,            // MPa -> psi
    Permeability,          // m2 -> mD
    ThermalConductivity,   // W/(m K) -> BTU/(h ft F)
    SpecificHeat,          // J/(kg K) -> BTU/(lb F)
    ThermalExpansion,      // 1/C -> 1/F
    FractureToughness,     // Pa m^0.5 -> psi in^0.5
    FluidDensity,          // kg/m3 -> lb/gal (also proppant concentrations)
    ConvectionCoefficient, // W/(m2 K) -> BTU/(h ft2 F)
    FlowConsistency,       // Pa s^n -> lbf s^n/ft2
    Viscosity,             // Pa s -> cP
    Length,                // m (or 1/m) -> ft (or 1/ft)
    Time,                  // s -> min
    FlowRate,              // m3/s -> bbl/min (a schedule row's value, whatever its kind)
    Inch,                  // m -> in
    ArealConcentration,    // kg/m2 -> lb/ft2
    Conductivity,          // m3 -> mD ft: times mD, then times ft (back: per ft, then per mD)
};

// Converts v of unit to field units (toField) or back to SI.
void convert(Unit unit, double& v, bool toField);

// The names of the codes 0, 1, ... of a Choice (a null name: a code with
// none). A text that names no code reads as unknownCode, a code without a
// name is written as unknownText.
struct Choice {
    const char* const* names;
    int32_t count;
    Qt::CaseSensitivity match;
    int32_t unknownCode;
    const char* unknownText;

    int32_t code(const QString& text) const;
    QString name(int32_t code) const;
};

// The member a chain of member pointers reaches from a record:
// at<&ClusterDesign::cluster, &ClusterSpecification::radius>.
template <class M> struct MemberOf;
template <class C, class T> struct MemberOf<T C::*> { using Class = C; };
template <class T> T& follow(T& v) { return v; }
template <class T, class M, class... Ms> auto& follow(T& v, M m, Ms... ms) { return follow(v.*m, ms...); }
template <auto M, auto... Ms> auto& at(typename MemberOf<decltype(M)>::Class& r) { return follow(r.*M, Ms...); }

template <class R> class Schema;

template <class R> class Item {
public:
    Item(const char* name, double& (*m)(R&), Unit unit = Unit::None) : name_(name), kind_(Kind::Number), unit_(unit) {
        at_.number = m;
    }
    Item(const char* name, int32_t& (*m)(R&), Kind kind = Kind::Integer) : name_(name), kind_(kind) { at_.integer = m; }
    Item(const char* name, int32_t& (*m)(R&), const Choice& choice)
        : name_(name), kind_(Kind::Choice), choice_(&choice) {
        at_.integer = m;
    }
    Item(const char* name, uint32_t& (*m)(R&)) : name_(name), kind_(Kind::UnsignedInteger) { at_.unsignedInteger = m; }
    Item(const char* name, bool& (*m)(R&)) : name_(name), kind_(Kind::Flag) { at_.flag = m; }
    Item(const char* name, QString& (*m)(R&)) : name_(name), kind_(Kind::Text) { at_.text = m; }
    Item(const char* name, std::string& (*m)(R&)) : name_(name), kind_(Kind::Text8) { at_.text8 = m; }
    Item(const char* name, DVect3& (*m)(R&)) : name_(name), kind_(Kind::Numbers) { at_.numbers = m; }
    // A Group (with its table, or null: the page reads it), a Kept or a
    // Custom item.
    Item(const char* name, Kind kind, const Schema<R>* items = nullptr) : name_(name), kind_(kind), group_(items) {}

    // A name of earlier files: read, never written.
    Item older() const {
        Item i = *this;
        i.older_ = true;
        return i;
    }
    // Reads through read in place of the kind's conversion.
    Item readBy(void (*read)(R&, const Data&)) const {
        Item i = *this;
        i.read_ = read;
        return i;
    }
    // Written as text gives it in place of the kind's form.
    Item writtenAs(QString (*text)(const R&)) const {
        Item i = *this;
        i.text_ = text;
        return i;
    }
    // Written only for the records when accepts.
    Item writtenWhen(bool (*accepts)(const R&)) const {
        Item i = *this;
        i.when_ = accepts;
        return i;
    }
    // Before a Group's items are read, start resets what they fill.
    Item startedBy(void (*start)(R&)) const {
        Item i = *this;
        i.start_ = start;
        return i;
    }

    const char* name() const { return name_; }
    Kind kind() const { return kind_; }
    Unit unit() const { return unit_; }
    bool isOlder() const { return older_; }
    const Schema<R>* group() const { return group_; }
    // A value item: one the reader fills and the writer spells.
    bool holdsValue() const { return kind_ != Kind::Group && kind_ != Kind::Kept && kind_ != Kind::Custom; }
    // The writer spells it: a value item of a current name, or a custom text.
    bool isWritten() const { return !older_ && (holdsValue() || text_); }
    bool isWrittenFor(const R& r) const { return isWritten() && (!when_ || when_(r)); }

    // Stores the value of d (a Group: its children, through its table).
    void read(R& r, const Data& d) const;
    // The item's text for r.
    QString text(const R& r) const;

    // The members, by kind (null for another kind).
    double* number(R& r) const { return kind_ == Kind::Number && at_.number ? &at_.number(r) : nullptr; }
    int32_t* integer(R& r) const {
        return (kind_ == Kind::Integer || kind_ == Kind::ShortInteger || kind_ == Kind::Choice) && at_.integer
                   ? &at_.integer(r)
                   : nullptr;
    }
    uint32_t* unsignedInteger(R& r) const { return kind_ == Kind::UnsignedInteger ? &at_.unsignedInteger(r) : nullptr; }
    bool* flag(R& r) const { return kind_ == Kind::Flag ? &at_.flag(r) : nullptr; }
    QString* qtext(R& r) const { return kind_ == Kind::Text ? &at_.text(r) : nullptr; }
    std::string* text8(R& r) const { return kind_ == Kind::Text8 ? &at_.text8(r) : nullptr; }
    DVect3* numbers(R& r) const { return kind_ == Kind::Numbers ? &at_.numbers(r) : nullptr; }
    const Choice* choice() const { return choice_; }

private:
    union Access {
        double& (*number)(R&);
        int32_t& (*integer)(R&);
        uint32_t& (*unsignedInteger)(R&);
        bool& (*flag)(R&);
        QString& (*text)(R&);
        std::string& (*text8)(R&);
        DVect3& (*numbers)(R&);
    };

    const char* name_;
    Kind kind_;
    Unit unit_ = Unit::None;
    bool older_ = false;
    Access at_{};
    const Choice* choice_ = nullptr;
    const Schema<R>* group_ = nullptr;
    void (*read_)(R&, const Data&) = nullptr;
    QString (*text_)(const R&) = nullptr;
    void (*start_)(R&) = nullptr;
    bool (*when_)(const R&) = nullptr;
};

// A view of one record's table (the array outlives it).
template <class R> class Schema {
public:
    template <std::size_t N> Schema(const Item<R> (&items)[N]) : items_(items), size_(N) {}

    const Item<R>* begin() const { return items_; }
    const Item<R>* end() const { return items_ + size_; }

    // The first item named name, or null.
    const Item<R>* find(const QString& name) const {
        for (const Item<R>& i : *this)
            if (name == QLatin1String(i.name())) return &i;
        return nullptr;
    }
    // Reads d into r when its item holds a value, is Custom or is a Group
    // with its table: true. False (nothing read) for an item of another
    // name, a Kept item and a Group the page reads.
    bool read(R& r, const Data& d) const {
        const Item<R>* i = find(d.name);
        if (!i || !(i->holdsValue() || i->group() || i->kind() == Kind::Custom)) return false;
        i->read(r, d);
        return true;
    }
    // Reads every element child of group (attributes left out).
    void readAll(R& r, const Data& group) const {
        for (const Data& d : group.children)
            if (!item::isAttribute(d)) read(r, d);
    }
    // Adds the name of every item, in Groups too, older names included.
    template <class Set> void addNames(Set& names) const {
        for (const Item<R>& i : *this) {
            names.insert(QString::fromLatin1(i.name()));
            if (i.group()) i.group()->addNames(names);
        }
    }
    // Converts every item with a unit, in Groups too (see Unit). An older
    // name fills the member of a current one and is left out, so that no
    // member is converted twice.
    void convert(R& r, bool toField) const {
        for (const Item<R>& i : *this) {
            if (i.isOlder()) continue;
            if (double* v = i.unit() != Unit::None ? i.number(r) : nullptr) schema::convert(i.unit(), *v, toField);
            if (i.group()) i.group()->convert(r, toField);
        }
    }

private:
    const Item<R>* items_;
    std::size_t size_;
};

template <class R> void Item<R>::read(R& r, const Data& d) const {
    if (read_) return read_(r, d);
    switch (kind_) {
    case Kind::Number:
        at_.number(r) = item::number(d);
        break;
    case Kind::Integer:
        at_.integer(r) = item::integer(d);
        break;
    case Kind::ShortInteger:
        at_.integer(r) = item::shortInteger(d);
        break;
    case Kind::UnsignedInteger:
        at_.unsignedInteger(r) = item::unsignedInteger(d);
        break;
    case Kind::Flag:
        at_.flag(r) = item::flag(d);
        break;
    case Kind::Text:
        at_.text(r) = d.value;
        break;
    case Kind::Text8:
        at_.text8(r) = item::text8(d.value);
        break;
    case Kind::Numbers:
        at_.numbers(r) = item::numbers(d);
        break;
    case Kind::Choice:
        at_.integer(r) = choice_->code(d.value);
        break;
    case Kind::Group:
        if (start_) start_(r);
        if (group_) group_->readAll(r, d);
        break;
    case Kind::Kept:
    case Kind::Custom:
        break;
    }
}

template <class R> QString Item<R>::text(const R& record) const {
    if (text_) return text_(record);
    // The accessors take the record to fill; here they only read it.
    R& r = const_cast<R&>(record);
    switch (kind_) {
    case Kind::Number:
        return item::numberText(at_.number(r));
    case Kind::Integer:
    case Kind::ShortInteger:
        return QString::number(at_.integer(r));
    case Kind::UnsignedInteger:
        return QString::number(at_.unsignedInteger(r));
    case Kind::Flag:
        return item::flagText(at_.flag(r));
    case Kind::Text:
        return at_.text(r);
    case Kind::Text8:
        return QString::fromStdString(at_.text8(r));
    case Kind::Numbers:
        return item::numbersText(at_.numbers(r));
    case Kind::Choice:
        return choice_->name(at_.integer(r));
    case Kind::Group:
    case Kind::Kept:
    case Kind::Custom:
        break;
    }
    return QString();
}

} // namespace schema
} // namespace morvellattice
