/*
 * Turns the text printed by scheduler tools into job names, job ids, partition and queue lists and
 * free slot counts. Each reader takes one complete reply and keeps no state between calls. The
 * plain line lists, the queue table and the pe_list reader take what they find and skip the rest,
 * while the XML, job id and partition CPU readers raise Exception when the form is not the
 * expected one.
 */
#include "scheduler/SchedulerReplies.h"

#include "gorsk/Exception.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace morvellattice {

namespace {

QStringList lines(const QString& reply) { return reply.split(QLatin1Char('\n')); }

QStringList trimmedLines(const QString& reply) {
    QStringList out;
    for (const QString& l : lines(reply)) {
        const QString t = l.trimmed();
        if (!t.isEmpty()) out << t;
    }
    return out;
}

} // namespace

QStringList SchedulerReplies::squeueJobNames(const QString& reply) { return trimmedLines(reply); }

QStringList SchedulerReplies::qstatJobNames(const QString& reply) {
    QXmlStreamReader xml(reply);
    QStringList names;
    // A parse error also ends this loop, so it must be told apart from a normal end afterwards;
    // names read before the error are then discarded by the throw.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType t = xml.readNext();
        if (t == QXmlStreamReader::DTD)
            throw Exception(QStringLiteral("qstat -xml: the reply carries a document type declaration"));
        if (t == QXmlStreamReader::StartElement && xml.name() == QLatin1String("JB_name")) {
            // Including child elements joins their text instead of raising a parse error on nested
            // markup.
            names << xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    if (xml.hasError())
        throw Exception(QStringLiteral("qstat -xml: the reply is not well-formed XML (line %1: %2)")
                            .arg(xml.lineNumber())
                            .arg(xml.errorString()));
    return names;
}

QString SchedulerReplies::sbatchJobId(const QString& reply) {
    // Multiline matching lets other lines stand before or after this one. Only white space may
    // follow the number, and the first matching line wins.
    static const QRegularExpression re(QStringLiteral("^Submitted batch job ([0-9]+)\\s*$"),
                                       QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(reply);
    if (!m.hasMatch()) throw Exception(QStringLiteral("sbatch: the reply names no job: %1").arg(reply.trimmed()));
    return m.captured(1);
}

QString SchedulerReplies::qsubJobId(const QString& reply) {
    // "[^ ]*" skips an array's task range, so "Your job-array 77.1-3:1 (...) has been submitted"
    // gives "77".
    static const QRegularExpression re(QStringLiteral("^Your job(?:-array)? ([0-9]+)[^ ]* \\(.*\\) has been submitted"),
                                       QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(reply);
    if (!m.hasMatch()) throw Exception(QStringLiteral("qsub: the reply names no job: %1").arg(reply.trimmed()));
    return m.captured(1);
}

QMap<QString, int> SchedulerReplies::qstatQueueSlots(const QString& reply) {
    QMap<QString, int> queues;
    const QStringList all = lines(reply);
    static const QRegularExpression space(QStringLiteral("\\s+"));
    for (int i = 1; i < all.size(); ++i) {
        const QStringList parts = all[i].split(space);
        // The line "all.q 0.50 0 4 12 16 0 0 " splits into eight values and an empty ninth, and
        // gives all.q -> 12. Separator rows and blank lines have other counts and are skipped.
        if (parts.size() != 9) continue;
        bool ok = false;
        const int available = parts[4].toInt(&ok);
        queues.insert(parts[0], ok ? available : 0);
    }
    return queues;
}

QMap<QString, int> SchedulerReplies::sinfoPartitionCpus(const QString& reply) {
    QMap<QString, int> partitions;
    for (const QString& l : trimmedLines(reply)) {
        const QStringList parts = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QStringList cpus = parts.size() == 2 ? parts[1].split(QLatin1Char('/')) : QStringList();
        // ok stays false when the line or the counts have the wrong shape, so that case and a
        // count that is no number share one throw. "long 12/20/0/32" gives long -> 20.
        bool ok = false;
        const int idle = cpus.size() == 4 ? cpus[1].toInt(&ok) : 0;
        if (!ok) throw Exception(QStringLiteral("sinfo: '%1' is not 'partition allocated/idle/other/total'").arg(l));
        partitions.insert(parts[0], idle);
    }
    return partitions;
}

QStringList SchedulerReplies::qconfParallelEnvironments(const QString& reply) {
    static const QRegularExpression separator(QStringLiteral("\\s+|\\,"));
    const QStringList all = lines(reply);
    QStringList names;
    for (int i = 0; i < all.size(); ++i) {
        QStringList parts = all[i].split(separator);
        if (parts.size() < 2 || parts[0].trimmed() != QLatin1String("pe_list")) continue;
        // Each continued line replaces the trailing '\' with its own pieces: "pe_list make mpi \"
        // followed by "  smp" gives make, mpi, smp. A reply that ends after a '\' keeps what was
        // read so far.
        while (!parts.isEmpty() && parts.last().trimmed() == QLatin1String("\\")) {
            parts.removeLast();
            if (i + 1 >= all.size()) break;
            parts += all[++i].split(separator);
        }
        // Starts after the "pe_list" word and drops the empty pieces left by indentation and by ",
        // ".
        for (int k = 1; k < parts.size(); ++k)
            if (!parts[k].trimmed().isEmpty()) names << parts[k];
        break;
    }
    return names;
}

QStringList SchedulerReplies::sinfoPartitions(const QString& reply) { return trimmedLines(reply); }

} // namespace morvellattice
