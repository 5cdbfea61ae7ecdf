/*
 * Walks the program's geometry sets and hands each chosen node, edge and polygon, moved by the
 * map, thinned by the range and cut by the active plane, to addNode, addEdge and addPoly. Those
 * keep one pick entry per object handed on, and the pick and mouse-over methods later find the
 * object by its number in that list. Setters, set names and kernel signals draw nothing
 * themselves: they ask for a regeneration, and generate rebuilds the picks from nothing. Kernel
 * data is read only while a claim on the program is held.
 */
#include "brandol/PlotItemGeometryBase.h"

#include "brandol/GeomSetAttributeWidget.h"

#include "cassel/AttributeWidget.h"
#include "cassel/CPPlane.h"
#include "cassel/CutPlaneObject.h"
#include "cassel/DI2Vertex.h"
#include "cassel/GuiRange.h"
#include "cassel/Listen.h"
#include "cassel/ProgramAccess.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"
#include "morvel/IParse.h"
#include "morvel/IProgram.h"
#include "vessik/IGeometry.h"

#include <QDataStream>

#include <memory>

namespace morvel3d {

namespace {

// a name takes at least its length word (4 bytes)
constexpr qint64 leastNameBytes = 4;
// a polygon the kernel says has more corners is skipped
constexpr int maxCorners = 100000;

// Indexed by mode: 0 on, 1 off, 2 free. The order must match what readMode returns and the list in
// addControls, because all three share the same stored number.
const QStringList modeWords{QStringLiteral("on"), QStringLiteral("off"), QStringLiteral("free")};

// Shared by all items in the process; 0 means not yet asked. forgetTypeNumbers sets them back to 0
// so that the next call asks the kernel again.
quint32 nodeType = 0, edgeType = 0, polyType = 0;

// Returns the cached number, or claims the program and asks its geometry interface through the
// given member function. Without a claim or an interface the cache stays 0, so the result is 0 and
// the next call tries again.
template <class Member> quint32 typeNumber(quint32* cache, Member member) {
    if (*cache) return *cache;
    ClaimProgram claim(ProgramAccess::noTimeout);
    const IGeometry* g =
        claim.granted() && claim.program() ? morvel::findInterface<IGeometry>(claim.program()) : nullptr;
    if (g) *cache = (g->*member)();
    return *cache;
}

// One walk of a container, released however it ends.
class Walk {
public:
    // A null container gives handle 0, which makes more() false at once and leaves the destructor
    // nothing to release.
    explicit Walk(const IGeomContainer* c) : c_(c), h_(c ? c->begin() : 0) {}
    ~Walk() {
        if (h_) c_->release(h_);
    }
    // A copy would hold the same handle and release it a second time.
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    bool more() const { return h_ && !c_->atEnd(h_); }
    // Gives null when the element is missing or does not offer the interface id, so the caller
    // must test the result. T has to be the type that id stands for, since the cast itself checks
    // nothing.
    template <class T> const T* as(quint32 id) const {
        const IGeomElement* e = c_->element(h_);
        return e ? static_cast<const T*>(e->convert(id)) : nullptr;
    }
    void next() { c_->next(h_); }

private:
    const IGeomContainer* c_;
    quint64 h_;
};

// The mode of a word of "on yes true,off no false,free"; -1 when none.
int readMode(morvel::IParse& parse) {
    // The seven words fold into three modes by position, counted from 1: "yes" is word 2 and gives
    // 0, "no" is word 5 and gives 1, "free" is word 7 and gives 2. Adding a word to the list
    // shifts these limits.
    const int k = parse.requireKeyword(QStringLiteral("on,ye^s,tr^ue,of^f,no,fa^lse,fr^ee"));
    return k <= 3 ? 0 : (k <= 6 ? 1 : 2);
}

GeomVertex vertexOf(const CPVertex& v) { return {v.position, v.data}; }

} // namespace

quint32 PlotItemGeometryBase::nodeTypeNumber() { return typeNumber(&nodeType, &IGeometry::nodeType); }
quint32 PlotItemGeometryBase::edgeTypeNumber() { return typeNumber(&edgeType, &IGeometry::edgeType); }
quint32 PlotItemGeometryBase::polyTypeNumber() { return typeNumber(&polyType, &IGeometry::polyType); }
void PlotItemGeometryBase::forgetTypeNumbers() { nodeType = edgeType = polyType = 0; }

PlotItemGeometryBase::PlotItemGeometryBase(QObject* parent) : PlotItem(parent, 0) {
    // The map is a member, not a heap child, so the destructor takes it off the entity list before
    // the member itself goes away.
    insertEntityPrivate(nullptr, &map_);
    connect(&map_, &Entity::changed, this, [this] { regenerateRequired(true); });
}

PlotItemGeometryBase::~PlotItemGeometryBase() { removeEntity(&map_); }

QStringList PlotItemGeometryBase::getSetNames() const {
    // setNames_ is a hash set without a stable order; sorting gives commands, controls and saved
    // blocks the same order each time.
    QStringList names(setNames_.begin(), setNames_.end());
    names.sort();
    return names;
}

void PlotItemGeometryBase::setNodes(int mode) {
    // Returning on an equal value also ends the round trip with the control, which is connected in
    // both directions: its signal sets the mode, nodesChanged updates it, and a repeated call
    // stops here.
    if (mode == nodes_) return;
    nodes_ = mode;
    emit nodesChanged(mode);
    regenerateRequired(true);
}

void PlotItemGeometryBase::setEdges(int mode) {
    if (mode == edges_) return;
    edges_ = mode;
    emit edgesChanged(mode);
    regenerateRequired(true);
}

void PlotItemGeometryBase::setPolys(bool on) {
    if (on == polys_) return;
    polys_ = on;
    emit polysChanged(on);
    regenerateRequired(true);
}

void PlotItemGeometryBase::addSet(const QString& name) {
    // Naming a set, even one already chosen, ends the automatic choice of the first set that
    // generate would otherwise make.
    pickFirstSet_ = false;
    if (setNames_.contains(name)) return;
    setNames_.insert(name);
    emit setAdded(name);
    regenerateRequired(true);
}

void PlotItemGeometryBase::removeSet(const QString& name) {
    if (!setNames_.remove(name)) return;
    emit setRemoved(name);
    regenerateRequired(true);
}

void PlotItemGeometryBase::onAddIGeomSet(const QString& name) {
    // An empty name means the signal named no particular set, so it counts as touching the chosen
    // ones. A named set that is not chosen cannot change the picture and is ignored.
    if (name.isEmpty() || setNames_.contains(name)) regenerateRequired(true);
}

void PlotItemGeometryBase::onRemoveIGeomSet(const QString& name) {
    if (name.isEmpty() || setNames_.contains(name)) regenerateRequired(true);
}

// Called by the kernel's signal. Only the name is taken from the set here; the work is queued to
// the item's own thread with a copy of that name, so the set pointer is not used after this
// returns.
void PlotItemGeometryBase::addedIGeomSet(const morvel::IThing* thing) {
    const auto* set = dynamic_cast<const IGeomSet*>(thing);
    if (thing && !set) return; // another kind of thing
    const QString name = set ? set->name() : QString();
    QMetaObject::invokeMethod(this, "onAddIGeomSet", Qt::QueuedConnection, Q_ARG(QString, name));
}

void PlotItemGeometryBase::removedIGeomSet(const morvel::IThing* thing) {
    const auto* set = dynamic_cast<const IGeomSet*>(thing);
    if (thing && !set) return; // another kind of thing
    const QString name = set ? set->name() : QString();
    QMetaObject::invokeMethod(this, "onRemoveIGeomSet", Qt::QueuedConnection, Q_ARG(QString, name));
}

void PlotItemGeometryBase::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemGeometryBase*>(other);
    // Copying from itself must stop here: the loop below would empty the name list before it could
    // be read back.
    if (!o || o == this) return;
    setNodes(o->nodes_);
    setEdges(o->edges_);
    setPolys(o->polys_);
    // Goes through removeSet and addSet rather than assigning the names, so that connected
    // controls follow. getSetNames returns a separate list, which makes it possible to remove
    // names while looping.
    for (const QString& name : getSetNames())
        removeSet(name);
    for (const QString& name : o->getSetNames())
        addSet(name);
}

bool PlotItemGeometryBase::modify(morvel::IParse& parse) {
    // The base has the first try at the words; the keywords below are reached only when it takes
    // none. False tells the caller that nothing matched here either.
    if (PlotItem::modify(parse)) return true;
    if (parse.atEnd()) return false;
    switch (parse.matchKeyword(QStringLiteral("nodes,edges,polys,set,remove"))) {
    case 1:
        setNodes(readMode(parse));
        return true;
    case 2:
        setEdges(readMode(parse));
        return true;
    case 3:
        setPolys(parse.requireOnOff());
        return true;
    case 4:
        addSet(parse.requireString());
        return true;
    case 5:
        removeSet(parse.requireString());
        return true;
    default:
        return false;
    }
}

// Writes the state in the words modify reads, one entry per switch, for example "nodes free" or
// "polys off". Each chosen set becomes its own "set" entry.
QStringList PlotItemGeometryBase::getCommandSwitches() const {
    QStringList list = PlotItem::getCommandSwitches();
    list << QStringLiteral("nodes ") + modeWords.value(nodes_) << QStringLiteral("edges ") + modeWords.value(edges_)
         << QStringLiteral("polys ") + (polys_ ? QStringLiteral("on") : QStringLiteral("off"));
    for (const QString& name : getSetNames())
        list << QStringLiteral("set \"%1\"").arg(name);
    return list;
}

QStringList PlotItemGeometryBase::getHelp() const {
    return PlotItem::getHelp() + utility::getFileContents(QStringLiteral(":/doc/cmd_plotitemgeometrybase.txt"));
}

AWList PlotItemGeometryBase::addControls(QWidget* parent) {
    AWList list;
    auto* sets = new GeomSetAttributeWidget(QStringLiteral("Sets"), parent);
    // Filled before the connections are made, so the initial names do not come back as additions.
    for (const QString& name : getSetNames())
        sets->addSet(name);
    // Both directions are connected; addSet and removeSet emit nothing when the name list does not
    // change, which keeps an edit from circling between item and control.
    connect(this, &PlotItemGeometryBase::setAdded, sets, &GeomSetAttributeWidget::addSet);
    connect(this, &PlotItemGeometryBase::setRemoved, sets, &GeomSetAttributeWidget::removeSet);
    connect(sets, &GeomSetAttributeWidget::setAdded, this, &PlotItemGeometryBase::addSet);
    connect(sets, &GeomSetAttributeWidget::setRemoved, this, &PlotItemGeometryBase::removeSet);
    list << sets;
    list << map_.addControls(parent);
    // The position in this list is the mode number itself, so the order must stay on, off, free.
    const QStringList modes{QStringLiteral("On"), QStringLiteral("Off"), QStringLiteral("FreeOnly")};
    auto* nodes = AttributeWidget::addRow(QStringLiteral("Nodes"), parent);
    nodes->addListTool(modes, nodes_);
    nodes->listConnect(this, SLOT(setNodes(int)), SIGNAL(nodesChanged(int)));
    nodes->addStretchTool(1);
    auto* edges = AttributeWidget::addRow(QStringLiteral("Edges"), parent);
    edges->addListTool(modes, edges_);
    edges->listConnect(this, SLOT(setEdges(int)), SIGNAL(edgesChanged(int)));
    edges->addStretchTool(1);
    auto* polys = AttributeWidget::addRow(QStringLiteral("Polys"), parent);
    polys->addBoolTool(polys_);
    polys->boolConnect(this, SLOT(setPolys(bool)), SIGNAL(polysChanged(bool)));
    polys->addStretchTool(1);
    list << nodes << edges << polys;
    // the map is the item's child: its controls are in the list already
    AWList base = PlotItem::addControls(parent);
    return list + base;
}

void PlotItemGeometryBase::save(QDataStream& stream) const {
    SaveBlock block(stream, 0, QStringLiteral("PlotItemGeometryBase"));
    PlotItem::save(stream);
    // The order and widths here are the file format: restore reads two int32, a bool, an int32
    // count and then that many names. A change needs a new block version.
    stream << qint32(nodes_) << qint32(edges_) << polys_;
    const QStringList names = getSetNames();
    stream << qint32(names.size());
    for (const QString& n : names)
        stream << n;
}

void PlotItemGeometryBase::restore(QDataStream& stream) {
    RestoreBlock block(stream, 0, QStringLiteral("PlotItemGeometryBase"));
    PlotItem::restore(stream);
    qint32 nodes = 0, edges = 0;
    bool polys = true;
    stream >> nodes >> edges >> polys;
    // The modes are applied only after all three values were read, so a truncated block leaves the
    // item's previous modes in place.
    if (stream.status() != QDataStream::Ok) throw Exception("The geometry item's block is damaged.");
    setNodes(nodes);
    setEdges(edges);
    setPolys(polys);
    // A restored choice stands even if it is empty; the first set must not be picked in its place.
    pickFirstSet_ = false;
    setNames_.clear();
    qint32 count = -1;
    stream >> count;
    // The count is checked against the bytes left before the loop trusts it. With 40 bytes
    // remaining, at most 40 / 4 = 10 names can follow, so a count of 11 is refused and no set
    // stays chosen.
    if (stream.status() != QDataStream::Ok || count < 0 || count > block.remaining() / leastNameBytes) return;
    // Names collect in a local set first, so a read that fails midway leaves the item with no sets
    // rather than some of them.
    QSet<QString> names;
    for (qint32 i = 0; i < count; ++i) {
        QString n;
        stream >> n;
        if (stream.status() != QDataStream::Ok) return;
        names.insert(n);
    }
    setNames_ = names;
    regenerateRequired(true);
}

QVariant PlotItemGeometryBase::getRangePlotItemData() const { return QVariant(getSetNames()); }

// Registers for the set's notice. generate drops all notices first and calls this for each chosen
// set, so a set no longer chosen stops being listened to.
void PlotItemGeometryBase::interestInSet(const IGeomSet* set) {
    if (set) interestedIn(set->notice());
}

// The values carried with nodes, edges and polygons are zero here. Node values travel through the
// cut as vertex data; edge and polygon values are passed unchanged to each piece.
DVect3 PlotItemGeometryBase::nodeValue(const IGeomSet*, const IGeomNode*) { return DVect3(0, 0, 0); }
DVect3 PlotItemGeometryBase::edgeValue(const IGeomSet*, const IGeomEdge*) { return DVect3(0, 0, 0); }
DVect3 PlotItemGeometryBase::polyValue(const IGeomSet*, const IGeomPoly*) { return DVect3(0, 0, 0); }

// Either node or edge is given: an edge here means the point where it meets the cut plane, and the
// pick then names the edge. Entries must be added in the order points are drawn, because pickEntry
// finds them by position.
bool PlotItemGeometryBase::addNode(const IGeomSet* set, const IGeomNode* node, const IGeomEdge* edge,
                                   const GeomVertex&) {
    if (node)
        nodePicks_.push_back({set->name(), node->id(), nodeTypeNumber()});
    else if (edge)
        nodePicks_.push_back({set->name(), edge->id(), edgeTypeNumber()});
    return true;
}

// With a null edge the line is where a polygon meets the cut plane, so the pick carries the
// polygon's id and type although it lies among the edge picks.
bool PlotItemGeometryBase::addEdge(const IGeomSet* set, const IGeomEdge* edge, const IGeomPoly* poly, const GeomVertex&,
                                   const GeomVertex&, const DVect3&) {
    if (edge)
        edgePicks_.push_back({set->name(), edge->id(), edgeTypeNumber()});
    else if (poly)
        edgePicks_.push_back({set->name(), poly->id(), polyTypeNumber()});
    return true;
}

// A polygon cut into several pieces arrives once per piece, and each piece gets its own entry with
// the same id.
bool PlotItemGeometryBase::addPoly(const IGeomSet* set, const IGeomPoly* poly, const QVector<GeomVertex>&,
                                   const DVect3&) {
    if (poly) polyPicks_.push_back({set->name(), poly->id(), polyTypeNumber()});
    return true;
}

void PlotItemGeometryBase::generate(RenderTarget* target) {
    PlotItem::generate(target);
    // Interests and picks belong to one generation. They are cleared before the claim, so a
    // generation that cannot reach the program leaves no entries pointing at objects no longer
    // drawn.
    notInterestedIn(Listen::allNotices);
    nodePicks_.clear();
    edgePicks_.clear();
    polyPicks_.clear();
    ClaimProgram claim(ProgramAccess::noTimeout);
    IGeometry* geometry =
        claim.granted() && claim.program() ? morvel::findInterface<IGeometry>(claim.program()) : nullptr;
    if (!geometry) return;
    // Attached once, on the first generation that reaches the geometry; without the flag each
    // regeneration would attach another pair of slots.
    if (!kernelSignalsConnected_) {
        using Slot = morvel::AutoSlot1<PlotItemGeometryBase, const morvel::IThing*, const morvel::IContainer*>;
        const QString name = QString::fromLatin1(typeid(Slot).name());
        attachSlot(geometry->sets().getAddedSignal(),
                   std::make_unique<Slot>(this, &PlotItemGeometryBase::addedIGeomSet), name);
        attachSlot(geometry->sets().getRemovedSignal(),
                   std::make_unique<Slot>(this, &PlotItemGeometryBase::removedIGeomSet), name);
        kernelSignalsConnected_ = true;
    }
    const CutPlaneInformation& info = getCutPlaneInformation();
    const CutPlaneObject* plane = info.getPlane();
    const bool cut = plane && info.getActive();
    // A null g means no active cut plane, and the branches below then pass objects on whole.
    const CPPlane* g = cut ? &plane->geometry() : nullptr;
    const bool front = info.getFront(), back = info.getBack(), surface = info.getOnPlane();
    const GuiRange* range = getRange();
    auto inRange = [range](const IGeomObject* o) { return !range || range->isIn(o->thing()); };

    for (const IGeomSet* set = geometry->firstSet(); set; set = set->nextSet()) {
        // addSet clears the flag and asks for another generation, so this one stops without
        // drawing and the next draws the set. If the program has no sets, the flag stays on for a
        // later generation.
        if (pickFirstSet_) {
            addSet(set->name());
            break;
        }
        if (!setNames_.contains(set->name())) continue;
        interestInSet(set);
        if (nodes_ != Off && set->nodes()) {
            for (Walk w(set->nodes()); w.more(); w.next()) {
                const auto* node = w.as<IGeomNode>(IGeomElement::nodeInterface);
                if (!node || !inRange(node)) continue;
                // A node is free when no edge uses it; having a first edge is enough to skip it.
                // Edges are tested the same way against their first polygon.
                if (nodes_ == FreeOnly && node->firstEdge().edge) continue;
                const DVect3 p = map_.transform(node->position());
                // A side that is switched off hides the nodes lying on it: with front on and back
                // off, a node behind the plane is skipped. The test uses the mapped position, as
                // the drawing does.
                if (g &&
                    ((!front && g->isVertexOnFrontside(CPVertex(p))) || (!back && g->isVertexOnBackside(CPVertex(p)))))
                    continue;
                addNode(set, node, nullptr, {p, nodeValue(set, node)});
            }
        }
        if (edges_ != Off && set->edges()) {
            for (Walk w(set->edges()); w.more(); w.next()) {
                const auto* edge = w.as<IGeomEdge>(IGeomElement::edgeInterface);
                if (!edge || !inRange(edge)) continue;
                if (edges_ == FreeOnly && edge->firstPoly().poly) continue;
                const IGeomNode* n0 = edge->node(0);
                const IGeomNode* n1 = edge->node(1);
                if (!n0 || !n1) continue;
                const GeomVertex a{map_.transform(n0->position()), nodeValue(set, n0)};
                const GeomVertex b{map_.transform(n1->position()), nodeValue(set, n1)};
                const DVect3 e = edgeValue(set, edge);
                if (!g) {
                    addEdge(set, edge, nullptr, a, b, e);
                    continue;
                }
                // The node values go along as vertex data, so that the cut pieces carry values at
                // their new ends and vertexOf can read them back.
                const CPEdge whole(CPVertex(a.position, a.value), CPVertex(b.position, b.value));
                CPEdgeArray pieces;
                CPVertexArray points;
                if (front) g->isEdgeOnFrontside(whole, &pieces);
                if (back) g->isEdgeOnBackside(whole, &pieces);
                if (surface) g->isEdgeOnSurface(whole, &points);
                // Points on the plane go to addNode with the edge as their owner. If the plane
                // yields two pieces and one point, the edge has three entries, one among the node
                // picks and two among the edge picks, all with its id.
                for (const CPVertex& p : points)
                    addNode(set, nullptr, edge, vertexOf(p));
                for (const CPEdge& piece : pieces)
                    addEdge(set, edge, nullptr, vertexOf(piece.first), vertexOf(piece.second), e);
            }
        }
        if (polys_ && set->polys()) {
            for (Walk w(set->polys()); w.more(); w.next()) {
                const auto* poly = w.as<IGeomPoly>(IGeomElement::polyInterface);
                if (!poly || !inRange(poly)) continue;
                const int n = poly->size();
                // Checked before the reserve below, so an absurd corner count from the kernel
                // cannot ask for a huge allocation.
                if (n <= 0 || n > maxCorners) continue;
                QVector<GeomVertex> vertices;
                vertices.reserve(n);
                bool whole = true;
                for (int i = 0; i < n && whole; ++i) {
                    const IGeomNode* node = poly->node(i);
                    if (!node)
                        whole = false;
                    else
                        vertices.push_back({map_.transform(node->position()), nodeValue(set, node)});
                }
                // One missing corner drops the whole polygon; joining the remaining corners would
                // draw a different shape.
                if (!whole) continue;
                const DVect3 pv = polyValue(set, poly);
                if (!g) {
                    addPoly(set, poly, vertices, pv);
                    continue;
                }
                CPFace face;
                for (const GeomVertex& v : vertices)
                    face.addVertex(CPVertex(v.position, v.value));
                CPFaceArray pieces;
                CPEdgeArray lines;
                if (front) g->isFaceOnFrontside(face, &pieces);
                if (back) g->isFaceOnBackside(face, &pieces);
                if (surface) g->isFaceOnSurface(face, &lines);
                // The outline on the plane is drawn as lines, so it goes through addEdge with the
                // polygon as owner and the polygon's value.
                for (const CPEdge& l : lines)
                    addEdge(set, nullptr, poly, vertexOf(l.first), vertexOf(l.second), pv);
                for (const CPFace& piece : pieces) {
                    QVector<GeomVertex> own;
                    for (const CPVertex& v : piece.vertices)
                        own.push_back(vertexOf(v));
                    addPoly(set, poly, own, pv);
                }
            }
        }
    }
}

// Numbers run through nodes, then edges, then polygons. With 3, 2 and 4 entries, index 4 becomes 4
// - 3 = 1, the second edge, and index 5 becomes 2 and then 0, the first polygon; 9 gives null.
// Each subtraction follows a failed size test, so the unsigned value cannot wrap. The pointer
// holds only until the pick lists next change.
const GeomPickEntry* PlotItemGeometryBase::pickEntry(unsigned index) const {
    unsigned i = index;
    if (i < unsigned(nodePicks_.size())) return &nodePicks_[int(i)];
    i -= unsigned(nodePicks_.size());
    if (i < unsigned(edgePicks_.size())) return &edgePicks_[int(i)];
    i -= unsigned(edgePicks_.size());
    if (i < unsigned(polyPicks_.size())) return &polyPicks_[int(i)];
    return nullptr;
}

PickObject PlotItemGeometryBase::getPickObject(unsigned index) const {
    PickObject pick;
    const GeomPickEntry* e = pickEntry(index);
    // An index without an entry gives id 0, kind 0 and an empty set name rather than an error.
    pick.index = e ? e->id : 0;
    pick.kind = e ? int(e->type) : 0;
    pick.data = QVariant(e ? e->set : QString());
    return pick;
}

QStringList PlotItemGeometryBase::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const int n = getObjectNumber(target, point, 0, false);
    const GeomPickEntry* e = n >= 0 ? pickEntry(unsigned(n)) : nullptr;
    // An id of 0 counts as no object, the same value getPickObject gives for a missing entry.
    if (!e || e->id == 0) return lines;
    QString kind;
    if (e->type == nodeTypeNumber())
        kind = QStringLiteral("Node");
    else if (e->type == edgeTypeNumber())
        kind = QStringLiteral("Edge");
    else if (e->type == polyTypeNumber())
        kind = QStringLiteral("Poly");
    // The set's name is filled in last, so a percent mark within it is not taken for a place to
    // fill.
    lines << QStringLiteral("%1 %2 of set %3").arg(kind).arg(e->id).arg(e->set);
    return lines;
}

// Turns a pick into a point in space. A point object has one location, taken from its first
// vertex, while a line or polygon is intersected under the cursor. The layer numbers are 0 points,
// 1 lines and any higher value polygons; a negative one means no pick. position may be null when
// only the answer matters.
bool PlotItemGeometryBase::layerPosition(RenderTarget* target, const QPoint& point, int layer, int object,
                                         const DI2Vertex& points, const DI2Vertex& lines, const DI2Vertex& polygons,
                                         DVect3* position) {
    if (layer < 0) return false;
    DVect3 at;
    if (layer == 0)
        at = points.getVertex(points.getObject(object).first);
    else if (layer == 1)
        lines.getIntersection(target, point, unsigned(object), &at);
    else
        polygons.getIntersection(target, point, unsigned(object), &at);
    if (position) *position = at;
    return true;
}

} // namespace morvel3d
