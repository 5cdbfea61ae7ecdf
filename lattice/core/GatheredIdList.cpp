/*
 * Merges the global ids held by all processes into one set on rank 0, which translates them to
 * file numbers and writes the count followed by the numbers. Whether the ids are valid is agreed
 * collectively before the gather, so a process with a bad id cannot throw alone and leave the
 * others waiting.
 */
#include "core/GatheredIdList.h"

#include "core/Archive.h"
#include "core/MPIElementBuffer.h"
#include "core/MpiReduce.h"

#include "gorsk/Exception.h"

#include <algorithm>

namespace morvellattice {

void storeGatheredIdList(Archive& ar, const std::vector<int64_t>& globalIds,
                         const std::function<int64_t(int64_t)>& fileNumber, ListCount countWidth, const char* what) {
    // One record per element and key, without payload: a process that
    // holds an element twice sends it once.
    std::vector<int64_t> ids = globalIds;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // After the sort the front id is the smallest, so it alone decides.
    const bool valid = ids.empty() || ids.front() >= 0;
    if (!mpiAllTrue(valid)) {
        if (!valid) throw Exception("Unable to save model state: an element of the %1 has no global id", what);
        throw Exception("Unable to save model state: an element of the %1 has no global id on another process", what);
    }
    std::vector<MPIElementBuffer::IndexEntry> index;
    index.reserve(ids.size());
    for (const int64_t id : ids)
        index.push_back({id, 0});
    MPIElementBuffer buffer;
    std::map<int64_t, MPIElementBuffer::Record> gathered;
    buffer.gatherToMap(QByteArray(), index, gathered);
    if (buffer.rank() != 0) return;

    if (countWidth == ListCount::Int32) {
        // One gather carries fewer than INT32_MAX records of 12 bytes.
        int32_t count = int32_t(gathered.size());
        ar.archiveInt32(count);
    } else {
        int64_t count = int64_t(gathered.size());
        ar.archiveInt64(count);
    }
    std::vector<int64_t> numbers;
    numbers.reserve(gathered.size());
    for (const auto& entry : gathered)
        numbers.push_back(fileNumber(entry.first));
    // Sorted again, as fileNumber need not keep the order of the global ids: ids 3 and 8 numbered
    // 7 and 2 are written 2, 7.
    std::sort(numbers.begin(), numbers.end());
    for (int64_t& number : numbers)
        ar.archiveInt64(number);
}

} // namespace morvellattice
