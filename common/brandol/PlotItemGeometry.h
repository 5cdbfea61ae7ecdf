#pragma once
// The geometry location item: the chosen geometry sets as points, lines
// and polygons coloured by a label of each object: its kind ("Node",
// "Edge", "Polygon"), its set's name, its group in a slot or its extra at
// an index (slot and index from 1). The labels collect in the "Colors"
// list, kept from one generation to the next until the label source
// changes; a label switched off hides its objects and their picks.
// Keyword "geometry" with subtype "location", menu entry "User Defined
// Data/Geometry/Locations".
//
// Save block "PlotItemGeometry" version 0: the base's block, then the
// colour source, slot and index (int32).

#include "brandol/PlotItemGeometryBase.h"

#include "cassel/AttList.h"
#include "cassel/DI2Lines.h"
#include "cassel/DI2Points.h"
#include "cassel/DI2Polygons.h"

namespace morvel3d {

class IGeomObject;

class PlotItemGeometry : public PlotItemGeometryBase {
    Q_OBJECT

public:
    enum ColorBy { Type, Set, Group, Extra };
    static constexpr int maxSlot = 1024;

    explicit PlotItemGeometry(QObject* parent = nullptr);
    ~PlotItemGeometry() override;

    void copy(const Entity* other) override;
    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    QStringList getHelp() const override;
    AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("geometry"); }
    QString getTypeNameString() const override { return QStringLiteral("Geometry"); }
    void generate(RenderTarget* target) override;
    QStringList processMouseOver(RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(RenderTarget* target, const QPoint& point, unsigned index, DVect3* position) override;
    PlotItem* getClone(QObject* parent) const override;
    QStringList getSubtypeKeywordList() const { return {QStringLiteral("location")}; }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("User Defined Data/Geometry"), QStringLiteral("Geometric Data.")},
                {QStringLiteral("User Defined Data/Geometry/Locations"), QStringLiteral("Polygons, Edges, and Nodes")}};
    }

    int getColorBy() const { return colorBy_; }
    int getSlot() const { return slot_; }
    int getIndex() const { return index_; }
    AttList* getList() { return &list_; }
    DI2Points* getPoints() { return &points_; }
    DI2Lines* getLines() { return &lines_; }
    DI2Polygons* getPolygons() { return &polygons_; }

public slots:
    void setColorBy(int colorBy);
    void setSlot(int slot);
    void setIndex(int index);

signals:
    void colorByChanged(int colorBy);
    void slotChanged(int slot);
    void indexChanged(int index);
    void slotActive(bool on);
    void indexActive(bool on);

protected:
    void interestInSet(const IGeomSet* set) override;
    bool addNode(const IGeomSet* set, const IGeomNode* node, const IGeomEdge* edge, const GeomVertex& v) override;
    bool addEdge(const IGeomSet* set, const IGeomEdge* edge, const IGeomPoly* poly, const GeomVertex& a,
                 const GeomVertex& b, const DVect3& value) override;
    bool addPoly(const IGeomSet* set, const IGeomPoly* poly, const QVector<GeomVertex>& vertices,
                 const DVect3& value) override;

private:
    // The label of the object (the first of node, edge and poly given).
    int labelOf(const IGeomSet* set, const IGeomObject* object, const char* kind);
    // The display item and object of local pick n: 0 points, 1 lines, 2
    // polygons; -1 when n names none.
    int layerOf(int n, int* object) const;

    int colorBy_ = Type;
    int slot_ = 1;
    int index_ = 1;
    AttList list_;
    DI2Points points_;
    DI2Lines lines_;
    DI2Polygons polygons_;
};

} // namespace morvel3d
