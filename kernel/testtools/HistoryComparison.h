#pragma once
// The sampled histories of a model checked against a test file of
// (history index, time, expected value, tolerance) lines, the value at the
// test time interpolated linearly between the two samples around it.

#include <QString>
#include <QStringList>

namespace morvellattice {

class IGlobal;

class HistoryComparison {
public:
    // Values outside their tolerance and times outside the samples are
    // appended to messages; an unreadable or malformed file, a missing model
    // (null) or history, or a bad index throws Exception.
    static void run(IGlobal* model, const QString& fileName, QStringList& messages);
};

} // namespace morvellattice
