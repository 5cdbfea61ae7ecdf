#pragma once
// What a plot item is told of the page's cut plane: whether cutting is on,
// the cut (a CutPlaneObject of the page, or none) and which parts to draw:
// the section on the cut's surface, the part in front, the part behind.
// Display items given it keep a point when it lies on a side that is drawn
// and clip a polygon or line to the drawn sides; without an active cut
// everything is kept. The cut is watched: one that is deleted reads as none.

#include "cassel/CPPlane.h"

#include <QPointer>

namespace morvel3d {

class CutPlaneObject;

class CutPlaneInformation {
public:
    CutPlaneInformation();
    CutPlaneInformation(CutPlaneObject* plane, bool active, bool onPlane, bool front, bool back);

    bool getActive() const { return active_; }
    CutPlaneObject* getPlane() const;
    bool getOnPlane() const { return onPlane_; }
    bool getFront() const { return front_; }
    bool getBack() const { return back_; }
    void setActive(bool on) { active_ = on; }
    void setPlane(CutPlaneObject* plane);
    void setOnPlane(bool on) { onPlane_ = on; }
    void setFront(bool on) { front_ = on; }
    void setBack(bool on) { back_ = on; }

    // Active with a cut.
    bool cuts() const;
    // The point is drawn: no cut, or on a drawn side (a point on the plane
    // is in front).
    bool keeps(const DVect3& point) const;
    // The drawn parts of a face (vertices with their values) appended to
    // out; false when nothing is left. Without a cut, or with both sides
    // drawn, the face is copied whole.
    bool clipFace(const CPFace& face, CPFaceArray* out) const;
    // The drawn parts of a segment appended to out.
    bool clipEdge(const CPEdge& edge, CPEdgeArray* out) const;

    bool operator==(const CutPlaneInformation& o) const;
    bool operator!=(const CutPlaneInformation& o) const { return !(*this == o); }

private:
    QPointer<CutPlaneObject> plane_;
    bool active_ = false;
    bool onPlane_ = true;
    bool front_ = true;
    bool back_ = false;
};

} // namespace morvel3d
