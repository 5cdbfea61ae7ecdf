#pragma once
// What a reader of a grid or table file may hold in memory. Its records come
// from the file one by one (never from a count or an extent the file
// states), so they grow with the file; the machine's memory bounds them with
// a clear refusal instead of an allocation failure or a swapping machine
// part-way through: at most half of the physical memory goes to the records
// of one file.
//
//   ReadBudget budget(fileName, sizeof(Record), QStringLiteral("zones"));
//   for (...) { if (!budget.admits(records.size() + 1)) return fail(budget.refusal()); ... }

#include <QString>

#include <cstdint>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace morvellattice {

class ReadBudget {
public:
    // bytesPerRecord: what one record costs in memory, its growth reserve
    // included. machineBytes: the physical memory (0: this machine's).
    ReadBudget(const QString& fileName, uint64_t bytesPerRecord, const QString& what, uint64_t machineBytes = 0)
        : fileName_(fileName), bytesPerRecord_(bytesPerRecord ? bytesPerRecord : 1), what_(what),
          machine_(machineBytes ? machineBytes : physicalMemory()) {}

    // Whether count records fit; checked by the reader as they grow.
    bool admits(uint64_t count) {
        if (count <= admitted_) return true;
        if (machine_ == 0 || count <= machine_ / 2 / bytesPerRecord_) {
            admitted_ = count;
            return true;
        }
        refused_ = count;
        return false;
    }
    // Why the last count was refused.
    QString refusal() const {
        return QStringLiteral("The file '%1' holds more %2 than this machine can hold: %3 of them would take %4 GB, "
                              "more than half of its %5 GB of memory")
            .arg(fileName_, what_)
            .arg(refused_)
            .arg(double(refused_) * double(bytesPerRecord_) / 1e9, 0, 'f', 2)
            .arg(double(machine_) / 1e9, 0, 'f', 2);
    }

    // The physical memory of this machine in bytes; 0 when it cannot tell.
    static uint64_t physicalMemory() {
#if defined(Q_OS_UNIX) && defined(_SC_PHYS_PAGES) && defined(_SC_PAGESIZE)
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long page = sysconf(_SC_PAGESIZE);
        return pages > 0 && page > 0 ? uint64_t(pages) * uint64_t(page) : 0;
#else
        return 0;
#endif
    }

private:
    QString fileName_;
    uint64_t bytesPerRecord_;
    QString what_;
    uint64_t machine_;
    uint64_t admitted_ = 0;
    uint64_t refused_ = 0;
};

} // namespace morvellattice
