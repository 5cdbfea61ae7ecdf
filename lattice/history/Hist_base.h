#pragma once
// Base of every history kind: its code (the kind, also its type code in the
// state file), its active flag and its link in the container's list. The
// defaults answer "nothing to prepare, no cluster volumes, no injection,
// owner value across processes, no exact terms"; the base's own saved data
// is the active flag, ORed over processes when saved under a process
// domain.

#include "history/IHistBase.h"

#include <cstdint>

namespace morvellattice {

template <int Limbs, int LowestExponent, int RangeExponent> class BasicFixedSum;
using FixedSum = BasicFixedSum<6, -112, 63>;
class HistContainer;

class Hist_base : public IHistBase {
public:
    explicit Hist_base(int32_t code) : code_(code) {}
    Hist_base(const Hist_base&) = delete;
    Hist_base& operator=(const Hist_base&) = delete;
    ~Hist_base() override = default;

    bool prepareSample() override { return false; }
    bool needsClusterVolumes() const override { return false; }
    bool accumulateInjection() override { return false; }
    void archive(Archive& ar, morvelxd::IMPIDomain* domain) override;
    void relink() override {}
    bool isSummedOverRanks() const override { return false; }
    bool isSinkHistory() const override { return false; }
    bool isMaximumOverRanks() const override { return false; }
    // A kind whose value is a sum over elements gives this process's terms
    // (after value(); none when inactive) and returns true: the sample
    // records their exact sum rounded once and, in a split run, the sum of
    // every process's terms (collective), the one-process bits.
    virtual bool addExactTerms(FixedSum&) const { return false; }
    // The column's value from the exact sum of the terms (of every
    // process in a split run): the sum rounded once, unless the kind's
    // terms are in other units.
    virtual double exactValue(const FixedSum& terms) const;

    int32_t code() const { return code_; }
    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }
    Hist_base* next() const { return next_; }

protected:
    // The active flag: one byte; under a domain the stored byte is the OR
    // over all processes (collective).
    void archiveActive(Archive& ar, morvelxd::IMPIDomain* domain);
    // A 64-bit id under a domain: the largest over all processes arrives on
    // rank 0 (-1 elsewhere); collective. Unchanged without a domain.
    static void reduceId(int64_t& id, morvelxd::IMPIDomain* domain);

    int32_t code_;
    bool active_ = false;

private:
    friend class HistContainer;
    Hist_base* next_ = nullptr;
};

} // namespace morvellattice
