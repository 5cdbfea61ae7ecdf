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
// name), its "single joint" groups, DFN point pairs, FracMan property
// names, the vertexes of fractures and DXF faces. The aperture of the other kinds and the
// distributions of a single joint are values only: they read as the value
// with no spread and no name, and are written as the value.

#include "project/RecordSchema.h"

#include <QSet>
#include <QString>

namespace morvellattice {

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

// Adds the item names of every joint-set table (older names included).
void addJointSetItemNames(QSet<QString>& names);

} // namespace schema
} // namespace morvellattice
