/*
 * Ties the named items of the joint-set pages to members of the model's set and fracture records,
 * for reading and for writing. Arrays of Items pair a name with a member, or with a read and a
 * write function, and the accessors at the end hand them out as Schemas built on first use and
 * then shared. Custom entries without functions, and the Groups, just name an item and leave its
 * value to the page. For a statistical set's distributions the page goes through the two
 * StatDistributionItem lists, whose names must therefore agree with the tables.
 */
#include "project/JointSetSchemas.h"

#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"

#include <type_traits>
#include <utility>

namespace morvellattice {
namespace schema {

namespace {

// The member M of a set of kind R (M may be a member of the base JointSet).
template <class R, auto M> std::remove_reference_t<decltype(std::declval<R&>().*M)>& in(R& r) { return r.*M; }

// Component I of the point M.
template <class R, auto M, int I> Item<R> componentOf(const char* name) {
    return Item<R>(name, Kind::Custom)
        .readBy([](R& r, const Data& d) { (r.*M)[I] = item::number(d); })
        .writtenAs([](const R& r) { return item::numberText((r.*M)[I]); });
}

// A distribution held as its value alone: read with no spread and no name.
template <class R, auto M> Item<R> valueOf(const char* name) {
    // Reading replaces the whole distribution, so a spread or name it held before is lost: "45"
    // leaves the value 45, spread 0 and an empty name. Writing takes val() alone, so this form
    // suits items that have no children for the rest.
    return Item<R>(name, Kind::Custom)
        .readBy([](R& r, const Data& d) { r.*M = Distribution(item::number(d), 0.0, QString()); })
        .writtenAs([](const R& r) { return item::numberText((r.*M).val()); });
}

// The aperture as a value; written from the set's distribution.
template <class R> Item<R> apertureValue() {
    // Reading and writing use different sources: the value read goes to the member aperture, while
    // the text written comes from distribution(). A set whose distribution() yields something
    // other than that member is written with the other value.
    return Item<R>("aperture", Kind::Custom)
        .readBy([](R& r, const Data& d) { r.aperture = Distribution(item::number(d), 0.0, QString()); })
        .writtenAs([](const R& r) { return item::numberText(r.distribution().val()); });
}

// Read by the page (it takes the next id for an empty one).
template <class R> Item<R> itemId() {
    return Item<R>("item id", Kind::Custom).writtenAs([](const R& r) { return QString::number(uint32_t(r.itemId)); });
}

// The position of a name is its code, "circular" 0 and "rectangular" 1, so reordering would change
// what stored shapes mean. Case counts: "Circular" is not the first name and so reads as
// rectangular.
const char* const kJointShapeNames[] = {"circular", "rectangular"};
// Any text but "circular" is a rectangular joint; any code but 0 is
// written as one.
const Choice kJointShape{kJointShapeNames, 2, Qt::CaseSensitive, 1, "rectangular"};

using S = JointSetStat;

// The children of the group "optional". That group has no table of its own in kStatSet, so these
// entries exist to make the two names known to addJointSetItemNames; the values go through
// kOptionalDistributions, which must list the same names.
const Item<S> kOptional[] = {
    Item<S>("area ratio", Kind::Custom),
    Item<S>("radius", Kind::Custom),
};
const Schema<S> kOptionalItems(kOptional);

// Members of the base JointSet and of JointSetStat are mixed here, which is why in<> is given the
// record type explicitly. The four Custom entries without functions ("dip angle", "dip direction",
// "spacing", "aperture") each need a row in kStatDistributions.
const Item<S> kStatSet[] = {
    itemId<S>(),
    {"description", in<S, &JointSet::description>},
    Item<S>("dip angle", Kind::Custom),
    Item<S>("dip direction", Kind::Custom),
    componentOf<S, &JointSet::referencePoint, 0>("reference point east"),
    componentOf<S, &JointSet::referencePoint, 1>("reference point north"),
    componentOf<S, &JointSet::referencePoint, 2>("reference point up"),
    {"uses global coordinate", in<S, &JointSet::usesGlobalCoordinate>},
    {"crack initialization", in<S, &JointSet::crackInitialization>},
    {"label", in<S, &JointSet::label>},
    {"tensile strength", in<S, &JointSet::tensileStrength>},
    {"friction", in<S, &JointSet::friction>},
    {"cohesion", in<S, &JointSet::cohesion>},
    {"normal_stiffness", in<S, &JointSet::normalStiffness>},
    {"shear_stiffness", in<S, &JointSet::shearStiffness>},
    {"dilation_angle", in<S, &JointSet::dilationAngle>},
    {"zero_dilation_slip", in<S, &JointSet::zeroDilationSlip>},
    {"gap", in<S, &JointSet::gap>},
    {"impermeable", in<S, &JointSet::impermeable>},
    {"exclude from sub-lattice creation", in<S, &JointSet::excludeFromSubLattice>},
    Item<S>("spacing", Kind::Custom),
    Item<S>("aperture", Kind::Custom),
    {"number", in<S, &JointSet::number>},
    // Its two distributions are the page's.
    Item<S>("optional", Kind::Group),
    {"filename", in<S, &JointSet::filename>},
    {"dip rotation", in<S, &S::dipRotation>},
    {"dip direction rotation", in<S, &S::dipDirectionRotation>},
    componentOf<S, &S::translation, 0>("translation x"),
    componentOf<S, &S::translation, 1>("translation y"),
    componentOf<S, &S::translation, 2>("translation z"),
    {"joint shape", in<S, &S::jointShape>, kJointShape},
    {"width", in<S, &S::width>},
    {"length", in<S, &S::length>},
    {"from well trajectory build", in<S, &JointSet::fromWellTrajectoryBuild>},
    Item<S>("single joint", Kind::Group),
};

// Uses the same record type as kStatSet but another layout: the dips, the aperture and the radius
// are plain values here, and "radius" stands directly in the record instead of under "optional". A
// setting shared by sets and single joints has to be entered in both tables.
const Item<S> kSingleJoint[] = {
    {"label", in<S, &JointSet::label>},
    itemId<S>(),
    {"description", in<S, &JointSet::description>},
    valueOf<S, &S::dipAngle>("dip angle"),
    valueOf<S, &S::dipDirection>("dip direction"),
    componentOf<S, &JointSet::referencePoint, 0>("reference point east"),
    componentOf<S, &JointSet::referencePoint, 1>("reference point north"),
    componentOf<S, &JointSet::referencePoint, 2>("reference point up"),
    {"uses global coordinate", in<S, &JointSet::usesGlobalCoordinate>},
    {"crack initialization", in<S, &JointSet::crackInitialization>},
    {"tensile strength", in<S, &JointSet::tensileStrength>},
    {"friction", in<S, &JointSet::friction>},
    {"cohesion", in<S, &JointSet::cohesion>},
    apertureValue<S>(),
    valueOf<S, &S::radius>("radius"),
    {"normal_stiffness", in<S, &JointSet::normalStiffness>},
    {"shear_stiffness", in<S, &JointSet::shearStiffness>},
    {"dilation_angle", in<S, &JointSet::dilationAngle>},
    {"zero_dilation_slip", in<S, &JointSet::zeroDilationSlip>},
    Item<S>("joint shape", Kind::Kept),
    Item<S>("width", Kind::Kept),
    Item<S>("length", Kind::Kept),
    {"gap", in<S, &JointSet::gap>},
    {"impermeable", in<S, &JointSet::impermeable>},
    {"exclude from sub-lattice creation", in<S, &JointSet::excludeFromSubLattice>},
    {"from well trajectory build", in<S, &JointSet::fromWellTrajectoryBuild>},
};

using D = JointSetDFN;

const Item<D> kDfnSet[] = {
    itemId<D>(),
    {"description", in<D, &JointSet::description>},
    componentOf<D, &JointSet::referencePoint, 0>("reference point east"),
    componentOf<D, &JointSet::referencePoint, 1>("reference point north"),
    componentOf<D, &JointSet::referencePoint, 2>("reference point up"),
    // A DFN set always uses global coordinates.
    Item<D>("uses global coordinate", Kind::Kept),
    {"crack initialization", in<D, &JointSet::crackInitialization>},
    apertureValue<D>(),
    {"tensile strength", in<D, &JointSet::tensileStrength>},
    {"friction", in<D, &JointSet::friction>},
    {"cohesion", in<D, &JointSet::cohesion>},
    {"normal_stiffness", in<D, &JointSet::normalStiffness>},
    {"shear_stiffness", in<D, &JointSet::shearStiffness>},
    {"dilation_angle", in<D, &JointSet::dilationAngle>},
    {"zero_dilation_slip", in<D, &JointSet::zeroDilationSlip>},
    {"filename", in<D, &JointSet::filename>},
    {"impermeable", in<D, &JointSet::impermeable>},
    {"exclude from sub-lattice creation", in<D, &JointSet::excludeFromSubLattice>},
    // Point pairs, the page's.
    Item<D>("triangles", Kind::Group),
};

using F = JointSetFracman;

// Holds the items of the set alone; those of a single fracture are in kFracmanFracture.
const Item<F> kFracmanSet[] = {
    itemId<F>(),
    // A FracMan set always uses global coordinates.
    Item<F>("uses global coordinate", Kind::Kept),
    {"description", in<F, &JointSet::description>},
    {"tensile strength", in<F, &JointSet::tensileStrength>},
    {"friction", in<F, &JointSet::friction>},
    {"cohesion", in<F, &JointSet::cohesion>},
    {"normal_stiffness", in<F, &JointSet::normalStiffness>},
    {"shear_stiffness", in<F, &JointSet::shearStiffness>},
    {"dilation_angle", in<F, &JointSet::dilationAngle>},
    {"zero_dilation_slip", in<F, &JointSet::zeroDilationSlip>},
    apertureValue<F>(),
    {"filename", in<F, &JointSet::filename>},
    componentOf<F, &F::translation, 0>("translation x"),
    componentOf<F, &F::translation, 1>("translation y"),
    componentOf<F, &F::translation, 2>("translation z"),
    {"impermeable", in<F, &JointSet::impermeable>},
    {"exclude from sub-lattice creation", in<F, &JointSet::excludeFromSubLattice>},
    {"label", in<F, &JointSet::label>},
    // The property names and the fractures are the page's.
    Item<F>("joint property names", Kind::Group),
    Item<F>("fractures", Kind::Group),
};

using Rc = JointSetRect;

// Has the same names in the same order as kFracmanSet, so a change to the shared prototype has to
// be made in both.
const Item<Rc> kRectSet[] = {
    itemId<Rc>(),
    Item<Rc>("uses global coordinate", Kind::Kept),
    {"description", in<Rc, &JointSet::description>},
    {"tensile strength", in<Rc, &JointSet::tensileStrength>},
    {"friction", in<Rc, &JointSet::friction>},
    {"cohesion", in<Rc, &JointSet::cohesion>},
    {"normal_stiffness", in<Rc, &JointSet::normalStiffness>},
    {"shear_stiffness", in<Rc, &JointSet::shearStiffness>},
    {"dilation_angle", in<Rc, &JointSet::dilationAngle>},
    {"zero_dilation_slip", in<Rc, &JointSet::zeroDilationSlip>},
    apertureValue<Rc>(),
    {"filename", in<Rc, &JointSet::filename>},
    componentOf<Rc, &Rc::translation, 0>("translation x"),
    componentOf<Rc, &Rc::translation, 1>("translation y"),
    componentOf<Rc, &Rc::translation, 2>("translation z"),
    {"impermeable", in<Rc, &JointSet::impermeable>},
    {"exclude from sub-lattice creation", in<Rc, &JointSet::excludeFromSubLattice>},
    {"label", in<Rc, &JointSet::label>},
    // The template shares the FracMan prototype's items; a rectangular
    // fracture has no property names.
    Item<Rc>("joint property names", Kind::Kept),
    // The fractures are the page's.
    Item<Rc>("fractures", Kind::Group),
};

using X = JointSetDXF;

// Unlike in the DFN, FracMan and rectangular tables, "uses global coordinate" is a real setting
// here and is read into the set.
const Item<X> kDxfSet[] = {
    itemId<X>(),
    {"description", in<X, &JointSet::description>},
    apertureValue<X>(),
    {"tensile strength", in<X, &JointSet::tensileStrength>},
    {"friction", in<X, &JointSet::friction>},
    {"cohesion", in<X, &JointSet::cohesion>},
    {"normal_stiffness", in<X, &JointSet::normalStiffness>},
    {"shear_stiffness", in<X, &JointSet::shearStiffness>},
    {"dilation_angle", in<X, &JointSet::dilationAngle>},
    {"zero_dilation_slip", in<X, &JointSet::zeroDilationSlip>},
    {"impermeable", in<X, &JointSet::impermeable>},
    {"exclude from sub-lattice creation", in<X, &JointSet::excludeFromSubLattice>},
    {"filename", in<X, &JointSet::filename>},
    {"label", in<X, &JointSet::label>},
    {"rotation", in<X, &X::rotation>},
    componentOf<X, &X::translation, 0>("translation x"),
    componentOf<X, &X::translation, 1>("translation y"),
    componentOf<X, &X::translation, 2>("translation z"),
    {"uses global coordinate", in<X, &JointSet::usesGlobalCoordinate>},
    // Faces, the page's.
    Item<X>("triangles", Kind::Group),
};

// Turn a member into the plain functions that StatDistributionItem stores, one to fill the
// distribution and one to show it. M must be declared in JointSetStat itself, because a template
// argument of this type does not accept a pointer to a base-class member. The references point
// into s and last no longer than it does.
template <Distribution JointSetStat::*M> Distribution& distributionAt(JointSetStat& s) { return s.*M; }
template <Distribution JointSetStat::*M> const Distribution& distributionOf(const JointSetStat& s) { return s.*M; }
// The aperture needs its own pair because the two sides differ: values are read into the member,
// but shown from distribution(), which with single joints is the first joint's.
Distribution& apertureAt(JointSetStat& s) { return s.aperture; }
const Distribution& apertureOf(const JointSetStat& s) { return s.distribution(); }

// The first text is the key that find compares, the second serves messages, so changing a path
// does not affect which item is found.
const StatDistributionItem kStatDistributions[] = {
    {"aperture", "jointset/properties/aperture", apertureAt, apertureOf},
    {"dip angle", "jointset/properties/dip angle", distributionAt<&S::dipAngle>, distributionOf<&S::dipAngle>},
    {"dip direction", "jointset/properties/dip direction", distributionAt<&S::dipDirection>,
     distributionOf<&S::dipDirection>},
    {"spacing", "jointset/properties/spacing", distributionAt<&S::spacing>, distributionOf<&S::spacing>},
};

const StatDistributionItem kOptionalDistributions[] = {
    {"area ratio", "jointset/properties/optional area ration", distributionAt<&S::areaRatio>,
     distributionOf<&S::areaRatio>},
    {"radius", "jointset/properties/optional radius", distributionAt<&S::radius>, distributionOf<&S::radius>},
};

using Fr = JointFracture;

// The names are keys matched against the file, so their spelling, "stiffiness" included, has to
// stay as it is.
const Item<Fr> kFracmanFracture[] = {
    {"fracture number", at<&Fr::id>},
    {"aperture", at<&Fr::aperture>},
    {"normal stiffiness", at<&Fr::normalStiffness>},
    {"shear stiffiness", at<&Fr::shearStiffness>},
};

const Item<Fr> kRectFracture[] = {
    {"aperture", at<&Fr::aperture>},
    // Read, never written: a rectangular fracture is written with its
    // aperture alone.
    Item<Fr>("normal stiffiness", at<&Fr::normalStiffness>).older(),
    Item<Fr>("shear stiffiness", at<&Fr::shearStiffness>).older(),
};

} // namespace

// A local static is built once, even when several threads make the first call together, and lives
// until the program ends, so callers may keep the reference. The accessors below work the same
// way.
const Schema<JointSetStat>& statJointSetItems() {
    static const Schema<JointSetStat> s(kStatSet);
    return s;
}

// Returns the same type as statJointSetItems, so the compiler does not notice a mix-up; with the
// set's table a single joint's dips would have no functions to read them.
const Schema<JointSetStat>& singleJointItems() {
    static const Schema<JointSetStat> s(kSingleJoint);
    return s;
}

const Schema<JointSetDFN>& dfnJointSetItems() {
    static const Schema<JointSetDFN> s(kDfnSet);
    return s;
}

const Schema<JointSetFracman>& fracmanJointSetItems() {
    static const Schema<JointSetFracman> s(kFracmanSet);
    return s;
}

const Schema<JointSetRect>& rectJointSetItems() {
    static const Schema<JointSetRect> s(kRectSet);
    return s;
}

const Schema<JointSetDXF>& dxfJointSetItems() {
    static const Schema<JointSetDXF> s(kDxfSet);
    return s;
}

// Compares exactly, case included, and returns a pointer into the table itself, not a copy. A name
// of the other list gives null: "radius" is found through optionalDistributionItems but not
// through statDistributionItems.
const StatDistributionItem* StatDistributionItems::find(const QString& name) const {
    for (const StatDistributionItem& i : *this)
        if (name == QLatin1String(i.name)) return &i;
    return nullptr;
}

const StatDistributionItems& statDistributionItems() {
    static const StatDistributionItems s(kStatDistributions);
    return s;
}

const StatDistributionItems& optionalDistributionItems() {
    static const StatDistributionItems s(kOptionalDistributions);
    return s;
}

const Schema<JointFracture>& fracmanFractureItems() {
    static const Schema<JointFracture> s(kFracmanFracture);
    return s;
}

// Has the same type as the FracMan table, but used for writing that one would add the fracture
// number and both stiffnesses.
const Schema<JointFracture>& rectFractureItems() {
    static const Schema<JointFracture> s(kRectFracture);
    return s;
}

// KnownItems reports an item whose name is in no table and not in the template, so a new table
// must be added here too. Names shared by several tables, such as "description", collapse in the
// set. kOptionalItems is added by itself because the group entry "optional" does not carry its
// children.
void addJointSetItemNames(QSet<QString>& names) {
    statJointSetItems().addNames(names);
    kOptionalItems.addNames(names);
    singleJointItems().addNames(names);
    dfnJointSetItems().addNames(names);
    fracmanJointSetItems().addNames(names);
    rectJointSetItems().addNames(names);
    dxfJointSetItems().addNames(names);
    fracmanFractureItems().addNames(names);
    rectFractureItems().addNames(names);
}

} // namespace schema
} // namespace morvellattice
