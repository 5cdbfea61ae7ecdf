#pragma once
// The camera of a display, as plot items, control sets and tools use it.
// Conventions (README.md of this folder): model axes right-handed, x east,
// y north, z up; angles in degrees; the rotation is (dip, dip direction,
// roll) of the screen plane.

#include "gorsk/Vector.h"

#include <QPoint>
#include <QSize>

namespace morvel3d {

class IView {
public:
    enum Mode { Parallel = 0, Model = 1, FirstPerson = 2 };

    virtual ~IView() = default;

    // 0 parallel (orthographic), 1 model (perspective about the centre),
    // 2 first person (perspective, turning about the eye).
    virtual int getViewMode() const = 0;
    virtual void setViewMode(int mode) = 0;
    // Clipping distances from the eye, in percent of the view distance.
    virtual double getMinClipPlaneDistance() const = 0;
    virtual double getMaxClipPlaneDistance() const = 0;
    virtual void setMinClipPlaneDistance(double percent) = 0;
    virtual void setMaxClipPlaneDistance(double percent) = 0;

    // Half the height of what the view shows at the centre's depth.
    virtual double getRadius() const = 0;
    virtual void setApparentViewRadius(double radius) = 0;
    // Multiplies the distance (and so the radius) by factor.
    virtual void scaleView(double factor) = 0;
    virtual double getDistance() const = 0;
    virtual void setDistance(double distance) = 0;
    virtual double getMagnification() const = 0;
    virtual void setMagnification(double magnification) = 0;

    // (dip, dip direction, roll).
    virtual DVect3 getRotation() const = 0;
    virtual void setRotation(const DVect3& rotation) = 0;
    // Adds to the rotation.
    virtual void rotate(const DVect3& increment) = 0;
    virtual DVect3 getCenter() const = 0;
    // Moves the view (eye and centre together) to the centre.
    virtual void setCenter(const DVect3& centre) = 0;
    virtual DVect3 getEye() const = 0;
    // Keeps the centre and the roll; turns and moves the eye there.
    virtual void setEye(const DVect3& eye) = 0;

    // The screen's frame in model coordinates: normal (toward the viewer),
    // up and right (sideways) directions, unit vectors.
    virtual DVect3 getNormal() const = 0;
    virtual DVect3 getUp() const = 0;
    virtual DVect3 getSideways() const = 0;

    // The length one pan step moves 5 % of (the radius).
    virtual double getPanScale() const = 0;
    // Moves eye and centre by (normal, sideways, up) components.
    virtual void translate(const DVect3& displacement) = 0;
    // One step of a drag from from to to (widget points, y down) in a
    // viewport of size: turns the scene with the mouse; roll turns it about
    // the screen normal by the angle swept about the viewport's centre.
    virtual void rotateByDrag(const QPoint& from, const QPoint& to, const QSize& size, bool roll) = 0;
    // One step of a right drag: the scene follows the mouse at the
    // centre's depth; offset is added to the move.
    virtual void translateByDrag(const QPoint& from, const QPoint& to, const QSize& size, const DVect3& offset) = 0;
    // A wheel turn of delta (120 a notch, forward closer); fine: smaller
    // steps.
    virtual void wheelStep(int delta, bool fine) = 0;
    virtual void setDragging(bool dragging) = 0;
    // Back to the default rotation and magnification; fit also centres on
    // the model extent and makes the radius hold it.
    virtual void reset(bool fit) = 0;
    // Rounds dip, dip direction and roll to whole multiples of step.
    virtual void snap(double step) = 0;
    virtual void setSketchMode(bool on) = 0;
    virtual void startTimedSketch() = 0;
};

} // namespace morvel3d
