#pragma once
// One box-shaped zone of a main-lattice zone grid: the springs and nodes the
// grid sorted into it and, created on demand, its computed data (see
// IZoneExport for the rules). The grid creates, fills and deletes its zones;
// the sorted springs and nodes belong to the lattice.
//
// Single-threaded: built and read on the thread that drives the model.

#include "zones/IZoneExport.h"
#include "zones/ZoneData.h"

#include "gorsk/Vector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvellattice {

class ZoneExport : public IZoneExport {
public:
    // An empty zone over box (m).
    explicit ZoneExport(const DCube& box);
    ZoneExport(const ZoneExport&) = delete;
    ZoneExport& operator=(const ZoneExport&) = delete;

    // Appends a spring with its end code (0, 1 or 2) and owner flag.
    void addSpring(const ISpring* spring, int32_t endCode, bool owner);
    void addNode(const INode* node) { nodes_.push_back(node); }
    // Room for count more springs or nodes, taken before a fill whose size
    // is known, so that the lists have no growth slack.
    void reserveSprings(size_t count);
    void reserveNodes(size_t count) { nodes_.reserve(nodes_.size() + count); }
    // Appends count empty spring entries and answers the index of the first;
    // setSpring fills them, from any thread, each entry once.
    size_t appendSpringRoom(size_t count);
    void setSpring(size_t index, const ISpring* spring, int32_t endCode, bool owner) {
        springs_[index] = spring;
        springCodes_[index] = zonecode::pack(endCode, owner);
    }
    // The computed data, null until one of the data operations ran.
    const ZoneData* data() const { return data_; }
    bool isDataComputed() const { return dataComputed_; }

    // IZone
    DCube extent() const override { return extent_; }
    const std::vector<const ISpring*>& springs() const override { return springs_; }
    std::vector<const ISpring*>& springs() override { return springs_; }

    // IZoneExport
    double setExtent(const DCube& box) override;
    double volume(bool fieldUnits) const override;
    const std::vector<const INode*>& nodes() const override { return nodes_; }
    std::vector<const INode*>& nodes() override { return nodes_; }
    ZoneSpringCodes<int32_t> springEnds() const override { return ZoneSpringCodes<int32_t>(springCodes_); }
    ZoneSpringCodes<int32_t> springEnds() override { return ZoneSpringCodes<int32_t>(springCodes_); }
    ZoneSpringCodes<bool> springOwners() const override { return ZoneSpringCodes<bool>(springCodes_); }
    ZoneSpringCodes<bool> springOwners() override { return ZoneSpringCodes<bool>(springCodes_); }
    void clearData() override;
    ZoneData* computeFractureData(const ILattice* lattice, bool fieldUnits, bool includeIntact,
                                  const double* permeabilityArgs, bool cubicLaw, bool spare, bool activeOnly) override;
    ZoneData* fractureData(const ILattice* lattice, bool fieldUnits, bool includeIntact, const double* permeabilityArgs,
                           bool cubicLaw, bool spare, bool activeOnly) override;
    void computeStress(const ILattice* lattice, bool shearTerm) override;
    void computeStressOf(const ILattice* lattice, bool shearTerm, const std::vector<const ISpring*>& springs) override;
    DVect3 matrixFlowRateFlux(const ILattice* lattice, bool fieldUnits) const override;
    DVect3 matrixPressureFlux(const ILattice* lattice, bool fieldUnits) const override;
    DVect3 relativeMatrixPressureFlux(const ILattice* lattice, bool fieldUnits) const override;

    virtual ~ZoneExport();

private:
    ZoneData& ensureData();
    template <typename Value> DVect3 flux(const ILattice* lattice, Value value) const;

    DCube extent_;
    std::vector<const ISpring*> springs_;
    std::vector<const INode*> nodes_;
    std::vector<uint8_t> springCodes_; // zonecode::pack of each spring's end code and owner flag
    ZoneData* data_ = nullptr;         // owned
    double volume_ = 0.0;              // m3
    bool dataComputed_ = false;
};

} // namespace morvellattice
