// The lattice section of the state file. One routine serves both
// directions; every count read is checked against the bytes that remain and
// every index against the table it selects before anything is built on it.

#include "core/Archive.h"
#include "core/ArchiveInputDevice.h"
#include "core/Borehole.h"
#include "core/DataStreamSetup.h"
#include "core/Global.h"
#include "core/IMPIDomain.h"
#include "core/ISpringModel.h"
#include "core/JointProp.h"
#include "core/Lattice.h"
#include "core/NotAvailable.h"
#include "core/ProcessDomain.h"
#include "core/SourceElement.h"
#include "core/SpringML.h"
#include "core/SpringModelLookup.h"
#include "core/StateVersion.h"
#include "fluid/Clust.h"
#include "generation/NodeBucket.h"
#include "generation/SpringBucket.h"
#include "model/ModelData.h"
#include "model/Seam.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <QDataStream>
#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace morvellattice {

namespace {

// Fewest bytes of one element of each restored list.
constexpr uint64_t minBoreholeBytes = 3 * 8 + 4 + 4 + 4;
// A cluster record starts with its centre, radius, a spare double and two int32.
constexpr uint64_t minClusterBytes = 3 * 8 + 8 + 8 + 4 + 4;
// Three int32 key indices, then at least 4 bytes for the sample vector, so an entry takes no less
// than 16 bytes even with no samples.
constexpr uint64_t minClusterKeyEntryBytes = 3 * 4 + 4;
// A spring id as int64 and a time as double. Here the size is exact, not just a lower bound.
constexpr uint64_t latencyEntryBytes = 8 + 8;
constexpr uint64_t minSpringModelEntryBytes = 8 + 1;

// Must stay in step with archiveMaterialTerms: eight doubles, six tensor components and a flag
// give 113 bytes, and the three thermal terms raise that to 137 from version 16. Too large a
// figure here would make a restore reject valid files.
uint64_t materialTermsBytes(int32_t version) { return 8 * 8 + 6 * 8 + 1 + (version >= 16 ? 3 * 8 : 0); }

// Comes to 109 bytes, or 113 from version 21. As a lower bound it may be smaller than a real
// record but must not be larger.
uint64_t minJointPropBytes(int32_t version) {
    return 3 * 8 + 2 * 8 + 2 * 4 + 6 * 8 + (8 + 1) + 4 + (version >= 21 ? 4 : 0);
}

// These overloads let archiveCount pick the stored width from the type of its argument. That type
// is therefore part of the file format: changing a caller's int32_t to int64_t would shift
// everything that follows.
void archiveInteger(Archive& ar, int32_t& v) { ar.archiveInt32(v); }
void archiveInteger(Archive& ar, uint32_t& v) { ar.archiveUInt32(v); }
void archiveInteger(Archive& ar, int64_t& v) { ar.archiveInt64(v); }

// Writes count, or reads it and checks that it is not negative and that
// that many elements of at least minBytes each fit in what is left.
template <typename T> T archiveCount(Archive& ar, T count, uint64_t minBytes, const char* what) {
    // On restore the value passed in is overwritten here, so callers may pass zero or the current
    // list size. Only the type matters in that direction.
    archiveInteger(ar, count);
    if (ar.isStore()) return count;
    if (count < 0) throw Exception("Unable to restore model state: the %1 count %2 is negative", what, int64_t(count));
    // A negative result means the amount left is not known. The size check is then skipped, and
    // the callers that reserve memory test for the same case.
    const int64_t remaining = ar.bytesRemaining();
    // Dividing the remaining bytes avoids the overflow that count * minBytes could give. With 100
    // bytes left and 16 per element, 100 / 16 = 6, so a count of 6 passes and 7 is rejected.
    if (remaining >= 0 && minBytes > 0 && uint64_t(count) > uint64_t(remaining) / minBytes)
        throw Exception("Unable to restore model state: %1 %2 records cannot fit in the %3 bytes left", int64_t(count),
                        what, remaining);
    return count;
}

// Narrows a list size to the int32 that the format holds, and throws rather than letting a larger
// size wrap to a wrong or negative count.
int32_t storedCount(size_t size, const char* what) {
    if (size > size_t(std::numeric_limits<int32_t>::max()))
        throw Exception("Unable to save model state: %1 %2 records exceed the format's count", uint64_t(size), what);
    return int32_t(size);
}

bool domainInitialised() {
    const morvelxd::IMPIDomain* domain = defaultProcessDomain();
    return domain && domain->isInitialized();
}

// Does nothing when there is no process domain. With one, MPI_Barrier waits for every rank of the
// communicator, so all ranks must make the same sequence of calls.
void barrier() {
    if (defaultProcessDomain()) MPI_Barrier(MPI_COMM_WORLD);
}

// m0..m4, m6, m5, m17, the tensor (xx, yy, zz, xy, yz, xz), m7 and, from
// version 16, the thermal terms m14, m15, m16.
void archiveMaterialTerms(Archive& ar, LatticeMaterial& m, int32_t version) {
    // The order of these calls is the file layout for both directions. A new term needs a version
    // test and a matching change in materialTermsBytes.
    ar.archiveDouble(m.poissonRatio);
    ar.archiveDouble(m.normalStiffness);
    ar.archiveDouble(m.tensileStrength);
    ar.archiveDouble(m.mass);
    ar.archiveDouble(m.permeability);
    // Index 1 goes before index 0. Both are plain doubles, so putting them in index order would
    // raise no error but would swap the two values of existing files.
    ar.archiveDouble(m.extraTerms[1]);
    ar.archiveDouble(m.extraTerms[0]);
    ar.archiveDouble(m.toughness);
    ar.archiveSymTensor(m.permeabilityTensor);
    ar.archiveBool(m.anisotropic);
    // When an older file is read, the three terms keep the zeros that a new LatticeMaterial starts
    // with.
    if (version >= 16) {
        ar.archiveDouble(m.conductivityTerm);
        ar.archiveDouble(m.heatCapacityTerm);
        ar.archiveDouble(m.thermalTerm);
    }
}

// The node cell-space geometry as NodeBucket::archive writes it (cell size,
// origin, nx, ny, nz, cell total). A restore builds a new space over the
// model extent instead, so the stored geometry is read and dropped without
// allocating anything from it.
void archiveNodeCellGeometry(Archive& ar, NodeBucket* cells) {
    // A save without a cell space writes the geometry of an empty bucket, so the section has the
    // same layout whether or not the cells were built.
    if (ar.isStore()) {
        if (cells) {
            cells->archive(ar, 0);
        } else {
            NodeBucket empty;
            empty.archive(ar, 0);
        }
        return;
    }
    // The reads below must consume just what the save wrote: four doubles, three int32 and one
    // uint32, 48 bytes in all. One value more or less would misalign every later section.
    double value = 0.0;
    for (int i = 0; i < 4; ++i)
        ar.archiveDouble(value);
    int32_t n = 0;
    for (int i = 0; i < 3; ++i)
        ar.archiveInt32(n);
    uint32_t total = 0;
    ar.archiveUInt32(total);
}

} // namespace

// Saves or restores the whole section in a fixed order, and later steps rely on earlier ones.
// Nodes are checked against the material count, springs against the node count, area histories are
// matched to restored clusters, and failure records are looked up in the spring index. Moving a
// step changes the format and may also break such a dependency.
void Lattice::archive(ModelData* model, Archive& ar, Global* global) {
    if (!global) throw Exception("The lattice section of the state file needs its model");
    if (domainInitialised()) notAvailable(PendingStage::DecomposedLatticeState);
    modelData_ = model;
    const bool store = ar.isStore();

    // 1: minor version; a restore reads the rest in the file's layout.
    StateVersion::setRestoredMinor(StateVersion::current);
    // On a save this is the version written. On a restore it is only a starting value that the
    // read replaces, and from then on it decides which optional fields are expected.
    int32_t version = StateVersion::current;
    if (store) StateVersion::setInForce(version);
    ar.archiveInt32(version);
    if (!store) {
        StateVersion::setRestoredMinor(version);
        // Routines that are not handed the version, such as archiveJointProps, ask StateVersion
        // for it, so it must be in force before they run.
        StateVersion::setInForce(version);
    }

    // 2-17: settings.
    ar.archiveDouble(timeStepEstimate_);
    ar.archiveDouble(matrixTimeStep_);
    ar.archiveDouble(stepClocks_[0]);
    // The count stands here among the settings while the records themselves come later, at step
    // 18, so it is held in a local until then.
    const int32_t materialCount = archiveCount(ar, storedCount(materials_.size(), "lattice material"),
                                               materialTermsBytes(version), "lattice material");
    ar.archiveVector3(vectorA_);
    ar.archiveVector3(vectorB_);
    ar.archiveInt32(brickHeader_.numb);
    for (double& v : brickHeader_.boxMin)
        ar.archiveDouble(v);
    for (double& v : brickHeader_.boxMax)
        ar.archiveDouble(v);
    // The counter is reached through load and store, and the archive needs a plain variable it can
    // refer to. On a save the same value is simply stored back.
    int32_t broken = brokenSpringCount_.load();
    ar.archiveInt32(broken);
    brokenSpringCount_.store(broken);
    ar.archiveBool(spin_);
    ar.archiveDouble(stepClocks_[1]);
    ar.archiveDouble(stepClocks_[2]);
    // Holds a place in the layout: written as false, and dropped when read.
    bool reserved = false;
    ar.archiveBool(reserved);
    ar.archiveInt32(changeCounter_);
    for (GuardedValues& v : valueArrays_)
        ar.archiveDoubleVector(v.values);
    // The last two clocks joined the format at different versions. A version 28 file holds index 3
    // but not index 4, and a clock absent from the file is left as it was.
    if (version >= 28) ar.archiveDouble(stepClocks_[3]);
    if (version >= 29) ar.archiveDouble(stepClocks_[4]);

    // 18: material terms, grown as they are read on restore.
    if (store) {
        for (LatticeMaterial& m : materials_)
            archiveMaterialTerms(ar, m, version);
    } else {
        materials_.clear();
        for (int32_t i = 0; i < materialCount; ++i) {
            LatticeMaterial m;
            archiveMaterialTerms(ar, m, version);
            materials_.push_back(m);
        }
        // Must be set before archiveNodes runs, because that checks each node's material number
        // against it.
        materialCount_ = materialCount;
    }

    // 19-21: nodes, joint properties, springs.
    const int nodeCount = archiveNodes(ar);
    archiveJointProps(ar);
    progress(output_, 20, QString());
    barrier();
    const int springCount = archiveSprings(nodeCount, ar);
    progress(output_, 60, QString());
    barrier();

    // 22, 23: velocity source, node cell-space geometry.
    bool hasSource = bool(sourceElement_);
    // The flag comes first so that a restore knows whether a source record follows.
    ar.archiveBool(hasSource);
    if (hasSource) {
        if (!sourceElement_) sourceElement_.reset(new SourceElement);
        sourceElement_.get()->archive(ar, int64_t(nodes_.size()));
    }
    archiveNodeCellGeometry(ar, nodeCells_.get());
    // Has to follow the springs and precede archiveFailureLatency, which turns stored ids back
    // into spring pointers through this index.
    if (!store) indexSpringsById(springCount);

    // 24, 25: boreholes, clusters.
    const uint32_t boreholeCount =
        archiveCount(ar, uint32_t(storedCount(boreholes_.size(), "borehole")), minBoreholeBytes, "borehole");
    if (store) {
        for (Borehole* borehole : boreholes_)
            borehole->archive(ar, *this);
    } else {
        // Each borehole is created at a placeholder position and then reads its own record through
        // the archive.
        for (uint32_t i = 0; i < boreholeCount; ++i)
            createBorehole(0.0, 0.0, 0.0)->archive(ar, *this);
    }
    const uint32_t clusterCount =
        archiveCount(ar, uint32_t(storedCount(clusters_.size(), "cluster")), minClusterBytes, "cluster");
    if (store) {
        for (Clust* cluster : clusters_)
            cluster->archive(ar, *this);
    } else {
        for (uint32_t i = 0; i < clusterCount; ++i)
            addCluster(nullptr, DVect3(), 0.0, 0, false, 0, 0.0, 0.0, 0.0, 0, 0, DVect3(), DVect3(), QString())
                ->archive(ar, *this);
        for (const Clust* cluster : clusters_)
            keepClusterIdsAbove(cluster->id_);
    }
    progress(output_, 65, QString());
    barrier();

    // 26-28: microcrack-area histories; the second map is the legacy one.
    archiveMicrocrackAreaHistory(ar, clusterMaps_[0].values);
    // A save passes this empty map, so it writes a count of zero and keeps the slot in the layout.
    // On a restore its entries are merged into the first map, where a legacy entry replaces one
    // already held for the same cluster.
    QMap<const Clust*, QVector<double>> legacy;
    archiveMicrocrackAreaHistory(ar, legacy);
    for (auto it = legacy.cbegin(); it != legacy.cend(); ++it)
        clusterMaps_[0].values.insert(it.key(), it.value());
    archiveMicrocrackAreaHistory(ar, clusterMaps_[1].values);
    progress(output_, 68, QString());

    // 29: acoustic emission.
    acousticEmission_.archive(ar, this);

    if (!store) {
        // Cells for the smallest resolution, but not finer than 0.15
        // resolutions when refined regions are much finer than the lattice.
        const double resolution = global->state.resolution;
        const double smallest = model ? model->smallestResolution(model->useFieldUnits) : 0.0;
        // With resolution 1 and smallest 0.2 the ratio is 5 and the edge is min(1, 0.6) = 0.6.
        // With smallest 0.04 the ratio is 25, so the edge is held at 0.15 instead of 0.12. The two
        // branches meet at a ratio of 20, where 3 * 0.05 is also 0.15.
        const double edge =
            (smallest > 0.0 && resolution / smallest > 20.0) ? 0.15 * resolution : std::min(resolution, 3.0 * smallest);
        NodeBucket* cells = new NodeBucket;
        // nodeCells_ takes ownership and drops any earlier space. The raw pointer is kept only for
        // the steps below.
        nodeCells_.reset(cells);
        if (edge > 0.0 && std::isfinite(edge)) {
            // The first argument is the cell volume, hence the cubed edge.
            cells->setup(edge * edge * edge, global->state.modelMin, global->state.modelMax);
        } else if (!nodes_.empty()) {
            // A zero or non-finite edge is an error only when there are nodes to place. An empty
            // lattice keeps a bucket without cells.
            throw Exception("Unable to restore model state: no node cell space can be sized from the resolution %1 "
                            "and the smallest resolution %2",
                            resolution, smallest);
        }
        // Nodes are entered by their position in nodes_, so the cells hold good only while that
        // order is unchanged.
        for (size_t i = 0; i < nodes_.size(); ++i)
            cells->addNode(int(i), nodes_[i]->pos());
        if (!springCells_) springCells_.reset(new SpringBucket);
        SpringBucket& springCells = *springCells_.get();
        springCells.clear();
        // Springs are sorted into the node cells, so this must come after the nodes are added, and
        // it is skipped when no cells were set up.
        if (cells->hasCells())
            springCells.fill(springs_, *cells, nodes_, resolution * global->state.springSearchFactor, true);
    }
    progress(output_, 70, QString());
    barrier();

    // 30: stage table and simplified-regime parameters.
    global->simplifiedLogic().archive(ar, *global, model);
    progress(output_, 71, QString());
    barrier();

    // 31, 32.
    archiveFailureLatency(ar);
    archiveSpringModels(ar);

    if (!store) nextSpringId_ = springCount;
}

int Lattice::archiveNodes(Archive& ar) {
    // Packing a default node gives the record length. Node records are stored back to back with no
    // length of their own, so packState must yield the same size for every node.
    QByteArray record;
    Node().packState(record);
    const int length = record.size();

    if (ar.isStore()) {
        int32_t count = storedCount(nodes_.size(), "node");
        ar.archiveInt32(count);
        for (const Node* node : nodes_) {
            if (!node) throw Exception("Unable to save model state: the lattice holds an empty node entry");
            node->packState(record);
            ar.archiveBytes(record.data(), length);
        }
        return count;
    }

    const int32_t count = archiveCount(ar, int32_t(0), uint64_t(length), "node");
    // Existing nodes are destroyed only once the new count has passed its check.
    if (!nodes_.empty()) destroyNodes();
    // Reserves only when the bytes left are known, since only then has the count been bounded.
    // Otherwise the list grows as records are actually read.
    if (ar.bytesRemaining() >= 0) nodes_.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        ar.archiveBytes(record.data(), length);
        QDataStream in(record);
        setupDataStream(in);
        Node* node = new Node;
        try {
            node->unpackState(in);
            // Material numbers index the material table: with three materials, 0 to 2 pass and 3
            // is rejected.
            if (node->material() < 0 || (materialCount_ > 0 && node->material() >= materialCount_))
                throw Exception("Unable to restore model state: node %1 has material %2 of %3 lattice materials", i,
                                node->material(), materialCount_);
        } catch (...) {
            // The node is not in the list yet, so nothing else would free it if unpacking or the
            // check throws.
            delete node;
            throw;
        }
        nodes_.push_back(node);
    }
    nodes_.resetChunks();
    return count;
}

void Lattice::archiveJointProps(Archive& ar) {
    if (ar.isStore()) {
        int32_t count = storedCount(size_t(jointProps_.size()), "joint property");
        ar.archiveInt32(count);
        for (JointProp* joint : jointProps_)
            joint->archive(ar);
        return;
    }
    // The smallest record depends on the file's version, so the version in force is used rather
    // than the current one.
    const int32_t count = archiveCount(ar, int32_t(0), minJointPropBytes(StateVersion::inForce()), "joint property");
    for (JointProp* joint : jointProps_)
        delete joint;
    jointProps_.clear();
    for (int32_t i = 0; i < count; ++i) {
        JointProp* joint = new JointProp;
        try {
            joint->archive(ar);
        } catch (...) {
            delete joint;
            throw;
        }
        // Set before the append, when the size still equals the position the joint will take: 0
        // for the first.
        joint->listIndex_ = int32_t(jointProps_.size());
        jointProps_.push_back(joint);
    }
}

int Lattice::archiveSprings(const int& nodeCount, Archive& ar) {
    Global* global = Global::instance();
    if (ar.isStore()) {
        double longest = 0.0;
        // The longest length precedes the records in the file, so all springs are visited once
        // before any is written. This pass also rejects null entries, which lets the packing loop
        // below dereference without a test.
        for (const SpringML* spring : springs_) {
            if (!spring) throw Exception("Unable to save model state: the lattice holds an empty spring entry");
            longest = std::max(longest, (nodeAt(spring->end2_).pos() - nodeAt(spring->end1_).pos()).mag());
        }
        if (global) global->state.longestSpringLength = longest;
        ar.archiveDouble(longest);
        int64_t count = int64_t(springs_.size());
        // The file holds a 64-bit count, but the function returns an int, so both directions
        // refuse more than an int32 can hold.
        if (count > std::numeric_limits<int32_t>::max())
            throw Exception("Unable to save model state: %1 springs exceed the format's count", count);
        ar.archiveInt64(count);
        for (const SpringML* spring : springs_) {
            const QByteArray record = spring->pack(true, spring->end1_, spring->end2_);
            ar.archiveBytes(const_cast<char*>(record.data()), record.size());
        }
        return int(count);
    }

    double longest = 0.0;
    ar.archiveDouble(longest);
    if (global) global->state.longestSpringLength = longest;
    if (!springs_.empty()) destroySprings();
    // The int64_t zero selects the 64-bit read that matches the save. The size given is the packed
    // size without the optional part, as a lower bound.
    const int64_t count = archiveCount(ar, int64_t(0), uint64_t(SpringML::packedSize(false, nullptr)), "spring");
    if (count > std::numeric_limits<int32_t>::max())
        throw Exception("Unable to restore model state: %1 springs exceed the format's count", count);
    if (count == 0) return 0;

    // Springs are unpacked from a stream laid directly over the archive, unlike nodes, which are
    // first copied into a fixed-size record.
    ArchiveInputDevice device(ar);
    QDataStream in(&device);
    setupDataStream(in);
    // Declared outside the loop so that the same buffers serve every spring.
    Spring::PackBuffers buffers;
    if (ar.bytesRemaining() >= 0) springs_.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        SpringML* spring = new SpringML;
        try {
            spring->unpack(true, this, in, buffers);
            // Ends are indices into the node list, and other code here passes them straight to
            // nodeAt. With 10 nodes, 0 to 9 are accepted.
            if (spring->end1_ < 0 || spring->end1_ >= nodeCount || spring->end2_ < 0 || spring->end2_ >= nodeCount)
                throw Exception("Unable to restore model state: spring %1 joins nodes %2 and %3 of %4 nodes",
                                spring->id_, spring->end1_, spring->end2_, nodeCount);
        } catch (...) {
            delete spring;
            throw;
        }
        springs_.push_back(spring);
    }
    springs_.resetChunks();
    return int(count);
}

void Lattice::indexSpringsById(int expectedCount) {
    springIndex_.clear();
    springIndex_.reserve(std::max(expectedCount, 0));
    for (SpringML* spring : springs_)
        if (spring) springIndex_.insert(spring->id_, spring);
}

void Lattice::archiveMicrocrackAreaHistory(Archive& ar, QMap<const Clust*, QVector<double>>& map) {
    // Entries are keyed by the cluster's (borehole, stage, cluster) key.
    const int32_t count = archiveCount(ar, storedCount(size_t(map.size()), "microcrack-area history"),
                                       minClusterKeyEntryBytes, "microcrack-area history");
    if (ar.isStore()) {
        // Pointers mean nothing in another run, so each entry is written under its cluster's
        // three-part key and matched to a cluster again on restore.
        for (auto it = map.begin(); it != map.end(); ++it) {
            ClusterKey key = it.key()->key();
            ar.archiveInt32(key.wellIndex);
            ar.archiveInt32(key.segmentIndex);
            ar.archiveInt32(key.clusterIndex);
            ar.archiveDoubleVector(it.value());
        }
        return;
    }
    map.clear();
    if (count > 0 && clusters_.empty()) throw Exception("Failure restoring Microcrack Area History data!");
    for (int32_t i = 0; i < count; ++i) {
        ClusterKey key;
        ar.archiveInt32(key.wellIndex);
        ar.archiveInt32(key.segmentIndex);
        ar.archiveInt32(key.clusterIndex);
        QVector<double> samples;
        ar.archiveDoubleVector(samples);
        const Clust* found = nullptr;
        // The first cluster that matches the key is taken. Matching needs modelData_, which
        // archive sets at its start; without it no entry can be resolved and the restore fails
        // below.
        for (const Clust* cluster : clusters_)
            if (cluster && modelData_ && cluster->matchesKey(key, *modelData_)) {
                found = cluster;
                break;
            }
        if (!found) throw Exception("Failure restoring Microcrack Area History data!");
        map.insert(found, samples);
    }
}

void Lattice::archiveFailureLatency(Archive& ar) {
    QList<FailureRecord>& records = failureLatencyList_.records;
    const int32_t count =
        archiveCount(ar, storedCount(size_t(records.size()), "failure latency"), latencyEntryBytes, "failure latency");
    if (ar.isStore()) {
        for (FailureRecord& r : records) {
            // A record without a spring is written with id -1, so the number of records still
            // agrees with the count.
            int64_t id = r.spring ? r.spring->id_ : -1;
            ar.archiveInt64(id);
            ar.archiveDouble(r.time);
        }
        return;
    }
    records.clear();
    for (int32_t i = 0; i < count; ++i) {
        int64_t id = 0;
        double time = 0.0;
        ar.archiveInt64(id);
        ar.archiveDouble(time);
        // Both values are read before this test, so the archive stays aligned even when the id is
        // not in the index. Such a record is dropped, and the restored list can be shorter than
        // the stored count.
        if (SpringML* spring = springIndex_.value(id, nullptr)) {
            FailureRecord r;
            r.time = time;
            r.spring = spring;
            records.append(r);
        }
    }
}

void Lattice::archiveSpringModels(Archive& ar) {
    if (ar.isStore()) {
        // The map keeps one entry per name, in sorted order: a model shared by the global setting
        // and several seams is written once, and the order does not depend on that of the seams.
        std::map<QString, ISpringModel*> used;
        auto note = [&](const QString& name) {
            if (name.isEmpty()) return;
            if (ISpringModel* m = SpringModelLookup::find(name)) used.emplace(name, m);
        };
        if (modelData_) {
            note(modelData_->springModel);
            for (const Seam* seam : modelData_->seams)
                if (seam) note(seam->springModel());
        }
        int32_t count = int32_t(used.size());
        ar.archiveInt32(count);
        for (auto& entry : used) {
            // Map keys are const while the archive call may also write to its argument, so a copy
            // is passed.
            QString name = entry.first;
            ar.archiveString(name);
            entry.second->archive(ar);
        }
        return;
    }
    const int32_t count = archiveCount(ar, int32_t(0), minSpringModelEntryBytes, "spring model");
    for (int32_t i = 0; i < count; ++i) {
        QString name;
        ar.archiveString(name);
        ISpringModel* m = SpringModelLookup::find(name);
        // No record length is stored, so the data of an unknown model cannot be skipped and the
        // restore has to stop here.
        if (!m) throw Exception("Unable to load file. Missing spring model '%1'", name);
        m->archive(ar);
    }
}

void Lattice::relinkNodeClusters() {
    QHash<uint64_t, Clust*> byId;
    // The cast through uint32_t keeps a negative id from being sign-extended: -1 becomes
    // 4294967295, not the largest 64-bit value.
    for (Clust* cluster : clusters_)
        if (cluster) byId.insert(uint64_t(uint32_t(cluster->id_)), cluster);
    for (Node* node : nodes_) {
        // Zero means that no link is waiting, so such nodes keep the boreholeLink_ they have.
        if (!node || node->restoredClusterId_ == 0) continue;
        // An id that matches no cluster leaves the node with a null link.
        node->boreholeLink_ = byId.value(node->restoredClusterId_, nullptr);
        // Clearing the id marks the link as settled, so a second call leaves this node alone.
        node->restoredClusterId_ = 0;
    }
}

} // namespace morvellattice
