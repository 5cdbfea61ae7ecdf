#pragma once
// The tables of the five joint-set pages: a statistical set of "jointsets"
// with its single joints, a set of "DFN Joint Sets", "fracman joint sets",
// "rectangular joint sets" and "DXF Joint Sets". Each lists the items of
// its page's prototype in the template's order; the page reader reads an
// entry's items through it and the page writer sets the text of each
// template item it names. Values are held in the model's unit system: no
// item carries a unit.
//
// Items the page reads and writes itself (Custom or a Group without a
// table): "item id" (an empty id takes the model's next id; written in
// unsigned form, so 4294967295 reads as -1), a statistical set's
// distributions ("dip angle", "dip direction", "spacing", "aperture" and
// the group "optional" with "area ratio" and "radius": value, spread and
// name, through the distribution lists below), its "single joint" groups,
// DFN point pairs, FracMan property names, the vertexes of fractures and
// DXF faces. The aperture of the other kinds and the distributions of a
// single joint are values only: they read as the value with no spread and
// no name, and are written as the value.

#include "project/RecordSchema.h"

#include <QSet>
#include <QString>

#include <cstddef>

namespace morvellattice {

class Distribution;
class JointSetDFN;
class JointSetDXF;
class JointSetFracman;
class JointSetRect;
class JointSetStat;
struct JointFracture;

namespace schema {

const Schema<JointSetStat>& statJointSetItems();
// A single joint of a statistical set: its "joint shape", "width" and
// "length" are the template's, kept.
const Schema<JointSetStat>& singleJointItems();
const Schema<JointSetDFN>& dfnJointSetItems();
const Schema<JointSetFracman>& fracmanJointSetItems();
const Schema<JointSetRect>& rectJointSetItems();
const Schema<JointSetDXF>& dxfJointSetItems();
// The properties group of a fracture of a FracMan set (all four items
// written) and of a rectangular set (its aperture written, the two
// stiffnesses read only). A FracMan fracture's "fracture number" is its id;
// the page gives a fracture with none, or with -1, its 1-based position.
const Schema<JointFracture>& fracmanFractureItems();
const Schema<JointFracture>& rectFractureItems();

// A distribution of a statistical set: its value item with the children
// "std deviation" and "distribution", read by DataBase::readDistribution
// (a missing child is reported with the item's path) and written by
// HfData2File::setItemDistribution. The aperture is read over, and written
// from, the set's distribution() (with single joints, the first one's).
struct StatDistributionItem {
    const char* name;
    const char* path; // in the reader's messages
    Distribution& (*at)(JointSetStat&);
    const Distribution& (*shown)(const JointSetStat&);
};

class StatDistributionItems {
public:
    template <std::size_t N>
    constexpr StatDistributionItems(const StatDistributionItem (&items)[N]) : items_(items), size_(N) {}
    const StatDistributionItem* begin() const { return items_; }
    const StatDistributionItem* end() const { return items_ + size_; }
    // The item named name, or null.
    const StatDistributionItem* find(const QString& name) const;

private:
    const StatDistributionItem* items_;
    std::size_t size_;
};

// The set's own distributions ("dip angle", "dip direction", "spacing",
// "aperture") and those of its group "optional" ("area ratio", "radius").
const StatDistributionItems& statDistributionItems();
const StatDistributionItems& optionalDistributionItems();

// Adds the item names of every joint-set table (older names included).
void addJointSetItemNames(QSet<QString>& names);

} // namespace schema
} // namespace morvellattice
