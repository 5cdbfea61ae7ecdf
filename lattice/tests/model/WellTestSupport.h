#pragma once
// Small well-design models for the cluster, domain and trajectory tests: a
// stage design "SD" of n clusters using the cluster design "CD", boreholes
// of straight pieces given by measured depth, and an output that keeps the
// messages.

#include "model/ModelData.h"
#include "morvel/IKernelOutput.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace welltest {

using namespace morvellattice;

class RecordingOutput : public morvel::IKernelOutput {
public:
    void information(const QString& text) override { messages << text; }
    void warning(const QString& text) override { messages << text; }
    void error(const QString& text) override { messages << text; }
    void progress(int, const QString& = QString()) override {}
    void waitNotice(const QString&) override {}

    QStringList messages;
};

// Cluster design "CD": prototype radius 2 with 8 perforations, no joint and
// no histories unless a test asks.
inline ClusterDesign clusterDesign() {
    ClusterDesign d;
    d.name = "CD";
    d.cluster.radius = 2.0;
    d.cluster.numberOfPerforations = 8;
    d.installJoint = false;
    return d;
}

inline StageDesign stageDesign(int clusters, double spacing, const std::string& clusterDesignName = "CD") {
    StageDesign d;
    d.name = "SD";
    d.numberOfClusters = clusters;
    d.clusterDesignName = clusterDesignName;
    d.spacingBetweenClusters = spacing;
    d.installVariableResolution = false;
    d.createResolutionLayers = false;
    return d;
}

inline ModelData designModel(int clusters, double spacing) {
    ModelData m;
    m.clusterDesigns["CD"] = clusterDesign();
    m.stageDesigns["SD"] = stageDesign(clusters, spacing);
    return m;
}

// One straight piece per (top, bottom) measured-depth pair, laid along
// direction (a unit vector) from the point at measured depth 0, the origin.
inline HfBorehole straightBorehole(const std::vector<std::pair<double, double>>& pieces,
                                   const DVect3& direction = DVect3(0.0, 0.0, -1.0)) {
    HfBorehole b;
    b.name = "W1";
    for (const auto& piece : pieces) {
        Segment s;
        s.start = direction * piece.first;
        s.end = direction * piece.second;
        s.measuredDepth = piece.first;
        b.segments.push_back(s);
    }
    return b;
}

inline StageMeasureDepth stage(const char* name, double depth, const char* design = "SD") {
    StageMeasureDepth s;
    s.stageName = QString::fromUtf8(name);
    s.stageDesignName = QString::fromUtf8(design);
    s.measuredDepth = depth;
    return s;
}

} // namespace welltest
