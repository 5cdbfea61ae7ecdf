#pragma once
// Passes of the model sketch that draw the wells: every borehole segment as
// a 20-sided pipe ("Boreholes", "Open-hole Completion" a frustum of its top
// and bottom radii, "Perforation Tunnel" with its tunnels around it), and
// every cluster as a sphere or a 24-sided cylinder along its segment, under
// the element "Stage-" and the cluster's short label, so that the clusters
// of one stage share one element and one colour.
//
// A borehole's "uses global coordinate" governs its segments, tunnels and
// clusters. Well radii are entered in inches in field units and drawn in
// feet (/ 12); tunnel radii are drawn as stored. A cluster of a shape other
// than sphere (0) or cylinder (1) throws Exception "Invalid cluster shape"
// with what was drawn before it kept.

#include <QString>

struct SketchContext;

class SketchWellPasses {
public:
    static void drawWells(SketchContext& c);
    static void drawClusters(SketchContext& c);
    // "Stage-" and the short label of the 1-based key "b-s-k".
    static QString clusterElementName(const SketchContext& c, int borehole, int segment, int cluster);
};
