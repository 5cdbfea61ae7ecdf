/*
 * Turns a pick into text, a point or information box lines by looking the object up again in the
 * kernel by set name and id. Labels need only the pick itself; the position and fill functions go
 * through withSet(), which hands the set to a callback while the claim is held. The fill functions
 * walk the object's neighbours, make a button for each through button(), and end with
 * addGroupsAndExtras(). No state is kept between calls.
 */
#include "brandol/GeometryPickInformation.h"

#include "brandol/PlotItemGeometryBase.h"

#include "cassel/InformationBox.h"
#include "cassel/ProgramAccess.h"
#include "cassel/TypeManagerBase.h"
#include "morvel/IProgram.h"
#include "vessik/IGeometry.h"

#include <QLocale>
#include <QToolButton>

#include <functional>

namespace morvel3d {

namespace {

// a polygon or an edge ring longer than this is the kernel's fault
constexpr int ringLimit = 100000;

// Index 12 in a set named "top" gives "Node 12 of set top". The set name is filled in last, so a
// "%1" inside it is left as it is.
QString label(const char* kind, const PickObject& pick) {
    return QStringLiteral("%1 %2 of set %3").arg(QLatin1String(kind)).arg(pick.index).arg(pick.data.toString());
}

// Runs read with the pick's set under a claim; nothing without one.
void withSet(const PickObject& pick, const std::function<void(const IGeomSet&)>& read) {
    // The claim lives until this function returns, so it covers the whole of read. Pointers taken
    // from the set must not be kept beyond the callback; the callers copy out values or fill the
    // box inside it.
    ClaimProgram claim(ProgramAccess::noTimeout);
    const IGeometry* g =
        claim.granted() && claim.program() ? morvel::findInterface<IGeometry>(claim.program()) : nullptr;
    const IGeomSet* set = g ? g->findSet(pick.data.toString()) : nullptr;
    if (set) read(*set);
}

// Builds a pick for a neighbour and has the type manager make its button. The result is null for a
// missing neighbour or when there is no type manager, and callers append it as it is, so their
// lists may hold null entries.
QWidget* button(InformationBox* box, const PickObject& from, const IGeomObject* object, quint32 type) {
    if (!object || !TypeManagerBase::global_) return nullptr;
    PickObject pick;
    pick.index = object->id();
    pick.kind = int(type);
    // Neighbours are looked up by id within a set, so the new pick must carry the same set name.
    pick.data = from.data;
    return TypeManagerBase::global_->createTypeButton(box, pick);
}

// Writes the fewest digits that still read back as the same double: 0.1 stays "0.1" instead of
// "0.10000000000000001".
QString shortest(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

void addGroupsAndExtras(InformationBox* box, const IGeomRecord* record) {
    if (!record) return;
    for (int s = 0; s < record->groupSlotCount(); ++s)
        box->addEntry(QStringLiteral("Group %1").arg(s + 1), record->group(s));
    for (int e = 0; e < record->extraCount(); ++e) {
        const IGeomExtra* x = record->extra(e);
        // A missing extra still gets its line, with empty text, so the numbers shown keep matching
        // the slots: index 0 is "Extra 1".
        box->addEntry(QStringLiteral("Extra %1").arg(e + 1), x ? x->toString() : QString());
    }
}

} // namespace

QString GeometryPickInformation::nodeLabel(const PickObject& pick) { return label("Node", pick); }
QString GeometryPickInformation::edgeLabel(const PickObject& pick) { return label("Edge", pick); }
QString GeometryPickInformation::polyLabel(const PickObject& pick) { return label("Poly", pick); }

DVect3 GeometryPickInformation::nodePosition(const PickObject& pick) {
    // This value is what the caller gets when the callback never runs or finds no node.
    DVect3 p(0, 0, 0);
    withSet(pick, [&](const IGeomSet& set) {
        if (const IGeomNode* n = set.findNode(pick.index)) p = n->position();
    });
    return p;
}

DVect3 GeometryPickInformation::edgePosition(const PickObject& pick) {
    DVect3 p(0, 0, 0);
    withSet(pick, [&](const IGeomSet& set) {
        const IGeomEdge* e = set.findEdge(pick.index);
        // An edge has no single position of its own here, so the location of its underlying thing
        // is used, and only if it has one.
        if (e && e->thing()) p = e->thing()->getLocation();
    });
    return p;
}

DVect3 GeometryPickInformation::polyPosition(const PickObject& pick) {
    DVect3 p(0, 0, 0);
    withSet(pick, [&](const IGeomSet& set) {
        const IGeomPoly* q = set.findPoly(pick.index);
        if (q && q->thing()) p = q->thing()->getLocation();
    });
    return p;
}

void GeometryPickInformation::fillNodeInformation(InformationBox* box, const PickObject& pick) {
    if (!box) return;
    withSet(pick, [&](const IGeomSet& set) {
        const IGeomNode* node = set.findNode(pick.index);
        // The object may have gone since it was picked; the box then stays without lines.
        if (!node) return;
        box->addVector(QStringLiteral("Position:"), node->position());
        QList<QWidget*> edges;
        int steps = 0;
        // The cursor holds an edge and which of its ends meets this node. That end is handed back
        // to nextEdge() so the walk stays round the same node. The step count stops a ring that
        // never reaches null.
        for (GeomEdgeCursor c = node->firstEdge(); c.edge && steps < ringLimit; c = c.edge->nextEdge(c.end), ++steps)
            edges << button(box, pick, c.edge, PlotItemGeometryBase::edgeTypeNumber());
        box->addGeneral(QStringLiteral("Edges:"), edges, QString());
        addGroupsAndExtras(box, node->record());
    });
}

void GeometryPickInformation::fillEdgeInformation(InformationBox* box, const PickObject& pick) {
    if (!box) return;
    withSet(pick, [&](const IGeomSet& set) {
        const IGeomEdge* edge = set.findEdge(pick.index);
        if (!edge) return;
        const quint32 nodeType = PlotItemGeometryBase::nodeTypeNumber();
        box->addGeneral(QStringLiteral("Points:"),
                        {button(box, pick, edge->node(0), nodeType), button(box, pick, edge->node(1), nodeType)},
                        QString());
        const IGeomNode* a = edge->node(0);
        const IGeomNode* b = edge->node(1);
        // An edge without a node at this end shows the origin here, while its entry among the
        // points above is null.
        box->addVector(QStringLiteral("Begin:"), a ? a->position() : DVect3(0, 0, 0));
        box->addVector(QStringLiteral("End:"), b ? b->position() : DVect3(0, 0, 0));
        box->addEntry(QStringLiteral("Length:"), shortest(edge->length()));
        box->addVector(QStringLiteral("Vector:"), edge->vector());
        box->addVector(QStringLiteral("Direction:"), edge->direction());
        QList<QWidget*> polys;
        int steps = 0;
        // The same kind of walk as round a node: the cursor's index tells the polygon which of its
        // sides lies on this edge, and the limit ends a ring that does not close with null.
        for (GeomPolyCursor c = edge->firstPoly(); c.poly && steps < ringLimit; c = c.poly->nextPoly(c.index), ++steps)
            polys << button(box, pick, c.poly, PlotItemGeometryBase::polyTypeNumber());
        box->addGeneral(QStringLiteral("Polygons:"), polys, QString());
        addGroupsAndExtras(box, edge->record());
    });
}

void GeometryPickInformation::fillPolyInformation(InformationBox* box, const PickObject& pick) {
    if (!box) return;
    withSet(pick, [&](const IGeomSet& set) {
        const IGeomPoly* poly = set.findPoly(pick.index);
        if (!poly) return;
        // Clamps the size to a usable loop count: 4 stays 4, a negative size becomes 0 and 250000
        // becomes 100000. One count serves both loops, as a closed polygon has as many nodes as
        // edges.
        const int n = qBound(0, poly->size(), ringLimit);
        QList<QWidget*> edges, nodes;
        for (int i = 0; i < n; ++i)
            edges << button(box, pick, poly->edge(i), PlotItemGeometryBase::edgeTypeNumber());
        box->addGeneral(QStringLiteral("Edges:"), edges, QString());
        for (int i = 0; i < n; ++i)
            nodes << button(box, pick, poly->node(i), PlotItemGeometryBase::nodeTypeNumber());
        box->addGeneral(QStringLiteral("Nodes:"), nodes, QString());
        box->addVector(QStringLiteral("Centroid:"), poly->centroid());
        box->addVector(QStringLiteral("Normal:"), poly->normal());
        box->addEntry(QStringLiteral("Area:"), shortest(poly->area()));
        addGroupsAndExtras(box, poly->record());
    });
}

} // namespace morvel3d
