#pragma once
// The camera of a display (IView), a QObject that reports every change by
// anythingChanged. State: centre c, rotation (dip δ, dip direction α, roll
// ρ), distance d, magnification m, mode, clipping percentages. Derived:
//
//   normal n = (sin α sin δ, cos α sin δ, cos δ)        (toward the viewer)
//   up     u = rolled (-sin α cos δ, -cos α cos δ, sin δ)
//   right  r = u × n;   eye e = c + d n
//   radius R = d tan(φ/2) / m, φ = 30° the field of view at m = 1
//
// so (δ, α) are the dip and dip direction of the screen plane, α is the
// azimuth of the eye seen from the centre, (0, 180, 0) is a plan view with
// north up and (90, 180, 0) a front view looking north. A positive roll
// turns the picture clockwise.

#include "brandol/IView.h"

#include <QObject>
#include <QStringList>

class QDataStream;
class QTimer;

namespace morvel3d {

class RenderTarget;

class View : public QObject, public IView {
    Q_OBJECT

public:
    static constexpr double fieldOfView = 30.0;
    // The rotation of reset: eye in the south-south-west, 30° above the
    // horizon.
    static DVect3 defaultRotation() { return DVect3(60.0, 210.0, 0.0); }

    explicit View(QObject* parent = nullptr);
    ~View() override;

    int getViewMode() const override { return mode_; }
    void setViewMode(int mode) override;
    double getMinClipPlaneDistance() const override { return minClip_; }
    double getMaxClipPlaneDistance() const override { return maxClip_; }
    void setMinClipPlaneDistance(double percent) override;
    void setMaxClipPlaneDistance(double percent) override;

    double getRadius() const override;
    void setApparentViewRadius(double radius) override;
    void scaleView(double factor) override;
    double getDistance() const override { return distance_; }
    void setDistance(double distance) override;
    double getMagnification() const override { return magnification_; }
    void setMagnification(double magnification) override;

    DVect3 getRotation() const override { return rotation_; }
    void setRotation(const DVect3& rotation) override;
    void rotate(const DVect3& increment) override;
    DVect3 getCenter() const override { return centre_; }
    void setCenter(const DVect3& centre) override;
    DVect3 getEye() const override { return centre_ + getNormal() * distance_; }
    void setEye(const DVect3& eye) override;

    DVect3 getNormal() const override;
    DVect3 getUp() const override;
    DVect3 getSideways() const override;

    double getPanScale() const override { return getRadius(); }
    void translate(const DVect3& displacement) override;
    void rotateByDrag(const QPoint& from, const QPoint& to, const QSize& size, bool roll) override;
    void translateByDrag(const QPoint& from, const QPoint& to, const QSize& size, const DVect3& offset) override;
    void wheelStep(int delta, bool fine) override;
    void setDragging(bool dragging) override;
    void reset(bool fit) override;
    void snap(double step) override;
    // Looks along -normal (normal points toward the viewer) with no roll;
    // a zero or non-finite normal is ignored.
    void snapToNormal(const DVect3& normal);
    void setSketchMode(bool on) override;
    void startTimedSketch() override;

    bool isDragging() const { return dragging_; }
    bool getSketchMode() const { return sketch_ || timedSketch_; }
    // What reset fits: the extent of the model drawn; empty: the unit box
    // about the origin.
    void setModelExtent(const DCube& extent) { extent_ = extent; }
    const DCube& modelExtent() const { return extent_; }

    // Distances of the clipping planes from the eye.
    double nearDistance() const;
    double farDistance() const;
    // Sets the projection and model-view matrices of target for a viewport
    // of size pixels.
    void apply(RenderTarget* target, const QSize& size) const;

    // Takes the camera state of other (not its model extent or sketch).
    void assign(const View& other);
    // The camera as command words: "center x y z", "rotation dip
    // dip-direction roll", "distance d", "magnification m", "mode
    // parallel|model|firstperson", "clip min max" (15 significant digits).
    QStringList getCommandSwitches() const;
    void save(QDataStream& stream) const;
    // Throws Exception on a damaged or newer view block.
    void restore(QDataStream& stream);

signals:
    void anythingChanged();
    void sketchModeChanged(bool on);

private:
    // The rotation of the frame (normal, up), normalised.
    static DVect3 anglesOf(const DVect3& normal, const DVect3& up);
    static DVect3 normalised(const DVect3& rotation);
    void setFrame(const DVect3& normal, const DVect3& up);

    DVect3 centre_;
    DVect3 rotation_ = defaultRotation();
    double distance_ = 1.0;
    double magnification_ = 1.0;
    int mode_ = Model;
    double minClip_ = 1.0;
    double maxClip_ = 10000.0;
    DCube extent_;
    bool dragging_ = false;
    bool sketch_ = false;
    bool timedSketch_ = false;
    QTimer* sketchTimer_;
};

} // namespace morvel3d
