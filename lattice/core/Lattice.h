#pragma once
// The model's rock mass: owns every node, spring, joint property, lattice
// borehole and perforation cluster, the acoustic-emission event store, the
// per-material parameter table and the two cell spaces. The generation,
// mechanics, fluid and save-state operations that fill and change it are
// members too; they live with their subsystems.
//
// Construction: empty containers (nodes, springs and tension events with
// chunk size 200), the process-wide cluster id counter reset to 0 (so the
// first cluster gets id 1), changeCounter 1, spin true, everything else 0,
// false or null. Under an initialised process domain the containers take the
// domain and a two-double MPI datatype is committed for cluster exchanges.
//
// Destruction reports progress (code -1 opens a line, 0..100 updates it, 101
// closes it): "Deleting node array", "Deleting nodes" with an update every
// 100000 nodes, "Deleting springs" (through the facade's output when one is
// installed) with an update every 250000 springs against nextSpringId (1
// when 0; capped at 100), "Finishing deleting lattice"; then the material
// table, calibration record, joint properties, cell spaces, brick records,
// boreholes and clusters go, the back-links written into the model
// description are cleared, and the events are dropped.
//
// Built, changed and destroyed on the thread that drives the model. Workers
// of the entity containers lock only the guarded members (each with its
// own spin lock); brokenSpringCount_ changes by atomic increments only.

#include "core/Borehole.h"
#include "core/CalibrationState.h"
#include "core/ILattice.h"
#include "core/JointProp.h"
#include "core/LatticeMaterial.h"
#include "core/MultiContainer.h"
#include "core/NodeArray.h"
#include "core/OwnedPart.h"
#include "core/SpringList.h"
#include "generation/Pbrick.h"

#include "gorsk/CheapSpinLock.h"
#include "gorsk/Vector.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QVector>
#include <mpi.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class Global;
class NodeBucket;

class Lattice : public ILattice {
public:
    // A lattice-wide value array or cluster map that workers fill under its lock.
    struct GuardedValues {
        CheapSpinLock lock;
        QVector<double> values;
    };
    struct GuardedClusterMap {
        CheapSpinLock lock;
        QMap<const Clust*, QVector<double>> values;
    };
    struct FailureRecord {
        double time = 0.0; // s
        double value = 0.0;
    };
    struct GuardedFailures {
        CheapSpinLock lock;
        QList<FailureRecord> records;
    };
    struct GuardedSprings {
        CheapSpinLock lock;
        QSet<SpringML*> springs;
    };
    using TensionEventVector = morvel::MultiContainer<AETensionEvent>;

    // output: progress and message sink, not owned; may be null.
    explicit Lattice(morvel::IKernelOutput* output);
    ~Lattice() override;
    Lattice(const Lattice&) = delete;
    Lattice& operator=(const Lattice&) = delete;

    // The lattice of the current model. caller names the operation in the
    // Exception raised when there is no model or it has no lattice.
    static Lattice& ofModel(const char* caller);
    // Where "Deleting springs" goes; the lattice's own output while none is
    // installed (null removes it).
    static void setFacadeOutput(morvel::IKernelOutput* output);
    // Next id of the process-wide cluster id counter (atomic; 1 after construction).
    static int32_t nextClusterId();

    // Node i; std::out_of_range at or beyond the count or for a null entry.
    const Node& nodeAt(int64_t i) const;
    Node& nodeAt(int64_t i);

    // A borehole record (SI values) numbered after those before it, appended
    // to boreholes_.
    Borehole* createBorehole(double length, double pressure, double rate);
    // A joint property record, appended to jointProps_: the given friction,
    // tensile strength and cohesion (Pa); the set's stiffnesses x 22620.5709
    // (field units, psi/ft) or x 1e9 (GPa/m); tan of its dilation angle; its
    // nominal aperture x 0.0254 (field units, in) or x 0.001 (mm); area
    // factor 1.0.
    JointProp* createJointProp(const DVect3& normal, double friction, double tensileStrength, double cohesion,
                               int32_t jointNumber, int32_t jointId, const JointSet& set, const std::string& name,
                               int32_t jointIndex, bool fieldUnits);
    // Empties the tension and slip event lists.
    void clearEvents();
    // Reads the periodic node brick for directory (generation/NodeBrick.h)
    // into brickHeader_ and brickNodes_, replacing both, and returns its
    // volume per distinct node in brick units cubed. On failure (Exception)
    // both stay as they were.
    double readPBrick(const QString& directory);

    // ---- ILattice ----
    const Lattice* lattice() const override { return this; }
    bool isSubLattice() const override { return false; }
    const ISpring* spring(int64_t i) const override;
    int64_t springCount() const override { return int64_t(springs_.size()); }
    int32_t brokenSpringCount() const override { return brokenSpringCount_.load(); }
    const std::vector<Clust*>& clusters() const override { return clusters_; }
    int64_t nodeCount() const override { return int64_t(nodes_.size()); }
    DVect3 nodePosition(int64_t i, bool fieldUnits) const override;
    bool bothInCluster(int64_t i, int64_t j) const override;
    bool crossesClusterBoundary(int64_t i, int64_t j) const override;
    bool bothOnClusterBoundary(int64_t i, int64_t j) const override;
    const INode* node(int64_t i) const override;
    int32_t tensionEventCount() const override { return int32_t(tensionEvents_.size()); }
    int32_t slipEventCount() const override { return int32_t(slipEvents_.size()); }
    const AETensionEvent* tensionEvent(const int& i) const override;
    const AESlipJoint* slipEvent(const int& i) const override;
    bool localSpringTensor(const ISpring* spring, double radius, SymTensor& tensor) const override;
    double springRadius(const ISpring* spring) const override;
    double springArea(const ISpring* spring) const override;
    double springAreaValue(const ISpring* spring) const override;
    double springFluidFlag(const ISpring* spring) const override;
    bool accumulateSpringStress(const ISpring* spring, int endSelection, double* tensorSums, double* volumeSum,
                                bool normalOnly) const override;
    void applyCalibrationVelocity(const IGlobal* model, const DVect3& velocity) override;
    const double& nodeMaterialMass(int32_t node) const override;
    const double& nodeMaterialStiffness(int32_t node) const override;
    bool hasActiveFluidJoint(const ISpring* spring) const override;
    void removeCore(bool openHole, bool tunnels) override;
    void removeCoreFromBoreholes(ModelData* model) override;
    void replaceMaterial(ModelData* model) override;
    bool applyPluggingBalls(int balls, QStringList& lines) override;
    bool combineMicroseismicEvents(QStringList& messages, int magnitudeWindow) override;
    bool plugClusters(QStringList& lines) override;
    bool distributeClusterVolume(bool feet, double volume, QString& text) override;
    uint32_t resetSpringFluidState() override;
    bool applyProppantConcentration(bool allSprings, const QString& jointLabels, double volumeFraction,
                                    QString& text) override;
    bool screenProppantNodes(bool allSprings, const QString& jointLabels, double concentration,
                             bool clusterSpringsOnly, QString& text) override;
    bool selectFluidNodes(bool unused, const QString& jointLabels, double aperture, QString& text) override;
    const int32_t& changeCounter() const override { return changeCounter_; }
    void incrementChangeCounter() override { ++changeCounter_; }
    QString applyDepletion() override;
    QString applyDepletionFile(double initialPressure, const QVector<double>& zonePressures, int nx, int ny, int nz,
                               double dx, double dy, double dz, const DCube& gridExtent, const DCube& filterExtent,
                               double x0, double y0, double z0, const DVect3& translation, bool feet,
                               bool uniformGrid) override;
    void refreshSpringValues() override;
    void jointPlaneAverage(const ISpring* spring, double radius, double& scalar, DVect3& vector) override;
    double springJointArea(const ISpring* spring) const override;
    QString importTarqaBlockModel(QString& resultText, bool globalCoordinates) override;
    void resetInactiveFluidElements() override;
    void setSegmentTemperatures(ModelData* model, const QStringList& segmentTemperatures) override;
    double matrixTimeStep() const override { return matrixTimeStep_; }
    const uint64_t& nodeStateWord(int64_t i) const override { return nodeAt(i).state_; }
    const NodeArray& nodeArray() const override { return nodes_; }
    NodeArray& nodeArray() override { return nodes_; }
    void applyDfnJointSet(std::vector<Spring*>* springVector, SpringList* springList, NodeArray& nodes,
                          std::vector<Spring*>& candidates, const JointSetStat& set, int32_t totalJoints,
                          int32_t jointNumber, std::vector<JointProp*>& generatedJoints,
                          int32_t& jointIdSource) override;
    void applyTriangleJointSet(SpringBucket& cells, NodeArray& nodes, const JointSetDFN& set, int32_t totalJoints,
                               int32_t setNumber, bool progress, bool noSpringVector) override;
    void applyTriangleListJointSet(SpringBucket& cells, NodeArray& nodes, const JointSetDXF& set,
                                   int32_t totalJoints, int32_t setNumber, bool progress,
                                   bool noSpringVector) override;
    void applyFracmanJointSet(SpringBucket& cells, NodeArray& nodes, const JointSetFracman& set, int32_t totalJoints,
                              int32_t setNumber, bool progress, bool noSpringVector) override;
    void applyRectangularJointSet(SpringBucket& cells, NodeArray& nodes, const JointSetRect& set,
                                  int32_t totalJoints, int32_t setNumber, bool progress,
                                  bool noSpringVector) override;
    bool applySeam(const DVect3& point, const JointSet& set) const override;
    void applyDiskJoint(std::vector<Spring*>* springVector, SpringList* springList, NodeArray& nodes,
                        std::vector<Spring*>& candidates, const DVect3& centre, const DVect3& normal,
                        const Distribution& radius, double areaRatio, JointProp* joint,
                        std::vector<JointProp*>& generatedJoints, const JointSet& set, double dip,
                        double dipDirection) override;
    void applyRectangleJoint(std::vector<Spring*>* springVector, SpringList* springList, NodeArray& nodes,
                             const DVect3& centre, const DVect3& normal, double length, double width,
                             JointProp* joint, std::vector<JointProp*>& generatedJoints, const JointSet& set,
                             double dip, double dipDirection) override;
    void applyFacetJoint(SpringBucket& cells, NodeArray& nodes, const DVect3& v1, const DVect3& v2, const DVect3& v3,
                         const DVect3& e1, const DVect3& e2, JointProp* joint, double aperture,
                         double normalStiffness, double shearStiffness, bool impermeable,
                         bool excludeFromSubLattice, bool noSpringVector) override;
    void applyFractureJoint(SpringBucket& cells, NodeArray& nodes, const JointFracture& fracture,
                            const JointSet& set, const QString& name, int32_t jointId, int32_t jointNumber,
                            int32_t fractureNumber, bool noSpringVector) override;

    // ---- State ----
    std::vector<PbrickNode> brickNodes_; // the periodic brick's node records
    ModelData* modelData_ = nullptr;     // not owned; set by the model initialisation
    NodeArray nodes_;                    // owned nodes
    SpringList springs_;                 // owned springs
    QList<QByteArray> recordList_;
    double timeStepEstimate_ = 0.0;      // s, mechanical time step
    double matrixTimeStep_ = 0.0;        // s
    // Model time at the last fluid step, conduction step bound, thermal time,
    // the part of it covered by conduction steps and by advection steps.
    double stepClocks_[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    OwnedPart<NodeBucket> nodeCells_;
    OwnedPart<SpringBucket> springCells_;
    Pbrick brickHeader_;
    std::vector<LatticeMaterial> materials_;
    int32_t materialCount_ = 0;
    std::unique_ptr<CalibrationState> calibrationState_;
    QVector<JointProp*> jointProps_;     // owned
    DVect3 vectorA_;
    DVect3 vectorB_;
    morvel::IKernelOutput* output_ = nullptr; // not owned
    std::atomic<int32_t> brokenSpringCount_{0};
    std::vector<Clust*> clusters_;       // owned by the cluster code of the fluid network
    std::vector<Borehole*> boreholes_;   // owned, in creation order
    QHash<int64_t, SpringML*> springIndex_;
    bool spin_ = true;
    int32_t nextSpringId_ = 0;
    bool microseismicityActive_ = false;
    int32_t microseismicEventType_ = 0;
    bool flag_ = false;
    // Acoustic-emission store.
    TensionEventVector tensionEvents_;
    std::vector<AESlipJoint*> slipEvents_;
    QHash<int64_t, AETensionEvent*> eventHash_;
    CheapSpinLock eventLock_;
    QList<AETensionEvent*> eventListA_;
    QList<AESlipJoint*> eventListB_;
    GuardedValues valueArrays_[4];
    GuardedClusterMap clusterMaps_[2];
    GuardedFailures failureLatencyList_;
    GuardedSprings clusterSprings_;
    QHash<int64_t, int64_t> hash_;
    std::vector<std::vector<double>> springGroups_;
    int32_t changeCounter_ = 1;
    int32_t maxSpringCandidates_ = 0;
    int32_t maxLatencyListSize_ = 0;
    QMap<int64_t, double> mapA_;
    QMap<int64_t, double> mapB_;
    MPI_Datatype clusterPairType_ = MPI_DATATYPE_NULL;
    std::vector<std::pair<double, double>> clusterSendBuffer_;    // one pair per cluster
    std::vector<std::pair<double, double>> clusterReceiveBuffer_; // one pair per cluster and process
    std::unordered_set<int> indexSet_;   // scratch set of spring-cell numbers

private:
    void progress(morvel::IKernelOutput* sink, int code, const QString& text) const;
    void destroyNodes();
    void destroySprings();
    void clearModelBackLinks();
};

} // namespace morvellattice
