#pragma once
// Chain of records that a main-lattice spring keeps for the mechanics'
// dense solve: each record has a 32-bit key (-1 while new), a singly linked
// list of values and the next record. The spring owns the chain.

#include <cstdint>

namespace morvellattice {

struct DenseSolveItem {
    double value = 0.0;
    DenseSolveItem* next = nullptr;
};

struct DenseSolveRecord {
    int32_t key = -1;
    DenseSolveItem* items = nullptr;
    DenseSolveRecord* next = nullptr;

    // The record of key in the chain that starts at head; a missing one is
    // prepended (head then points to it).
    static DenseSolveRecord* findOrCreate(DenseSolveRecord*& head, int32_t key);
    // Frees every record of the chain with its items; head becomes null.
    static void freeChain(DenseSolveRecord*& head);
};

} // namespace morvellattice
