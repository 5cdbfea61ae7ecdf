/*
 * Implements copying for the joint sets that hold imported geometry. In each class the copy
 * constructor default-constructs and then assigns, and clone runs the copy constructor, so
 * operator= is the one place that lists what is copied. A member added to a class must be added to
 * its operator= too, or copies and clones silently lose it.
 */
#include "model/ImportedJointSets.h"

namespace morvellattice {

JointSetDFN::JointSetDFN(const JointSetDFN& o) : JointSet() { *this = o; }
JointSetDFN& JointSetDFN::operator=(const JointSetDFN& o) {
    if (this == &o) return *this;
    // Also brings over referencePoint, the third corner of each triangle, so the copied triangles
    // keep their shape.
    JointSet::operator=(o);
    triangles = o.triangles;
    return *this;
}
JointSetDFN::~JointSetDFN() = default;
// The caller owns the new object, here and in the other clone methods.
JointSet* JointSetDFN::clone() const { return new JointSetDFN(*this); }

JointSetDXF::JointSetDXF(const JointSetDXF& o) : JointSet() { *this = o; }
JointSetDXF& JointSetDXF::operator=(const JointSetDXF& o) {
    if (this == &o) return *this;
    JointSet::operator=(o);
    translation = o.translation;
    rotation = o.rotation;
    surface = o.surface;
    return *this;
}
JointSetDXF::~JointSetDXF() = default;
JointSet* JointSetDXF::clone() const { return new JointSetDXF(*this); }

JointSetFracman::JointSetFracman(const JointSetFracman& o) : JointSet() { *this = o; }
JointSetFracman& JointSetFracman::operator=(const JointSetFracman& o) {
    if (this == &o) return *this;
    JointSet::operator=(o);
    jointPropertyNames = o.jointPropertyNames;
    fractures = o.fractures;
    translation = o.translation;
    return *this;
}
JointSetFracman::~JointSetFracman() = default;
JointSet* JointSetFracman::clone() const { return new JointSetFracman(*this); }

JointSetRect::JointSetRect(const JointSetRect& o) : JointSet() { *this = o; }
JointSetRect& JointSetRect::operator=(const JointSetRect& o) {
    if (this == &o) return *this;
    JointSet::operator=(o);
    fractures = o.fractures;
    translation = o.translation;
    return *this;
}
JointSetRect::~JointSetRect() = default;
JointSet* JointSetRect::clone() const { return new JointSetRect(*this); }

} // namespace morvellattice
