#pragma once
// The polygons display item: flat polygons in model coordinates (metres),
// each marked with an object number. In index mode of its list attribute
// the object number picks the colour (label number modulo the list's
// length) and a label switched off hides its polygons; otherwise every
// polygon takes the list's own colour. The polygon attribute sets fill,
// back-face culling and the wire-frame transparency (percent) of the
// outline drawn over a filled polygon: its edges marked as outline edges,
// in the attribute's colour, culled with the polygon.
//
// Winding: a polygon's front is where its corners turn counter-clockwise;
// left-handed polygons (setLeftHanded) have it where they turn clockwise,
// so a box whose faces run counter-clockwise seen from outside shows its
// far faces with culling on.
//
// Picking: object number n is drawn as firstNumber + n; render returns
// firstNumber + (largest object number + 1). getIntersection gives the
// nearest polygon point under a window point.
//
// Keywords: those of the list attribute and of the polygon attribute.
// Save block "DI2Polygons" version 1: the handedness, then the two
// attributes' blocks; the polygons are generated and not saved.

#include "cassel/AttList.h"
#include "cassel/AttPolygons.h"
#include "cassel/Entity.h"

#include <QPoint>
#include <QVector>

namespace morvel3d {

class DI2Polygons : public Entity {
    Q_OBJECT

public:
    struct Polygon {
        QVector<DVect3> corners;
        QVector<bool> edges; // the edge from each corner to the next is an outline edge
        unsigned object = 0;
    };

    explicit DI2Polygons(QObject* parent = nullptr);
    ~DI2Polygons() override;

    bool isLeftHanded() const { return leftHanded_; }
    void setLeftHanded(bool on);
    AttList* getList() { return &list_; }
    AttPolygons* getPolygonAttribute() { return &polygons_; }
    const QVector<Polygon>& polygons() const { return items_; }

    // Forgets the polygons (announces nothing: items call it while
    // generating).
    void clear() override;
    // A corner of the polygon being built; edge: the edge to the next
    // corner belongs to the outline.
    void addVertex(const DVect3& corner, bool edge);
    // Closes the polygon being built (at least three corners, else they are
    // dropped) with its object number; flags are kept for callers' use.
    void markObject(unsigned object, unsigned flags);

    unsigned render(RenderTarget* target, bool useAlpha, unsigned firstNumber) override;
    // The nearest point of a polygon (of object number index when one
    // carries it, else of any) under the window point; false when none.
    bool getIntersection(RenderTarget* target, const QPoint& point, unsigned index, DVect3* position) const;
    DCube getExtent() const override;

    void copy(const Entity* other) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;

private:
    bool shown(unsigned object) const;
    QColor colour(unsigned object) const;

    AttList list_;
    AttPolygons polygons_;
    QVector<Polygon> items_;
    Polygon building_;
    bool leftHanded_ = false;
};

} // namespace morvel3d
