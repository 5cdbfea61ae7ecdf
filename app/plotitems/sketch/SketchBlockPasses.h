#pragma once
// Passes of the model sketch that draw boxes, cylinders and markers: the
// rock block ("Rock", only for a "cube" model), the origin marker with its
// "0,0,0" text, the sub-lattice grid's box, the box of an imported block
// model, the history locations (spheres for point and cluster kinds, boxes
// for the others, one element per kind, the history's name beside it) and
// the sink (a cylinder with its two end caps).

#include <QString>

struct SketchContext;

class SketchBlockPasses {
public:
    static void drawRock(SketchContext& c);
    static void drawOrigin(SketchContext& c);
    static void drawSubLatticeGrid(SketchContext& c);
    static void drawBlockModel(SketchContext& c);
    static void drawHistoryLocations(SketchContext& c);
    static void drawSink(SketchContext& c);

    // The element name of a history kind; empty for a code without one.
    static QString historyTypeLabel(int type);
    // Kinds drawn as spheres (points and clusters); the others are boxes.
    static bool historyIsSphere(int type);
};
