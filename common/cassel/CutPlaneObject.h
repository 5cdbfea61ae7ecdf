#pragma once
// A cut of a plot page: a named object that owns a cut geometry (CPPlane)
// and answers the clipping questions of plot items through it, keeps the
// normals as the user gave them beside the unit normals of the geometry,
// converts a normal to dip and dip direction (degrees; Orientation3's
// convention: dip direction clockwise from north, the normal turned upward
// first), takes command keywords, writes its caption into the legend and
// keeps a save block. Kinds of cut (one plane, a wedge, an octant) derive
// from it with their own geometry.
//
// Keywords: "origin" fx fy fz, "name" string, "caption" on|off.
// Save block "CutPlaneObject" version 2: name, caption switch, origin,
// the number of planes and each user normal, the normal caption and (from
// version 2) the dip caption.

#include "cassel/CPPlane.h"
#include "cassel/Entity.h"
#include "cassel/InteractiveTarget.h"

#include <QObject>

#include <array>
#include <memory>

class QColor;
class QDataStream;
class QPainter;
class QWidget;

namespace morvel {
class IParse;
}

namespace morvel3d {

class AttText;
class LegendBase;

class CutPlaneObject : public QObject, public InteractiveTarget {
    Q_OBJECT

public:
    // Takes the geometry.
    CutPlaneObject(CPPlane* geometry, QObject* parent = nullptr);
    ~CutPlaneObject() override;

    // Name of the kind of cut ("Plane") and its command keyword ("plane").
    virtual QString getTypeName() const = 0;
    virtual QString getKeyword() const = 0;
    // A new cut of the same kind with the construction defaults.
    virtual CutPlaneObject* clone(QObject* parent) const = 0;
    const CPPlane& geometry() const { return *geometry_; }
    int planeCount() const { return geometry_->planeCount(); }

    const QString& getName() const { return name_; }
    bool getCaption() const { return caption_; }
    AttText* getNormalCaption() const { return normalCaption_.get(); }
    AttText* getDipCaption() const { return dipCaption_.get(); }
    DVect3 getOrigin() const { return geometry_->getOrigin(); }
    DVect3 getNormal(int index) const { return geometry_->getNormal(index); }
    DVect3 getNormalUser(int index) const;
    double getDip(int index) const;
    double getDipDirection(int index) const;
    // The normal of plane index as given (the geometry keeps it of unit
    // length); a zero or non-finite normal is refused.
    void setNormal(int index, const DVect3& normal);
    void setDip(int index, double degrees);
    void setDipDirection(int index, double degrees);
    // Places the cut at origin from two directions of the view.
    virtual void initialize(const DVect3& origin, const DVect3& a, const DVect3& b);
    // Name, caption, origin and, for a cut of the same kind, the normals.
    virtual void copy(const CutPlaneObject* other);

    bool isSolidOnFrontside(const CPFaceArray& s, CPFaceArray* out) const {
        return geometry_->isSolidOnFrontside(s, out);
    }
    bool isSolidOnBackside(const CPFaceArray& s, CPFaceArray* out) const {
        return geometry_->isSolidOnBackside(s, out);
    }
    bool isSolidOnSurface(const CPFaceArray& s, CPFaceArray* out) const { return geometry_->isSolidOnSurface(s, out); }
    bool doesVertexListCrossSurface(const CPVertexArray& v) const { return geometry_->doesVertexListCrossSurface(v); }
    bool isFaceOnFrontside(const CPFace& f, CPFaceArray* out) const { return geometry_->isFaceOnFrontside(f, out); }
    bool isFaceOnBackside(const CPFace& f, CPFaceArray* out) const { return geometry_->isFaceOnBackside(f, out); }
    bool isEdgeOnFrontside(const CPEdge& e, CPEdgeArray* out) const { return geometry_->isEdgeOnFrontside(e, out); }
    bool isEdgeOnBackside(const CPEdge& e, CPEdgeArray* out) const { return geometry_->isEdgeOnBackside(e, out); }
    bool isVertexOnFrontside(const CPVertex& v) const { return geometry_->isVertexOnFrontside(v); }
    double shortestDistance(const CPVertex& v) const { return geometry_->shortestDistance(v); }

    virtual bool modify(morvel::IParse& parse);
    virtual QStringList getCommandSwitches() const;
    // Lines of ":/doc/cmd_cutplaneobject.txt".
    virtual QStringList getHelp() const;
    virtual void save(QDataStream& stream) const;
    virtual void restore(QDataStream& stream);
    // With the caption on: the name, then plane by plane "Normal: (x,y,z)"
    // when the normal caption is on and "Dip/DD: dip dd" when the dip
    // caption is on (format f, 3 decimals); a cut of several planes numbers
    // them from 1 ("Normal 2: ...", "Dip/DD 2: ...").
    virtual void renderCaption(QPainter& painter, LegendBase* legend);
    virtual AWList addControls(QWidget* parent);
    virtual AWList addCaptionControls(QWidget* parent);

    // The drag (InteractiveTarget). Start records the origin and the normals
    // (unit and as given); abort puts them back. Mode moveMode: a left drag
    // moves the origin with the pointer in the screen plane, Control+left
    // along the normal of plane 0 (the pointer's upward offset, at the
    // screen's scale at the origin). Mode rotateMode: a left drag turns the
    // cut about the screen axis across the drag (right turns the near side
    // right, up turns it up) by 180 degrees per shorter window side;
    // Control+left turns it about the view direction by the angle the
    // pointer sweeps round the origin's screen point (counter-clockwise
    // positive). Each turn is the total since the press, handed to
    // applyRotation as a rotation vector in model space (axis times angle in
    // radians).
    enum { moveMode = 1, rotateMode = 18 };
    // The origin's screen point in viewport pixels (y up): its window point
    // rounded to the nearest pixel. The drag, the hit test and the marker
    // all take it from here.
    DVect2 originOnViewport(RenderTarget* target) const;
    // moveMode within window width / 64 pixels of the origin's screen
    // point, else rotateMode; each with its prompt.
    int getModeFromPosition(RenderTarget* target, const QPoint& pos) override;
    void interactiveStart(RenderTarget* target, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;
    void interactiveMove(RenderTarget* target) override;
    void interactiveAbort(RenderTarget* target) override;
    // Turns every plane's start normal by rotation.
    virtual void applyRotation(RenderTarget* target, const DVect3& rotation);
    // A start normal turned by rotation (right-handed; a zero rotation
    // leaves it).
    DVect3 rotateAbout(RenderTarget* target, const DVect3& rotation, const DVect3& normal) const;
    DVect3 getStartNormal(int index) const;
    DVect3 getStartOrigin() const { return startOrigin_; }
    // Draws plane index while it is dragged: a translucent square through
    // the origin, its outline and the normal from the origin, sized by the
    // model's extent on the target: the square's side is the extent's
    // diagonal (so it crosses the whole model), the normal a quarter of it
    // (a diagonal of 2 for an empty extent). Restores what it sets.
    void interactiveRenderPlane(RenderTarget* target, int index) const;
    // Model displacement of one pixel right and up and the unit direction
    // towards the viewer, at the window point of position.
    struct ScreenFrame {
        DVect3 right, up, toward;
        DVect3 window;
    };
    static ScreenFrame screenFrame(RenderTarget* target, const DVect3& position);
    // A translucent square (alpha 96) of colour in the plane through origin
    // with unit normal, centred there with sides 2 halfSize along two
    // in-plane directions (normal x z, or normal x x when the normal is
    // within about 26 degrees of z); drawn unlit, from both sides, blended
    // and without depth writes. The caller keeps and restores the target's
    // state. Gives the corners in drawing order.
    static std::array<DVect3, 4> renderPlaneSquare(RenderTarget* target, const DVect3& origin, const DVect3& normal,
                                                   double halfSize, const QColor& colour);

public slots:
    void setName(const QString& name);
    void setCaption(bool on);
    void setOrigin(const DVect3& origin);
    // Asks the view to look straight at plane index with no roll: from the
    // normal's side, then from the other side on the next call, and so on.
    // An index out of range is ignored.
    void emitSnapToNormal(int index);

signals:
    // The direction toward the viewer the view is to take.
    void snapToNormal(const DVect3& towardViewer);
    void nameChanged(const QString& name, morvel3d::CutPlaneObject* plane);
    void captionChanged(bool on);
    void originChanged(const DVect3& origin);
    void normalsChanged();
    void changed();
    void renderRequired();

protected:
    void announce();
    // What a change of one plane's normal came from.
    enum class PlaneChange { normal, dip, dipDirection };
    // Called by setNormal, setDip and setDipDirection (and so by restore,
    // a turn and an aborted drag) after plane's user normal changed and
    // normalsChanged, changed and renderRequired went out; a kind announces
    // the plane's values here. The default does nothing.
    virtual void planeChanged(int plane, PlaneChange what);

private:
    void setNormalFrom(int index, const DVect3& normal, PlaneChange what);

    std::unique_ptr<CPPlane> geometry_;
    DVect3 user_[CPPlane::maximumPlanes];
    QString name_;
    bool caption_ = true;
    std::unique_ptr<AttText> normalCaption_;
    std::unique_ptr<AttText> dipCaption_;
    DVect3 startOrigin_;
    DVect3 startNormal_[CPPlane::maximumPlanes];
    DVect3 startUser_[CPPlane::maximumPlanes];
    bool snapBack_[CPPlane::maximumPlanes] = {};
};

} // namespace morvel3d
