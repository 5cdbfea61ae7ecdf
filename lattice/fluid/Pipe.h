#pragma once
// A pipe: the flow channel between two fluid joints, with its length,
// aperture, flow rate and cluster links.
//
// Pipes are made only by the fluid network (FluidJoint) and its restore,
// from the pool "pipeMemory", and go back there through their deleting
// destructor. A pipe's number seq_ is unique within the network of one
// process and never changes.
//
// Values are SI; flowRate_ is positive when fluid flows into fjoint1_.

#include "fluid/IPipe.h"

#include "gorsk/CheapSpinLock.h"
#include "worrin/BlockMemory.h"
#include "worrin/Thing.h"

#include <QByteArray>

#include <cassert>
#include <cstdint>

namespace morvellattice {

class Clust;
class FJoint;
class PackedWriter;

class Pipe : public morvel::ThingID, public morvel::Link<FJoint>, public IPipe {
public:
    static constexpr uint32_t typeCode = 0x4E6720AD;
    static constexpr uint32_t interfaceTypeCode = 0x12BA42AA;

    explicit Pipe(int64_t seq);
    ~Pipe() override;
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    MORVEL_POOLED(pool())
    // "pipeMemory", 256000-byte blocks.
    static morvel::BlockMemory& pool();

    // ---- morvel::Thing ----
    const morvel::IThing* getIThing() const override { return this; }
    morvel::IThing* getIThing() override { return this; }
    uint32_t getType() const override { return typeCode; }
    const char* getTypeName() const override { return "Pipe"; }
    const void* convertToType(uint32_t type) const override;
    // The network writes its pipes itself.
    void archive(Archive&) override {}
    virtual double getStepLevel() const { return double(stepLevel_); }

    // ---- IPipe ----
    const IFJoint* getFJoint1() const override;
    const IFJoint* getFJoint2() const override;
    double getFlowRate(bool units) const override;
    double getLength(bool units) const override;
    double getAperture(bool units) const override;
    const ICluster* getCluster() const override;
    const ICluster* getBoundaryCluster() const override;
    double getFlowCorrection() const override { return flowCorrection_; }
    // From the joints' copies of their springs' states.
    bool isImpermeable() const final;
    // Both ends set and open (FJoint::isOpen), as refreshOpen last found.
    bool isOpen() const final {
        assert(open_ == endsOpen());
        return open_;
    }
    // Sets both ends and takes their open state.
    void setJoints(FJoint* first, FJoint* second);
    // Takes the ends' open state again; a joint calls it when its state changes.
    void refreshOpen() { open_ = endsOpen(); }
    bool endsOpen() const;

    // The end that is not joint (fjoint1_ unless joint is fjoint1_).
    FJoint* other(const FJoint* joint) const { return joint == fjoint1_ ? fjoint2_ : fjoint1_; }

    // ---- Members (the data model's order, the narrow ones gathered at its end) ----
    int64_t seq_;
    int64_t seq1_ = 0;          // seq_ of fjoint1_
    int64_t seq2_ = 0;          // seq_ of fjoint2_
    FJoint* fjoint1_ = nullptr; // the joint whose creation made the pipe; set through setJoints
    FJoint* fjoint2_ = nullptr;
    double length_ = 0.0;           // m
    double flowRate_ = 0.0;         // m3/s, into fjoint1_
    double previousFlowRate_ = 0.0; // m3/s, of the previous flow pass
    double aperture_ = 0.0;         // m
    double conductance_ = 0.0;      // of the last flow pass
    Clust* cluster_ = nullptr;
    Clust* boundaryCluster_ = nullptr; // cluster whose boundary the pipe crosses
    double flowCorrection_ = 0.0;      // non-linear term of the last flow pass
    // The narrow members together, so that the record has no padding.
    int32_t stepLevel_ = 0; // thermal step level 0..4
    bool plugged_ = false;
    bool open_ = false; // kept by setJoints and the ends (refreshOpen)
    bool isGhost_ = false;
    CheapSpinLock lock_;

    // ---- Additions of other parts of the network (marked blocks) ----

    // ---- What the pipe passes leave for the joints (FluidJointFlow.cpp, FluidJointHeat.cpp, SimplifiedProppant.cpp)
    // ---- The pass that last computed the pipe (0 for none; stamps from fluidpass::nextPassStamp), and what it moves
    // into fjoint1_ (out of fjoint2_): proppant and second-fluid volumes (m3) of the flow pass or the proppant of the
    // simplified regime's transport; the heat H of the advection pass. clearsGroupNumbers_: the flow pass found both
    // ends saturated under the grouping option, so both lose their group number.
    uint64_t passStamp_ = 0;
    double proppantTransfer_ = 0.0;
    double fractionTransfer_ = 0.0;
    double heatTransfer_ = 0.0;
    bool clearsGroupNumbers_ = false;
    // The flow pass found the end the head difference draws from dry and
    // moved nothing: the implicit solve leaves the pipe out of its sweeps.
    bool fromDryEnd_ = false;
    // ---- end of the pass values ----

    // ---- Save state (PipeArchive.cpp) ----
    // The pipe record: QDataStream fields (setupDataStream), 81 bytes up to
    // state minor version 18, 82 from 19 (the plugged flag), 94 from 37 (the
    // conductance of the last flow pass and the thermal step level, which a
    // continued run goes on from). The clusters go as their ids (0 for
    // none).
    void packRecord(QByteArray& out, int64_t seq, int64_t seq1, int64_t seq2) const;
    // The same record appended to out.
    void packRecordTo(PackedWriter& out, int64_t seq, int64_t seq1, int64_t seq2) const;
    // The record into a QDataStream set up by setupDataStream or a
    // PackedWriter (PipeArchive.cpp).
    template <typename Out> void writeRecordTo(Out& s, int64_t seq, int64_t seq1, int64_t seq2) const;
    static int32_t recordLength();
    // Reads one record of recordLength() bytes: seq_, seq1_, seq2_ and the
    // cluster ids into storedClusterId_ and storedBoundaryClusterId_; the
    // joints and clusters are left to the network. Exception for any other
    // length.
    void unpackRecord(const char* bytes, int32_t length);
    int64_t storedClusterId_ = 0;
    int64_t storedBoundaryClusterId_ = 0;
};

} // namespace morvellattice
