#pragma once
// A box-shaped zone of the sub-lattice grid: its box, the grid nodes inside
// it, its six faces (0 x-min, 1 y-min, 2 z-min, 3 x-max, 4 y-max, 5 z-max;
// owned by the grid, an interior face shared with the neighbour), the
// sub-lattice springs it built (owned) and its active flag. Zones start
// inactive; activating one builds its springs, deactivating keeps them for
// the next activation.
//
// strainedSprings_ is raised atomically by the main lattice's spring
// breakage; the sub-lattice update activates a zone whose count is above 0.

#include "sublattice/IZoneSB.h"

#include "worrin/Thing.h"

#include <QStringList>

#include <atomic>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace morvellattice {

class JointProp;

class Archive;
class Face;
class Global;
class GridSB;
class NodeSB;
class SpringSB;

class ZoneSB final : public morvel::Thing, public morvel::Link<ZoneSB>, public IZoneSB {
public:
    static constexpr uint32_t typeCode = 0x4E5DEEAD;
    static constexpr uint32_t interfaceTypeCode = 0x6E5DEEAD;

    explicit ZoneSB(GridSB* grid);
    ZoneSB(const ZoneSB&) = delete;
    ZoneSB& operator=(const ZoneSB&) = delete;
    // Clears its node lists and deletes its springs.
    ~ZoneSB() override;

    // morvel::Thing
    const morvel::IThing* getIThing() const override { return this; }
    morvel::IThing* getIThing() override { return this; }
    uint32_t getType() const override { return typeCode; }
    const char* getTypeName() const override { return "ZoneSB"; }
    const void* convertToType(uint32_t type) const override;
    DVect3 getLocation() const override { return box_.centre(); }

    // IZone
    DCube extent() const override { return box_; }
    const std::vector<const ISpring*>& springs() const override { return springs_; }
    std::vector<const ISpring*>& springs() override { return springs_; }

    // IZoneSB
    const morvel::IThing* zoneThing() const override { return this; }
    morvel::IThing* zoneThing() override { return this; }
    void setBox(const DCube& box) override { box_ = box; }
    double getVolume(bool fieldUnits) const override;
    void getFaceData(uint32_t i, FaceCorners& out) const override;
    bool isActive() const override { return active_; }
    IFace* getFace(uint32_t i) const override;
    const INode* getNode(uint32_t index) const override;
    int32_t getNumberNodes() const override { return int32_t(nodeIndices_.size()); }
    int32_t getNodeIndex(int32_t k) const override { return nodeIndices_[size_t(k)]; }
    // report(), then test 1 (a spring joining the same two nodes in the same
    // order as an earlier one) and test 2 (a spring whose reversed ends are
    // those of a spring of the zone: opposite order, or a node joined to
    // itself), each listing its first 29 and counting all.
    QString checkDuplicates() const override;
    void getGridIndices(int32_t& i, int32_t& j, int32_t& k) const override;

    // Index, active flag, spring and node counts and the two counters, one
    // line each.
    QStringList report() const;

    // Activation and deactivation (nothing when the flag has that value).
    // Activating first builds the zone's springs, appending the new ones to
    // newSprings (may be null); then the flag is set and the zone's side on
    // each face follows it.
    void setActive(bool active, std::vector<SpringSB*>* newSprings);
    // Clears the flag only; the faces keep their sides' flags.
    void deactivate() { active_ = false; }
    // Inactive, counters 0, node lists cleared, springs deleted; the faces'
    // sides are not switched.
    void reset();
    // Deletes every spring of the zone and empties the list.
    void deleteSprings();
    // Empties the zone's node list and its side's node list on each face.
    void clearNodeLists();
    // ---- Zone springs (ZoneSBSprings.cpp) ----
    //
    // Called by setActive before the flag is set; nothing for an active zone
    // or one without nodes. On the first activation (no springs yet): the
    // face nodes within the finest resolution of each face, the springs of
    // the zone's nodes (appended to newSprings, may be null), their crossing
    // and nearest main-lattice springs, the nodes' nearest main-lattice
    // nodes. Every time: the zone's nodes lose the inactive bit 31 and their
    // force and moment sums; the zone's springs and the springs of active
    // zones around it (box centre +- 1.1 x edge) that end at one of its nodes
    // are cut by the model's seams, CAD and layer joint sets and get their
    // in-situ stress (with "subgrid add dxf seams with neighbor info" a DXF
    // seam marks the zone's nodes by copyFromMainLattice, its stress centred
    // on the zone); the unbroken ones are unbreakable while an end node is
    // driven (bit 44). Exception, with the zone still inactive, from any step.
    void buildSprings(std::vector<SpringSB*>* newSprings);
    // One spring per contact record of grid node a not used yet whose twin
    // record on the other node is not used either; both records then used,
    // both nodes flagged, the spring numbered by the grid's counter and
    // appended to the zone's springs and to newSprings. A face between two
    // zones gives its spring to the zone activated first. Exception in a
    // model split over processes.
    void createNodeSprings(int32_t a, std::vector<SpringSB*>& newSprings);
    // createNodeSprings for every node of the zone, in list order.
    void createAllNodeSprings(std::vector<SpringSB*>& newSprings);
    // The zone's side lists refilled: each node within distance of a face
    // plane of the zone, measured along
    // unit(c1 - c2) x unit(c1 - c3) (not normalised again, so the band is
    // wider than distance on faces that are not square), joins the zone's
    // side list of that face.
    void collectFaceNodes(double distance);
    // Every node of the zone gets the nearest main-lattice node of each
    // occupied octant within a cube of half-width 1.05 model resolutions,
    // ascending by distance. Exception "'addNeighboringNodes()' buffer
    // overflow!" beyond 9999 candidates.
    void addNeighboringNodes();
    // After a restore: the nodes' main-lattice neighbours again (with
    // withNeighbours), every placeholder spring (flag 0x100000) replaced by a
    // full one with its index, ends, area, contact point, flags and broken
    // state, and every sub-lattice spring's main-lattice links rebuilt.
    void refreshSprings(bool withNeighbours);
    // Every full sub-lattice spring's joint property becomes the one map
    // holds for its (joint number, joint id); a key map does not hold clears
    // it (its record is being replaced). A broken spring breaks the main
    // springs crossing it.
    void remapJointProperties(const std::map<std::pair<uint32_t, int32_t>, JointProp*>& map);
    // Each node takes the region number (either family, without the offset)
    // and the material of its nearest main-lattice node and joins the seam
    // (state bit 29). Exception for a node without main-lattice neighbour.
    void copyFromMainLattice();
    // Grid node; std::out_of_range beyond the grid's nodes.
    NodeSB* getGridNode(uint32_t index) const;
    // The zone's springs in the state file (GridSBArchive.cpp): their count,
    // then per spring its base record, followed by its state record unless
    // it is a placeholder (FLAG_100000: a SpringSB holding the base fields
    // only, which the zone's refresh replaces by a full one). A results save keeps only broken
    // springs and full springs with a joint property. A restore replaces
    // the list; end nodes must be nodes of grid, their main-lattice links
    // those of global's main lattice (none without global).
    void archiveSprings(Archive& ar, GridSB& grid, Global* global);
    // The flag alone, for a restore that reads the faces' sides itself.
    void setActiveFlag(bool active) { active_ = active; }

    int32_t index() const { return index_; }
    void setIndex(int32_t index) { index_ = index; }
    Face* face(int i) const { return faces_[i]; }
    void setFace(int i, Face* face) { faces_[i] = face; }
    std::vector<int32_t>& nodeIndices() { return nodeIndices_; }
    const std::vector<int32_t>& nodeIndices() const { return nodeIndices_; }
    GridSB* grid() const { return grid_; }

    std::atomic<int32_t> strainedSprings_{0};
    int32_t totalSprings_ = 0;

private:
    DCube box_;
    std::vector<const ISpring*> springs_; // SpringSB, owned
    std::vector<int32_t> nodeIndices_;
    Face* faces_[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    bool active_ = false;
    int32_t index_ = -1;
    GridSB* grid_;
};

} // namespace morvellattice
