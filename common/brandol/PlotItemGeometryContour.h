#pragma once
// The geometry contour item: the chosen geometry sets as points, lines and
// polygons coloured on one contour scale by an extra value (index from 1,
// 1 to 1024): with "Node Extra" each vertex carries its node's extra (an
// edge runs from one node's value to the other's), with "Extra" the whole
// object carries its own. A missing or invalid extra is 0. Keyword
// "geometry" with subtype "contour", menu entry "User Defined Data/
// Geometry/Contours".
//
// Save block "PlotItemGeometryContour" version 0: the base's block, then
// the value source and the index (int32).

#include "brandol/PlotItemGeometryBase.h"

#include "cassel/AttContour.h"
#include "cassel/DI2ContoursVertex.h"
#include "cassel/DI2LineContoursVertex.h"
#include "cassel/DI2PointsContour.h"

namespace morvel3d {

class IGeomObject;

class PlotItemGeometryContour : public PlotItemGeometryBase {
    Q_OBJECT

public:
    enum ContourBy { NodeExtra, Extra };
    static constexpr int maxIndex = 1024;

    explicit PlotItemGeometryContour(QObject* parent = nullptr);
    ~PlotItemGeometryContour() override;

    void copy(const Entity* other) override;
    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    QStringList getHelp() const override;
    AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("geomcont"); }
    QString getTypeNameString() const override { return QStringLiteral("Geom Contour"); }
    void generate(RenderTarget* target) override;
    QStringList processMouseOver(RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(RenderTarget* target, const QPoint& point, unsigned index, DVect3* position) override;
    PlotItem* getClone(QObject* parent) const override;
    QStringList getSubtypeKeywordList() const { return {QStringLiteral("contour")}; }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("User Defined Data/Geometry/Contours"), QStringLiteral("Contours on Geometric Data")}};
    }

    int getContourBy() const { return contourBy_; }
    int getIndex() const { return index_; }
    AttContour* getContour() { return &contour_; }
    DI2PointsContour* getPoints() { return &points_; }
    DI2LineContoursVertex* getLines() { return &lines_; }
    DI2ContoursVertex* getPolygons() { return &polygons_; }

public slots:
    void setContourBy(int contourBy);
    void setIndex(int index);

signals:
    void contourByChanged(int contourBy);
    void indexChanged(int index);
    void indexActiveChanged(bool on);

protected:
    void interestInSet(const IGeomSet* set) override;
    DVect3 nodeValue(const IGeomSet* set, const IGeomNode* node) override;
    DVect3 edgeValue(const IGeomSet* set, const IGeomEdge* edge) override;
    DVect3 polyValue(const IGeomSet* set, const IGeomPoly* poly) override;
    bool addNode(const IGeomSet* set, const IGeomNode* node, const IGeomEdge* edge, const GeomVertex& v) override;
    bool addEdge(const IGeomSet* set, const IGeomEdge* edge, const IGeomPoly* poly, const GeomVertex& a,
                 const GeomVertex& b, const DVect3& value) override;
    bool addPoly(const IGeomSet* set, const IGeomPoly* poly, const QVector<GeomVertex>& vertices,
                 const DVect3& value) override;

private:
    DVect3 extraOf(const IGeomObject* object) const;
    int layerOf(int n, int* object) const;

    int contourBy_ = NodeExtra;
    int index_ = 1;
    AttContour contour_;
    DI2PointsContour points_;
    DI2LineContoursVertex lines_;
    DI2ContoursVertex polygons_;
};

} // namespace morvel3d
