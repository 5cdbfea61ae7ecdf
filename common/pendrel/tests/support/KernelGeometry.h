/*
 * Plays the kernel's side of the geometry interfaces from plain in-memory objects. The constructor
 * of the last class wires everything: it fills each set's containers, then links nodes to edges
 * and edges to polygons through cursors, and chains the sets. A reader goes from the first set to
 * a container, walks it by handle, and converts each element to a node, edge or polygon.
 * Everything refers to everything else by bare pointer, so the owning object must stay in place
 * while a test uses it. Both sets' containers share one counter of open walks.
 */
#pragma once
// A kernel's geometry for the geometry items' tests: two sets. "faults"
// holds the triangle 1-2-3 (nodes 1 (0,0,0), 2 (1,0,0), 3 (1,1,0); edges
// 11 (1-2), 12 (2-3), 13 (3-1); polygon 21, group "fault A", extras "5"
// and "x"), a free edge 14 (2-4) and a free node 5 (2,1,0), node 4 at
// (3,0,0); its nodes hold extra 1, 3, 2, 4, 0 in turn. "wells" holds the
// free edge 41 between nodes 31 (0,0,-1) and 32 (0,0,-3), and no polygon
// container. Open walks are counted, so a test sees every one released.

#include "support/FrameworkKernel.h"

#include "vessik/IGeometry.h"

#include <deque>
#include <map>

namespace testsupport {

class GeomExtra : public morvel3d::IGeomExtra {
public:
    explicit GeomExtra(QString t) : text(std::move(t)) {}
    bool isValid() const override {
        bool ok = false;
        text.toDouble(&ok);
        return ok;
    }
    double toDouble() const override { return text.toDouble(); }
    QString toString() const override { return text; }
    QString text;
};

class GeomRecord : public morvel3d::IGeomRecord {
public:
    int groupSlotCount() const override { return groups.size(); }
    // An out-of-range slot gives an empty string, since value() checks the index.
    QString group(int slot) const override { return groups.value(slot); }
    int extraCount() const override { return int(extras.size()); }
    const morvel3d::IGeomExtra* extra(int i) const override {
        return i >= 0 && size_t(i) < extras.size() ? &extras[size_t(i)] : nullptr;
    }
    QStringList groups;
    // A deque, because extra() hands out addresses of its elements: appending at the back leaves
    // those pointers valid, where a vector could move them.
    std::deque<GeomExtra> extras;
};

class GeomEdge;
class GeomPoly;

class GeomNode : public morvel3d::IGeomNode, public morvel3d::IGeomElement {
public:
    GeomNode(quint64 i, DVect3 p) : thing_(p), id_(i), p_(p) {}
    const morvel::IThing* thing() const override { return &thing_; }
    quint64 id() const override { return id_; }
    const morvel3d::IGeomRecord* record() const override { return &rec; }
    DVect3 position() const override { return p_; }
    morvel3d::GeomEdgeCursor firstEdge() const override { return first; }
    // The cast to the interface comes before the loss of type to void. With two base classes the
    // subobjects lie at different addresses, and the receiver casts the void pointer straight back
    // to IGeomNode.
    const void* convert(quint32 i) const override {
        return i == nodeInterface ? static_cast<const morvel3d::IGeomNode*>(this) : nullptr;
    }
    // Left empty at construction, since the edges are built later from the nodes; a node on no
    // edge, such as n5, keeps it empty.
    morvel3d::GeomEdgeCursor first;
    GeomRecord rec;

private:
    KernelThing thing_;
    quint64 id_;
    DVect3 p_;
};

class GeomEdge : public morvel3d::IGeomEdge, public morvel3d::IGeomElement {
public:
    // Reads a's position at once, so a must be a constructed node; the edge's thing lies at that
    // first end.
    GeomEdge(quint64 i, const GeomNode* a, const GeomNode* b) : thing_(a->position()), id_(i), ends_{a, b} {}
    const morvel::IThing* thing() const override { return &thing_; }
    quint64 id() const override { return id_; }
    const morvel3d::IGeomRecord* record() const override { return &rec; }
    const morvel3d::IGeomNode* node(int end) const override { return end == 0 || end == 1 ? ends_[end] : nullptr; }
    morvel3d::GeomPolyCursor firstPoly() const override { return first; }
    // Continues the walk around the node at the given end, so a caller must carry the end along
    // with the edge. An empty cursor ends the walk.
    morvel3d::GeomEdgeCursor nextEdge(int end) const override {
        return end == 0 || end == 1 ? next[end] : morvel3d::GeomEdgeCursor();
    }
    double length() const override { return vector().mag(); }
    // The ends must differ in position, as this divides by the length. For f41 the vector is
    // (0,0,-2) and the length 2, which gives (0,0,-1).
    DVect3 direction() const override { return vector() / length(); }
    DVect3 vector() const override { return ends_[1]->position() - ends_[0]->position(); }
    const void* convert(quint32 i) const override {
        return i == edgeInterface ? static_cast<const morvel3d::IGeomEdge*>(this) : nullptr;
    }
    morvel3d::GeomPolyCursor first;
    morvel3d::GeomEdgeCursor next[2];
    GeomRecord rec;

private:
    KernelThing thing_;
    quint64 id_;
    const GeomNode* ends_[2];
};

class GeomPoly : public morvel3d::IGeomPoly, public morvel3d::IGeomElement {
public:
    GeomPoly(quint64 i, std::vector<const GeomNode*> n, std::vector<const GeomEdge*> e)
        : thing_(n.front()->position()), id_(i), nodes_(std::move(n)), edges_(std::move(e)) {}
    const morvel::IThing* thing() const override { return &thing_; }
    quint64 id() const override { return id_; }
    const morvel3d::IGeomRecord* record() const override { return &rec; }
    int size() const override { return sizeShown != -1 ? sizeShown : int(nodes_.size()); }
    // Checked against the nodes really held, not against size(): with sizeShown at 5 on a
    // triangle, node(3) and node(4) are null.
    const morvel3d::IGeomNode* node(int i) const override {
        return i >= 0 && size_t(i) < nodes_.size() ? nodes_[size_t(i)] : nullptr;
    }
    const morvel3d::IGeomEdge* edge(int i) const override {
        return i >= 0 && size_t(i) < edges_.size() ? edges_[size_t(i)] : nullptr;
    }
    morvel3d::GeomPolyCursor nextPoly(int) const override { return {}; }
    // Averages the first three nodes, so it needs at least three and suits triangles only. For p21
    // it gives (2/3, 1/3, 0); the normal and area below are constants that match that same
    // triangle.
    DVect3 centroid() const override {
        return (nodes_[0]->position() + nodes_[1]->position() + nodes_[2]->position()) / 3.0;
    }
    DVect3 normal() const override { return DVect3(0, 0, 1); }
    double area() const override { return 0.5; }
    const void* convert(quint32 i) const override {
        return i == polyInterface ? static_cast<const morvel3d::IGeomPoly*>(this) : nullptr;
    }
    GeomRecord rec;
    int sizeShown = -1; // a size the kernel claims, -1 for the true one

private:
    KernelThing thing_;
    quint64 id_;
    std::vector<const GeomNode*> nodes_;
    std::vector<const GeomEdge*> edges_;
};

// A container over elements, counting its open walks.
class GeomContainer : public morvel3d::IGeomContainer {
public:
    explicit GeomContainer(int* open) : open_(open) {}
    // Handles count up from 1, so 0 can stand for "nothing to walk". An empty container returns 0
    // without raising the counter, and that handle must not be passed to the other calls.
    quint64 begin() const override {
        if (elements.empty()) return 0;
        ++*open_;
        const quint64 h = ++last_;
        at_[h] = 0;
        return h;
    }
    bool atEnd(quint64 h) const override { return at_.at(h) >= elements.size(); }
    // Ask atEnd first: the index into elements is not checked here, whereas a handle that is
    // unknown or already released makes at() throw.
    const morvel3d::IGeomElement* element(quint64 h) const override { return elements[at_.at(h)]; }
    void next(quint64 h) const override { ++at_.at(h); }
    // Call once for each nonzero handle. The counter drops even if the handle is not in the map,
    // so a second release would unbalance it.
    void release(quint64 h) const override {
        at_.erase(h);
        --*open_;
    }
    std::vector<const morvel3d::IGeomElement*> elements;

private:
    // Borrowed from the owner, which must outlive the container.
    int* open_;
    mutable quint64 last_ = 0;
    mutable std::map<quint64, size_t> at_;
};

class GeomSet : public morvel3d::IGeomSet {
public:
    GeomSet(QString name, quint32 notice, int* open)
        : nodes_(open), edges_(open), polys_(open), name_(std::move(name)), notice_(notice) {}
    const IThing* getIThing() const override { return this; }
    IThing* getIThing() override { return this; }
    uint32_t getType() const override { return 0; }
    const char* getTypeName() const override { return "GeomSet"; }
    const void* convertToType(uint32_t) const override { return nullptr; }
    DVect3 getLocation() const override { return {}; }
    const IGeomSet* nextSet() const override { return next; }
    QString name() const override { return name_; }
    quint32 notice() const override { return notice_; }
    // The three notices are consecutive numbers: 100, 101 and 102 for "faults", 110, 111 and 112
    // for "wells". Base numbers of different sets therefore need a gap of at least three to stay
    // distinct.
    quint32 groupNotice() const override { return notice_ + 1; }
    quint32 extraNotice() const override { return notice_ + 2; }
    const morvel3d::IGeomContainer* nodes() const override { return &nodes_; }
    const morvel3d::IGeomContainer* edges() const override { return &edges_; }
    // Null tells the reader that the set has no polygon container at all, which differs from an
    // empty one. findPoly searches polys_ regardless of this flag.
    const morvel3d::IGeomContainer* polys() const override { return hasPolys ? &polys_ : nullptr; }
    const morvel3d::IGeomNode* findNode(quint64 id) const override {
        return find<morvel3d::IGeomNode>(nodes_, id, morvel3d::IGeomElement::nodeInterface);
    }
    const morvel3d::IGeomEdge* findEdge(quint64 id) const override {
        return find<morvel3d::IGeomEdge>(edges_, id, morvel3d::IGeomElement::edgeInterface);
    }
    const morvel3d::IGeomPoly* findPoly(quint64 id) const override {
        return find<morvel3d::IGeomPoly>(polys_, id, morvel3d::IGeomElement::polyInterface);
    }
    GeomContainer nodes_, edges_, polys_;
    const GeomSet* next = nullptr;
    bool hasPolys = true;

private:
    // A linear search in insertion order, where the first match wins. T must be the interface that
    // kind names, because the cast from void is unchecked; an element of another kind converts to
    // null and is skipped.
    template <class T> static const T* find(const GeomContainer& c, quint64 id, quint32 kind) {
        for (const morvel3d::IGeomElement* e : c.elements) {
            const T* t = static_cast<const T*>(e->convert(kind));
            if (t && t->id() == id) return t;
        }
        return nullptr;
    }
    QString name_;
    quint32 notice_;
};

// Carries only the signals; the sets themselves are reached through firstSet and nextSet.
class GeomSets : public morvel::IContainer {
public:
    ThingSignal& getAddedSignal() override { return added; }
    ThingSignal& getRemovedSignal() override { return removed; }
    ThingSignal added, removed;
};

class KernelGeometry : public morvel3d::IGeometry {
public:
    KernelGeometry() {
        // faults
        for (GeomNode* n : {&n1, &n2, &n3, &n4, &n5})
            faults.nodes_.elements.push_back(n);
        for (GeomEdge* e : {&e11, &e12, &e13, &e14})
            faults.edges_.elements.push_back(e);
        faults.polys_.elements.push_back(&p21);
        const char* extras[] = {"1", "3", "2", "4", "0"};
        int i = 0;
        // Pairs extras with nodes by position, so the two lists must keep the same length; i is
        // not checked.
        for (GeomNode* n : {&n1, &n2, &n3, &n4, &n5})
            n->rec.extras.emplace_back(QLatin1String(extras[i++]));
        // Each cursor names an edge and which end of it the node is. Node 2 is end 1 of e11, whose
        // next[1] leads to e12 at end 0, whose next[0] leads to e14, so its walk visits 11, 12 and
        // 14.
        n1.first = {&e11, 0};
        n2.first = {&e11, 1};
        n3.first = {&e12, 1};
        n4.first = {&e14, 1};
        e11.next[1] = {&e12, 0};
        e12.next[0] = {&e14, 0};
        // e14 is left out, so its firstPoly stays empty and it counts as a free edge.
        for (GeomEdge* e : {&e11, &e12, &e13})
            e->first = {&p21, 0};
        e11.rec.extras.emplace_back(QStringLiteral("5"));
        p21.rec.groups << QStringLiteral("fault A");
        p21.rec.extras.emplace_back(QStringLiteral("5"));
        p21.rec.extras.emplace_back(QStringLiteral("x"));
        faults.next = &wells;
        // wells
        wells.nodes_.elements = {&w31, &w32};
        wells.edges_.elements = {&f41};
        wells.hasPolys = false;
        w31.first = {&f41, 0};
        w32.first = {&f41, 1};
    }
    morvel::IContainer& sets() override { return setSignals; }
    quint32 nodeType() const override { return 71; }
    quint32 edgeType() const override { return 72; }
    quint32 polyType() const override { return 73; }
    const morvel3d::IGeomSet* firstSet() const override { return first; }
    // Follows the chain from first, comparing names case-sensitively; null when no name matches or
    // first is null.
    const morvel3d::IGeomSet* findSet(const QString& name) const override {
        for (const morvel3d::IGeomSet* s = first; s; s = s->nextSet())
            if (s->name() == name) return s;
        return nullptr;
    }

    int open = 0; // walks begun and not released
    // Declaration order matters from here: edges and the polygon read node positions while being
    // constructed, so the nodes must come first.
    GeomNode n1{1, {0, 0, 0}}, n2{2, {1, 0, 0}}, n3{3, {1, 1, 0}}, n4{4, {3, 0, 0}}, n5{5, {2, 1, 0}};
    GeomEdge e11{11, &n1, &n2}, e12{12, &n2, &n3}, e13{13, &n3, &n1}, e14{14, &n2, &n4};
    GeomPoly p21{21, {&n1, &n2, &n3}, {&e11, &e12, &e13}};
    GeomNode w31{31, {0, 0, -1}}, w32{32, {0, 0, -3}};
    GeomEdge f41{41, &w31, &w32};
    GeomSet faults{QStringLiteral("faults"), 100, &open};
    GeomSet wells{QStringLiteral("wells"), 110, &open};
    const morvel3d::IGeomSet* first = &faults;
    GeomSets setSignals;
};

} // namespace testsupport
