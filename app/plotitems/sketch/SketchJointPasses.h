#pragma once
// The joint-set pass of the model sketch: statistical sets as discs of 16
// corners or rectangles spaced along their normal ("Joints"), FracMan sets
// as their fracture polygons ("Fracman DFN"; with Connected DFN only the
// fractures whose id a spring with an active fluid joint carries), DFN sets
// as triangles about their reference point ("DFN"), DXF sets as their
// triangles ("DXF DFN - " and the label) and rectangular sets as their
// polygons as stored ("Rectangular DFN").
//
// Statistical draws come from a generator of the set's own, seeded from the
// model's seed and the set's place in the list, so an unchanged model draws
// the same joints at every regeneration. Connected DFN needs a built model;
// without one this set and the sets after it are not drawn.

#include <cstdint>

struct SketchContext;

class SketchJointPasses {
public:
    static void drawJointSets(SketchContext& c);
    // The seed of the statistical set at index of the list.
    static uint64_t seedOf(int modelSeed, int index);
};
