#pragma once
// What a picked geometry object (a pick of the geometry items: the
// object's thing id, the kernel's node, edge or polygon type number, its
// set's name as data) says of itself: a one-line label, its position, and
// the lines of an information box with buttons to its neighbours (edges
// round a node, the two nodes and the polygons of an edge, the edges and
// nodes of a polygon), then its groups and extras numbered from 1. Each
// kernel read claims the program; an object, set or geometry the kernel
// does not have adds nothing and stands at (0, 0, 0).

#include "cassel/PickObject.h"

#include "gorsk/Vector.h"

namespace morvel3d {

class InformationBox;

class GeometryPickInformation {
public:
    static QString nodeLabel(const PickObject& pick);
    static QString edgeLabel(const PickObject& pick);
    static QString polyLabel(const PickObject& pick);
    static DVect3 nodePosition(const PickObject& pick);
    static DVect3 edgePosition(const PickObject& pick);
    static DVect3 polyPosition(const PickObject& pick);
    static void fillNodeInformation(InformationBox* box, const PickObject& pick);
    static void fillEdgeInformation(InformationBox* box, const PickObject& pick);
    static void fillPolyInformation(InformationBox* box, const PickObject& pick);
};

} // namespace morvel3d
