#pragma once
// The kernel's generic geometry as the GUI reads it: named geometry sets,
// each of nodes (points), edges (segments between two nodes) and polygons
// (closed chains of nodes), every object a kernel thing with an id, group
// names by slot and extra values by index. The set container raises the
// kernel's added and removed signals; the type numbers tag picks.
//
// Object containers are walked by handle: begin gives one (0: nothing to
// walk), element, next and atEnd work on it, and release must follow every
// begin that gave a non-zero handle, also when a walk ends early.

#include "vessik/IContainer.h"

#include "gorsk/IThing.h"
#include "gorsk/Vector.h"

#include <QString>

namespace morvel3d {

class IGeomExtra {
public:
    virtual ~IGeomExtra() = default;
    virtual bool isValid() const = 0;
    virtual double toDouble() const = 0;
    virtual QString toString() const = 0;
};

// The groups (by slot, from 0) and extras (by index, from 0) of an object.
class IGeomRecord {
public:
    virtual ~IGeomRecord() = default;
    virtual int groupSlotCount() const = 0;
    virtual QString group(int slot) const = 0;
    virtual int extraCount() const = 0;
    // Null when there is no extra at i.
    virtual const IGeomExtra* extra(int i) const = 0;
};

class IGeomEdge;
class IGeomPoly;

// An edge around a node and the end (0 or 1) of the node on it.
struct GeomEdgeCursor {
    const IGeomEdge* edge = nullptr;
    int end = 0;
};

// A polygon on an edge and the edge's index in the polygon.
struct GeomPolyCursor {
    const IGeomPoly* poly = nullptr;
    int index = 0;
};

class IGeomObject {
public:
    virtual ~IGeomObject() = default;
    virtual const morvel::IThing* thing() const = 0;
    // The id of the object's kernel thing.
    virtual quint64 id() const = 0;
    // Null when the object keeps no groups or extras.
    virtual const IGeomRecord* record() const = 0;
};

class IGeomNode : public IGeomObject {
public:
    virtual DVect3 position() const = 0;
    virtual GeomEdgeCursor firstEdge() const = 0;
};

class IGeomEdge : public IGeomObject {
public:
    // end 0 or 1; null for any other.
    virtual const IGeomNode* node(int end) const = 0;
    virtual GeomPolyCursor firstPoly() const = 0;
    // The edge after this one around the node at end.
    virtual GeomEdgeCursor nextEdge(int end) const = 0;
    virtual double length() const = 0;
    virtual DVect3 direction() const = 0;
    virtual DVect3 vector() const = 0;
};

class IGeomPoly : public IGeomObject {
public:
    virtual int size() const = 0;
    // i from 0 to size - 1, in ring order; null outside.
    virtual const IGeomNode* node(int i) const = 0;
    virtual const IGeomEdge* edge(int i) const = 0;
    // The polygon after this one on the edge at index.
    virtual GeomPolyCursor nextPoly(int index) const = 0;
    virtual DVect3 centroid() const = 0;
    virtual DVect3 normal() const = 0;
    virtual double area() const = 0;
};

class IGeomElement {
public:
    static constexpr quint32 nodeInterface = 1283546055u;
    static constexpr quint32 edgeInterface = 1283546060u;
    static constexpr quint32 polyInterface = 1283546062u;
    virtual ~IGeomElement() = default;
    // The element as the interface of that id (IGeomNode, IGeomEdge or
    // IGeomPoly), null when it is not one.
    virtual const void* convert(quint32 interfaceId) const = 0;
};

class IGeomContainer {
public:
    virtual ~IGeomContainer() = default;
    virtual quint64 begin() const = 0;
    virtual bool atEnd(quint64 handle) const = 0;
    virtual const IGeomElement* element(quint64 handle) const = 0;
    virtual void next(quint64 handle) const = 0;
    virtual void release(quint64 handle) const = 0;
};

class IGeomSet : public morvel::IThing {
public:
    virtual const IGeomSet* nextSet() const = 0;
    virtual QString name() const = 0;
    virtual quint32 notice() const = 0;
    virtual quint32 groupNotice() const = 0;
    virtual quint32 extraNotice() const = 0;
    // Each may be absent.
    virtual const IGeomContainer* nodes() const = 0;
    virtual const IGeomContainer* edges() const = 0;
    virtual const IGeomContainer* polys() const = 0;
    virtual const IGeomNode* findNode(quint64 id) const = 0;
    virtual const IGeomEdge* findEdge(quint64 id) const = 0;
    virtual const IGeomPoly* findPoly(quint64 id) const = 0;
};

class IGeometry {
public:
    virtual ~IGeometry() = default;
    // The set container, for its added and removed signals.
    virtual morvel::IContainer& sets() = 0;
    virtual quint32 nodeType() const = 0;
    virtual quint32 edgeType() const = 0;
    virtual quint32 polyType() const = 0;
    virtual const IGeomSet* firstSet() const = 0;
    virtual const IGeomSet* findSet(const QString& name) const = 0;
};

} // namespace morvel3d
