#pragma once
// The event test model split into process boxes along x: rank r owns
// 10 r <= x < 10 r + 10 (m) of a model box 0 <= x < 10 x processes; a point
// outside lies outside the model box. Every process holds every spring of
// the model under local id = global id + localOffset, so translations show.
// Cell keys are the millimetre of x and y.

#include "../core/MpiRankDomain.h"
#include "../cycle/DomainScope.h"
#include "EventTestModel.h"

#include "core/Archive.h"
#include "core/ProcessDomain.h"
#include "cycle/LatticeSection.h"

#include <cmath>
#include <sstream>
#include <string>

namespace eventtest {

struct BoxDomain : mpitest::RankDomain {
    static constexpr double boxWidth = 10.0;
    static constexpr int64_t localOffset = 1000;

    int32_t getRank() const override { return fixedRank >= 0 ? fixedRank : RankDomain::getRank(); }
    int32_t processOfPoint(const double* p) const override { return boxOf(p[0]); }
    int64_t cellKeyOfPoint(const double* p) const override {
        if (boxOf(p[0]) < 0) return -1;
        return int64_t(std::floor(p[0] * 1000.0)) * 1000000 + int64_t(std::floor((p[1] + 10.0) * 1000.0));
    }
    int64_t globalSpringId(int64_t local) const override { return local >= localOffset ? local - localOffset : -1; }
    int64_t localSpringId(int64_t global) const override {
        const int64_t local = global + localOffset;
        return global >= 0 && lattice && lattice->springIndex().contains(local) ? local : -1;
    }
    // 1 both ends in this rank's box, 2 one of them, else 0.
    int32_t classifySpring(const SpringML& s, std::vector<int32_t>*, const double*) const override {
        const int32_t rank = getRank();
        const int inside = (boxOf(lattice->nodeArray()[size_t(s.end1())]->pos().x()) == rank ? 1 : 0) +
                           (boxOf(lattice->nodeArray()[size_t(s.end2())]->pos().x()) == rank ? 1 : 0);
        return inside == 2 ? 1 : inside == 1 ? 2 : 0;
    }
    int32_t boxOf(double x) const {
        if (!(x >= 0.0) || x >= boxWidth * processes) return -1;
        return int32_t(x / boxWidth);
    }

    int32_t processes = 1;
    int32_t fixedRank = -1; // >= 0: this rank, without asking MPI
    const Lattice* lattice = nullptr;
};

inline BoxDomain& boxDomain() {
    static BoxDomain domain;
    return domain;
}

// Installs boxDomain() over lattice for processes boxes, as rank (MPI's
// rank when negative); a single process again when it ends.
struct BoxDomainScope {
    BoxDomainScope(const Lattice* lattice, int32_t processes, int32_t rank = -1) {
        boxDomain().lattice = lattice;
        boxDomain().processes = processes;
        boxDomain().fixedRank = rank;
    }
    ~BoxDomainScope() { boxDomain().lattice = nullptr; }
    BoxDomainScope(const BoxDomainScope&) = delete;
    BoxDomainScope& operator=(const BoxDomainScope&) = delete;
    facadetest::DomainScope scope{&boxDomain()};
};

// The model's springs renumbered to their local ids, the spring map with them.
inline void useLocalIds(EventModel& m) {
    m.lattice->springIndex().clear();
    for (SpringML* s : m.lattice->springs()) {
        s->id_ += BoxDomain::localOffset;
        m.lattice->springIndex().insert(s->id_, s);
    }
}

// Global spring ids written under the same numbers, as a lattice section
// of the whole model would write them.
inline void saveUnderGlobalIds(EventModel& m) {
    for (const SpringML* s : m.lattice->springs())
        m.lattice->section().setSavedSpringId(s->id_ - BoxDomain::localOffset, s->id_ - BoxDomain::localOffset);
}

inline std::string saveSection(EventModel& m, bool writeEnabled = true) {
    std::stringstream stream;
    Archive ar(&stream, true, writeEnabled, false);
    m.events().archive(ar, m.lattice);
    return stream.str();
}

inline void restoreSection(EventModel& m, const std::string& bytes) {
    std::stringstream stream(bytes);
    Archive ar(&stream, false, false, false);
    m.events().archive(ar, m.lattice);
}

// A tension or slip event on the given springs of m (not added to a list).
template <typename Event>
Event* makeEvent(EventModel& m, std::initializer_list<int> springs, const DVect3& centre, double time, int64_t id) {
    auto* e = new Event;
    for (int k : springs)
        e->springs_.append(&m.spring(k));
    e->position_ = centre;
    e->time_ = time;
    e->id_ = id;
    e->magnitude_ = -2.5;
    return e;
}

} // namespace eventtest
