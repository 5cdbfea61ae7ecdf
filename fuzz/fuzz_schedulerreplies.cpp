// Reads arbitrary bytes as the replies of the job schedulers' commands
// (sbatch, squeue, sinfo, qsub, qstat, qconf), each parser in turn. A
// refusal (an Exception) is a valid answer; a crash, another exception or a
// sanitizer report is a finding.

#include "scheduler/SchedulerReplies.h"

#include "gorsk/Exception.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace morvellattice;
    const QString reply = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    auto guarded = [](auto parse) {
        try {
            parse();
        } catch (const Exception&) {
        }
    };
    guarded([&] { SchedulerReplies::squeueJobNames(reply); });
    guarded([&] { SchedulerReplies::qstatJobNames(reply); });
    guarded([&] { SchedulerReplies::sbatchJobId(reply); });
    guarded([&] { SchedulerReplies::qsubJobId(reply); });
    guarded([&] { SchedulerReplies::qstatQueueSlots(reply); });
    guarded([&] { SchedulerReplies::sinfoPartitionCpus(reply); });
    guarded([&] { SchedulerReplies::qconfParallelEnvironments(reply); });
    guarded([&] { SchedulerReplies::sinfoPartitions(reply); });
    return 0;
}
