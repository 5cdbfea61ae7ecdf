/*
 * Guards the list counts of the state file in both directions, and offers a barrier for split
 * runs. The three public restoredCount overloads share one template, which writes a count
 * unchanged or reads it and tests it against the bytes left.
 */
#include "cycle/LatticeSectionChecks.h"

#include "core/Archive.h"
#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"

#include "core/MpiReduce.h"
#include "gorsk/Exception.h"

#include <mpi.h>

#include <limits>
#include <type_traits>

namespace morvellattice {
namespace latticesection {

namespace {

// Overloads let the template pick the archive call, and so the stored width, from the count's
// type.
void archiveInteger(Archive& ar, int32_t& v) { ar.archiveInt32(v); }
void archiveInteger(Archive& ar, uint32_t& v) { ar.archiveUInt32(v); }
void archiveInteger(Archive& ar, int64_t& v) { ar.archiveInt64(v); }

// On a store the argument is written and returned; on a restore its value is replaced by the one
// read.
template <typename T> T checkedCount(Archive& ar, T count, uint64_t minBytes, const char* what) {
    archiveInteger(ar, count);
    if (ar.isStore()) return count;
    if constexpr (std::is_signed<T>::value)
        if (count < 0)
            throw Exception("Unable to restore model state: the %1 count %2 is negative", what, int64_t(count));
    const int64_t remaining = ar.bytesRemaining();
    // Dividing avoids the overflow that count times minBytes could cause. With 100 bytes left and
    // 16 per record the limit is 6, so a count of 7 throws. A negative remainder means the size is
    // unknown, and the test is skipped.
    if (remaining >= 0 && minBytes > 0 && uint64_t(count) > uint64_t(remaining) / minBytes)
        throw Exception("Unable to restore model state: %1 %2 records cannot fit in the %3 bytes left", int64_t(count),
                        what, remaining);
    return count;
}

} // namespace

int32_t restoredCount(Archive& ar, int32_t count, uint64_t minBytes, const char* what) {
    return checkedCount(ar, count, minBytes, what);
}

uint32_t restoredCount(Archive& ar, uint32_t count, uint64_t minBytes, const char* what) {
    return checkedCount(ar, count, minBytes, what);
}

int64_t restoredCount(Archive& ar, int64_t count, uint64_t minBytes, const char* what) {
    return checkedCount(ar, count, minBytes, what);
}

int32_t storedCount(size_t size, const char* what) {
    // Compared as size_t before narrowing: 2147483647 passes, one more throws.
    if (size > size_t(std::numeric_limits<int32_t>::max()))
        throw Exception("Unable to save model state: %1 %2 records exceed the format's count", uint64_t(size), what);
    return int32_t(size);
}

void barrier() {
    // Collective: with a process domain, every rank has to get here or the others wait.
    if (defaultProcessDomain()) mpiCheck(MPI_Barrier(MPI_COMM_WORLD), "MPI_Barrier");
}

} // namespace latticesection
} // namespace morvellattice
