#pragma once
// The base of the geometry items: the kernel's geometry sets (IGeometry)
// chosen by name, walked under one program claim at each generation, each
// node, edge and polygon filtered by the item's range, the cut plane and
// the display modes (nodes and edges: 0 on, 1 off, 2 free only, that is
// nodes on no edge and edges on no polygon), then handed to the subclass
// as positioned vertices (through the map attribute) with a value. Every
// object the subclass draws leaves a pick entry (set name, object id,
// kernel type number); pick indices run over the nodes', then the edges',
// then the polygons' entries, as the subclasses number their display
// objects. A cut point of an edge is tagged with the edge, a cut line of a
// polygon with the polygon.
//
// A new item adopts the first set it meets instead of drawing; the
// regeneration that asks for then draws it. Kernel data is bounded as it
// is read: a polygon of no corner or more than 100000, one with a corner
// the kernel does not give, and an edge without its two ends are skipped,
// and every container walk is released.
//
// Save block "PlotItemGeometryBase" version 0: the plot item's block, the
// node and edge modes (int32), the polygon switch (bool), the set names
// (count, then each). A damaged name list leaves no set chosen.

#include "cassel/AttMap.h"
#include "cassel/GuiSlot.h"
#include "cassel/PlotItem.h"

#include "gorsk/IThing.h"

#include <QSet>
#include <QVector>

namespace morvel3d {

class DI2Vertex;
class IGeomSet;
class IGeomNode;
class IGeomEdge;
class IGeomPoly;

struct GeomPickEntry {
    QString set;
    quint64 id = 0;
    quint32 type = 0;
};

struct GeomVertex {
    DVect3 position;
    DVect3 value;
};

class PlotItemGeometryBase : public PlotItem, public GuiSlot {
    Q_OBJECT

public:
    enum Mode { On, Off, FreeOnly };

    explicit PlotItemGeometryBase(QObject* parent = nullptr);
    ~PlotItemGeometryBase() override;

    // The kernel's type numbers of nodes, edges and polygons (0 until it
    // answers).
    static quint32 nodeTypeNumber();
    static quint32 edgeTypeNumber();
    static quint32 polyTypeNumber();
    static void forgetTypeNumbers();

    void copy(const Entity* other) override;
    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    QStringList getHelp() const override;
    AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    bool usesRange() const override { return true; }
    bool usesCutPlane() const override { return true; }
    bool usesClipBox() const override { return true; }
    QVariant getRangePlotItemData() const override;
    void generate(RenderTarget* target) override;
    PickObject getPickObject(unsigned index) const override;
    QStringList processMouseOver(RenderTarget* target, const QPoint& point) override;
    QString getKeyword() const override { return QStringLiteral("geometry"); }

    int getNodes() const { return nodes_; }
    int getEdges() const { return edges_; }
    bool getPolys() const { return polys_; }
    // The chosen names, sorted.
    QStringList getSetNames() const;
    bool getPickFirstSet() const { return pickFirstSet_; }
    AttMap* getMap() { return &map_; }
    const QVector<GeomPickEntry>& nodePicks() const { return nodePicks_; }
    const QVector<GeomPickEntry>& edgePicks() const { return edgePicks_; }
    const QVector<GeomPickEntry>& polyPicks() const { return polyPicks_; }
    // The entry pick index names; null outside.
    const GeomPickEntry* pickEntry(unsigned index) const;

    // Receivers of the kernel's set signals.
    void addedIGeomSet(const morvel::IThing* thing);
    void removedIGeomSet(const morvel::IThing* thing);

public slots:
    void setNodes(int mode);
    void setEdges(int mode);
    void setPolys(bool on);
    void addSet(const QString& name);
    void removeSet(const QString& name);
    void onAddIGeomSet(const QString& name);
    void onRemoveIGeomSet(const QString& name);

signals:
    void nodesChanged(int state);
    void edgesChanged(int state);
    void polysChanged(bool state);
    void setAdded(const QString& name);
    void setRemoved(const QString& name);

protected:
    // The surface position of the subclass's object of layer (0 the nodes'
    // points, 1 the edges' lines, 2 the polygons), false without a layer: a
    // point's vertex, else where point meets the object.
    static bool layerPosition(RenderTarget* target, const QPoint& point, int layer, int object, const DI2Vertex& points,
                              const DI2Vertex& lines, const DI2Vertex& polygons, DVect3* position);
    virtual void interestInSet(const IGeomSet* set);
    virtual DVect3 nodeValue(const IGeomSet* set, const IGeomNode* node);
    virtual DVect3 edgeValue(const IGeomSet* set, const IGeomEdge* edge);
    virtual DVect3 polyValue(const IGeomSet* set, const IGeomPoly* poly);
    // Each records the object's pick entry; a subclass that skips the
    // object returns false without calling it.
    virtual bool addNode(const IGeomSet* set, const IGeomNode* node, const IGeomEdge* edge, const GeomVertex& v);
    virtual bool addEdge(const IGeomSet* set, const IGeomEdge* edge, const IGeomPoly* poly, const GeomVertex& a,
                         const GeomVertex& b, const DVect3& value);
    virtual bool addPoly(const IGeomSet* set, const IGeomPoly* poly, const QVector<GeomVertex>& vertices,
                         const DVect3& value);

private:
    int nodes_ = FreeOnly;
    int edges_ = FreeOnly;
    bool polys_ = true;
    QVector<GeomPickEntry> nodePicks_, edgePicks_, polyPicks_;
    bool pickFirstSet_ = true;
    QSet<QString> setNames_;
    AttMap map_;
    bool kernelSignalsConnected_ = false;
};

} // namespace morvel3d
