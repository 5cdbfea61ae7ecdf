/*
 * Searches the chain by a linear walk and frees it in loops, so a long chain needs no deep
 * recursion.
 */
#include "core/DenseSolveRecord.h"

namespace morvellattice {

DenseSolveRecord* DenseSolveRecord::findOrCreate(DenseSolveRecord*& head, int32_t key) {
    for (DenseSolveRecord* r = head; r; r = r->next)
        if (r->key == key) return r;
    DenseSolveRecord* r = new DenseSolveRecord;
    r->next = head;
    head = r;
    r->key = key;
    return r;
}

void DenseSolveRecord::freeChain(DenseSolveRecord*& head) {
    while (head) {
        DenseSolveRecord* r = head;
        // The head moves on first, since r->next cannot be read once r is deleted.
        head = r->next;
        while (r->items) {
            DenseSolveItem* item = r->items;
            r->items = item->next;
            delete item;
        }
        delete r;
    }
}

} // namespace morvellattice
