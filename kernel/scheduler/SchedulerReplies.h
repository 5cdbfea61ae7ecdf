#pragma once
// What the scheduler tools' replies say, read by fixed rules. A reply that
// does not have the expected form raises Exception naming the tool, so a
// changed or broken tool is never read as "no jobs".

#include <QMap>
#include <QString>
#include <QStringList>

namespace morvellattice {

class SchedulerReplies {
public:
    // "squeue --me -o %j": one name per line, trimmed, empty lines dropped
    // (the header "NAME" is a line like any other).
    static QStringList squeueJobNames(const QString& reply);
    // "qstat -xml": the text of every JB_name element, in document order.
    // A reply that is not well-formed XML, or that carries a document type
    // declaration (no entity of it is ever expanded), raises Exception.
    static QStringList qstatJobNames(const QString& reply);
    // "sbatch": "Submitted batch job N" -> "N".
    static QString sbatchJobId(const QString& reply);
    // "qsub": "Your job N (...) has been submitted" or "Your job-array
    // N.1-3:1 (...) has been submitted" -> "N".
    static QString qsubJobId(const QString& reply);
    // "qstat -g c": after the header line, every line of exactly nine
    // fields (split at runs of white space, empty fields kept, so a data
    // line ends in a blank) gives queue name -> field 4 (available slots, 0
    // when not a number); a later line of the same queue replaces it.
    static QMap<QString, int> qstatQueueSlots(const QString& reply);
    // "sinfo -h -o '%R %C'": partition -> idle CPUs (the second of the
    // four '/'-separated counts).
    static QMap<QString, int> sinfoPartitionCpus(const QString& reply);
    // "qconf -sq QUEUE": the names of its pe_list line (split at white
    // space and commas), continued over lines that end in '\'; nothing
    // when the queue has no pe_list line.
    static QStringList qconfParallelEnvironments(const QString& reply);
    // "sinfo -h -o %P": one partition per line, trimmed, the default's '*'
    // kept.
    static QStringList sinfoPartitions(const QString& reply);
};

} // namespace morvellattice
