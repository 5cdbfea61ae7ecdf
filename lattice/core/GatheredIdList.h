#pragma once
// A list of elements (springs, fluid joints) saved by a run split over
// processes: every process hands over the global ids of the list's elements
// it holds, rank 0 writes them once each as the elements' numbers in the
// state file, in ascending number (the order of a list one process builds
// in element order and numbers its elements by). Collective: every process calls it
// for the same list at the same point; only rank 0 writes. A gather that
// fails throws on every process (MPIElementBuffer).

#include <cstdint>
#include <functional>
#include <vector>

namespace morvellattice {

class Archive;

enum class ListCount { Int32, Int64 };

// fileNumber(global id) answers the element's number in the state file, or
// -1 when the file does not hold it (written as -1, as one process writes
// an element it lost). Ids below 0 are refused before the gather.
void storeGatheredIdList(Archive& ar, const std::vector<int64_t>& globalIds,
                         const std::function<int64_t(int64_t)>& fileNumber, ListCount countWidth, const char* what);

} // namespace morvellattice
