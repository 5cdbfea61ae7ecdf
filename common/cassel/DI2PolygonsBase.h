#pragma once
// The base of the polygon display items: flat polygons in model
// coordinates, each the vertices added since the last polygon (at least
// three) closed by markObject with a label and an id, or given whole to
// addObject. The polygon attribute sets fill, back-face culling and the
// wire-frame transparency (percent) of the outline drawn over filled
// polygons: their edges marked as outline edges, in the attribute's
// colour, culled with the polygon.
//
// Winding: a polygon's front is where its corners turn counter-clockwise;
// left-handed polygons (setLeftHanded) have it where they turn clockwise.
//
// Numbering: polygon n is drawn as number firstNumber + n (add order);
// with numberByLabel its label is its number instead, so polygons of one
// label pick as one object. A cut keeps the drawn part of a polygon; when
// it leaves several parts (a cut of several planes), the first stands for
// the polygon.

#include "cassel/AttPolygons.h"
#include "cassel/DI2Vertex.h"

#include "gorsk/FArray.h"

namespace morvel3d {

class DI2PolygonsBase : public DI2Vertex {
    Q_OBJECT

public:
    DI2PolygonsBase(AttList* list, AttContour* contour, QObject* parent);
    ~DI2PolygonsBase() override;

    AttPolygons* getPolygonAttribute() { return &polygons_; }
    AttPolygons* getAttPolygons() { return &polygons_; }
    bool isLeftHanded() const { return leftHanded_; }
    void setLeftHanded(bool on);
    bool getNumberByLabel() const { return byLabel_; }
    void setNumberByLabel(bool on) { byLabel_ = on; }

    // Closes the polygon of the vertices added since the last one; its
    // object index, -1 (vertices dropped) for fewer than three.
    int markObject(int label, quint64 id = 0);
    // The same, keeping only what the cut draws; whether a part was kept.
    bool markObject(const CutPlaneInformation& cut, int label, quint64 id);
    bool addObject(const CutPlaneInformation& cut, const QVector<DVect3>& corners, int label, quint64 id);
    template <std::size_t N>
    bool addObject(const CutPlaneInformation& cut, const FArray<DVect3, N>& corners, int label, quint64 id) {
        return addObject(cut, QVector<DVect3>(corners.data(), corners.data() + corners.size()), label, id);
    }

    unsigned pickCount() const override;
    void renderMe(RenderTarget* target, quint8 alpha, unsigned firstNumber) override;
    // The nearest point of polygon index under a window point (with
    // numberByLabel: of the polygons of that label; of any when none has
    // it); false when the ray meets none.
    bool getIntersection(RenderTarget* target, const QPoint& point, unsigned index, DVect3* position) const override;
    void copy(const Entity* other) override;

protected:
    virtual bool colourByVertex() const { return false; }
    // Closes the pending vertices after clipping them (with their values)
    // by the cut.
    bool closeClipped(const CutPlaneInformation& cut, int label, quint64 id);
    QString blockName() const override { return QStringLiteral("DI2PolygonsBase"); }
    void saveFields(QDataStream& stream) const override;
    void restoreFields(QDataStream& stream, quint32 version) override;

    AttPolygons polygons_;
    bool leftHanded_ = false;
    bool byLabel_ = false;
};

} // namespace morvel3d
