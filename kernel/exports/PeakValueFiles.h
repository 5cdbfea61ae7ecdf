#pragma once
// The peak-value files of a batch step (the largest value each cluster
// history of one kind reached, HistoryTable.h writePeakValues) and the
// collection of the peak files of a post-processing folder for the
// parametric results. In a split run rank 0, which holds the histories
// reduced over all processes, writes the peak files; every process gets
// the same outcome.

#include "exports/ExportSession.h"

#include <QStringList>

namespace morvellattice {

class PeakValueFiles {
public:
    explicit PeakValueFiles(IExportKernel& kernel) : session_(kernel) {}
    // The peak file of the histories of kind, labelled "<label>" in its
    // messages. Nothing is written (the earlier file stays, the reason kept
    // for Kernel::exportFailure) without a model, without a history of the
    // kind, or when the records' width is not the model's
    // number of definitions + 1.
    void write(int kind, const QString& label, const QString& fileName) const;
    // The parametric results of the post-processing folder holding path
    // (Kernel::createParamResults).
    static QStringList paramResults(const QString& path, bool includePeakPressure, bool includeFractureArea);

private:
    ExportSession session_;
};

} // namespace morvellattice
