#pragma once
// A clip box of a page: the axis-aligned box (model coordinates, metres)
// outside which plot items that use clip boxes draw nothing. Points on its
// faces are inside. Faces and edges are clipped by its six sides with the
// one-plane functions of CPPlane. An inactive box clips nothing.
//
// Controls: the on/off switch and the name, then the "Lower" and "Upper"
// corners. Keywords: "on" or "off", "lower" fx fy fz, "upper" fx fy fz (the corners
// are sorted per axis), "name" string, "caption" on|off.
// Save block "ClipBox" version 1: name, caption, active, lower, upper.

#include "cassel/CPPlane.h"
#include "cassel/Entity.h"

#include <QObject>

class QDataStream;
class QPainter;
class QWidget;

namespace morvel {
class IParse;
}

namespace morvel3d {

class LegendBase;

class ClipBox : public QObject {
    Q_OBJECT

public:
    explicit ClipBox(QObject* parent = nullptr);
    ~ClipBox() override;

    const QString& getName() const { return name_; }
    bool getCaption() const { return caption_; }
    bool isActive() const { return active_; }
    const DVect3& getLower() const { return lower_; }
    const DVect3& getUpper() const { return upper_; }
    // The cube of half side radius about centre (the view's).
    void initialize(const DVect3& centre, double radius);
    void copy(const ClipBox* other);

    bool isVertexInside(const CPVertex& vertex) const;
    // The part of a face or an edge inside; false (nothing appended) when
    // none is.
    bool isFaceInside(const CPFace& face, CPFaceArray* out) const;
    bool isEdgeInside(const CPEdge& edge, CPEdgeArray* out) const;

    bool modify(morvel::IParse& parse);
    QStringList getCommandSwitches() const;
    void save(QDataStream& stream) const;
    void restore(QDataStream& stream);
    // With the caption on: the name.
    void renderCaption(QPainter& painter, LegendBase* legend);
    AWList addControls(QWidget* parent);
    AWList addCaptionControls(QWidget* parent);

public slots:
    void setName(const QString& name);
    void setCaption(bool on);
    void setActive(bool on);
    // Either corner; the box is kept sorted per axis. Non-finite corners
    // are refused.
    void setCorners(const DVect3& a, const DVect3& b);
    // One corner moved (the other kept), as the controls edit them.
    void setLower(const DVect3& lower) { setCorners(lower, upper_); }
    void setUpper(const DVect3& upper) { setCorners(lower_, upper); }

signals:
    void nameChanged(const QString& name, morvel3d::ClipBox* box);
    void captionChanged(bool on);
    void activeChanged(bool on);
    void lowerChanged(const DVect3& lower);
    void upperChanged(const DVect3& upper);
    void changed();

private:
    QString name_;
    bool caption_ = true;
    bool active_ = true;
    DVect3 lower_{-1, -1, -1}, upper_{1, 1, 1};
};

} // namespace morvel3d
