#pragma once
// Joint sets whose geometry comes from a file: a DFN fracture (triangles
// sharing the reference point), DXF surfaces, FracMan polygons, and
// rectangular polygons. Each copies as: base assignment, then its own
// members.

#include "model/JointSet.h"

#include "geometry/SurfaceSet.h"

#include <QStringList>
#include <QVector>
#include <vector>

namespace morvellattice {

// One polygonal fracture of a FracMan or rectangular set.
struct JointFracture {
    int32_t id = 0;
    QVector<DVect3> vertexes; // corners in order
    double aperture = 0.0;
    double normalStiffness = 0.0;
    double shearStiffness = 0.0;
};

// Two corners of one triangle; the set's referencePoint is the third.
struct JointTriangle {
    DVect3 point1;
    DVect3 point2;
};

class JointSetDFN : public JointSet {
public:
    JointSetDFN() = default;
    JointSetDFN(const JointSetDFN& o);
    JointSetDFN& operator=(const JointSetDFN& o);
    ~JointSetDFN() override;
    JointSet* clone() const override;

    std::vector<JointTriangle> triangles;
};

class JointSetDXF : public JointSet {
public:
    JointSetDXF() = default;
    JointSetDXF(const JointSetDXF& o);
    JointSetDXF& operator=(const JointSetDXF& o);
    ~JointSetDXF() override;
    JointSet* clone() const override;

    DVect3 translation;
    double rotation = 0.0; // degrees
    SurfaceSet surface;    // starts empty with an inverted box
};

class JointSetFracman : public JointSet {
public:
    JointSetFracman() = default;
    JointSetFracman(const JointSetFracman& o);
    JointSetFracman& operator=(const JointSetFracman& o);
    ~JointSetFracman() override;
    JointSet* clone() const override;

    QStringList jointPropertyNames;
    QVector<JointFracture> fractures;
    DVect3 translation;
};

class JointSetRect : public JointSet {
public:
    JointSetRect() = default;
    JointSetRect(const JointSetRect& o);
    JointSetRect& operator=(const JointSetRect& o);
    ~JointSetRect() override;
    JointSet* clone() const override;

    QVector<JointFracture> fractures;
    DVect3 translation;
};

} // namespace morvellattice
