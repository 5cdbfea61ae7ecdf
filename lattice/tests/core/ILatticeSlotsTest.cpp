// The interface program and the kernel call the lattice by virtual slot, so
// every ILattice operation must stay at its slot number. Slots count from 0
// with the deleting destructor as slot 48; under the Itanium C++ ABI the
// destructor takes two vtable entries, so slot n > 48 is vtable entry n + 1.

#include "assembly/Lattice.h"
#include "core/ILattice.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

using namespace morvellattice;

namespace {

// A pointer to a virtual member function is two words: on x86-64
// 1 + byte offset of its vtable entry and the this-adjustment; on ARM the
// offset and 2 x adjustment + 1.
struct MemberFunctionWords {
    std::ptrdiff_t ptr;
    std::ptrdiff_t adj;
};

// Vtable entry of a virtual member function, -1 for a non-virtual one.
template <typename M> std::ptrdiff_t vtableEntry(M member) {
    static_assert(sizeof(M) == sizeof(MemberFunctionWords), "two-word pointer to member function");
    MemberFunctionWords w;
    std::memcpy(&w, &member, sizeof w);
    const std::ptrdiff_t entry = std::ptrdiff_t(sizeof(void*));
#if defined(__arm__) || defined(__aarch64__)
    return (w.adj & 1) ? w.ptr / entry : -1;
#else
    return (w.ptr & 1) ? (w.ptr - 1) / entry : -1;
#endif
}

// The first virtual of a class derived from ILattice takes the entry after
// the interface's last one.
struct AfterLastSlot : ILattice {
    virtual void firstOwnOperation() = 0;
};

constexpr int destructorSlot = 48;

std::ptrdiff_t entryOfSlot(int slot) { return slot < destructorSlot ? slot : slot + 1; }

struct Slot {
    int slot;
    std::ptrdiff_t entry;
    const char* name;
};

#define SLOT_OF(n, f)                                                                                                  \
    Slot { n, vtableEntry(&ILattice::f), #f }

} // namespace

TEST(ILatticeSlots, everyOperationKeepsItsSlotNumber) {
#if defined(_MSC_VER)
    GTEST_SKIP() << "slot numbers are those of the Itanium C++ ABI";
#endif
    using ConstNodes = const NodeArray& (ILattice::*)() const;
    using Nodes = NodeArray& (ILattice::*)();
    const Slot table[] = {
        SLOT_OF(0, lattice),
        SLOT_OF(1, isSubLattice),
        SLOT_OF(2, spring),
        SLOT_OF(3, springCount),
        SLOT_OF(4, brokenSpringCount),
        SLOT_OF(5, clusters),
        SLOT_OF(6, nodeCount),
        SLOT_OF(7, nodePosition),
        SLOT_OF(8, bothInCluster),
        SLOT_OF(9, crossesClusterBoundary),
        SLOT_OF(10, bothOnClusterBoundary),
        SLOT_OF(11, node),
        SLOT_OF(12, tensionEventCount),
        SLOT_OF(13, slipEventCount),
        SLOT_OF(14, tensionEvent),
        SLOT_OF(15, slipEvent),
        SLOT_OF(16, localSpringTensor),
        SLOT_OF(17, springRadius),
        SLOT_OF(18, springArea),
        SLOT_OF(19, springAreaValue),
        SLOT_OF(20, springFluidFlag),
        SLOT_OF(21, accumulateSpringStress),
        SLOT_OF(22, applyCalibrationVelocity),
        SLOT_OF(23, nodeMaterialMass),
        SLOT_OF(24, nodeMaterialStiffness),
        SLOT_OF(25, hasActiveFluidJoint),
        SLOT_OF(26, removeCore),
        SLOT_OF(27, removeCoreFromBoreholes),
        SLOT_OF(28, installLiner),
        SLOT_OF(29, applyPluggingBalls),
        SLOT_OF(30, combineMicroseismicEvents),
        SLOT_OF(31, removeDiversionBalls),
        SLOT_OF(32, applyProppantFines),
        SLOT_OF(33, reinstallJointStrength),
        SLOT_OF(34, applyProppantConcentration),
        SLOT_OF(35, applyProppantAreaConcentration),
        SLOT_OF(36, setFluidNodeAperture),
        SLOT_OF(37, changeCounter),
        SLOT_OF(38, incrementChangeCounter),
        SLOT_OF(39, applyDepletion),
        SLOT_OF(40, applyDepletionFile),
        SLOT_OF(41, initializeReferencePressure),
        SLOT_OF(42, jointStressNear),
        SLOT_OF(43, springStimulatedArea),
        SLOT_OF(44, importTarqaBlockModel),
        SLOT_OF(45, healMicrocracks),
        SLOT_OF(46, setSegmentTemperatures),
        SLOT_OF(47, matrixTimeStep),
        SLOT_OF(49, nodeStateWord),
        Slot{50, vtableEntry(static_cast<ConstNodes>(&ILattice::nodeArray)), "nodeArray const"},
        Slot{51, vtableEntry(static_cast<Nodes>(&ILattice::nodeArray)), "nodeArray"},
        SLOT_OF(52, applyStatisticalJointSet),
        SLOT_OF(53, applyTriangleJointSet),
        SLOT_OF(54, applyDxfJointSet),
        SLOT_OF(55, applyFracmanJointSet),
        SLOT_OF(56, applyRectangularJointSet),
        SLOT_OF(57, passesSeamFilter),
        SLOT_OF(58, applyDiskJoint),
        SLOT_OF(59, applyRectangleJoint),
        SLOT_OF(60, applyFacetJoint),
        SLOT_OF(61, applyFractureJoint),
    };
    for (const Slot& s : table)
        EXPECT_EQ(entryOfSlot(s.slot), s.entry) << s.name << " should be slot " << s.slot;

    // 62 operations: nothing after slot 61.
    EXPECT_EQ(entryOfSlot(62), vtableEntry(&AfterLastSlot::firstOwnOperation));
    // Lattice implements the interface as its primary base, so its slots
    // are the interface's.
    EXPECT_EQ(entryOfSlot(43), vtableEntry(&Lattice::springStimulatedArea));
}
