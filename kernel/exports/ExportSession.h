#pragma once
// What an export reaches of the kernel for one call: the model and its
// description, the split run's domain, the export check that opens the
// file, the outcome kept for the caller (Kernel::exportFailure) and the
// kernel's status and warning output, all through the IExportKernel it
// is handed (the Kernel). The export classes of this folder take one.

#include "exports/IExportKernel.h"

#include "cycle/LatticeInterface.h"
#include "model/ModelData.h"

#include <QFileDevice>
#include <QString>

namespace morvelxd {
class IMPIDomain;
}

namespace morvellattice {

class RankGather;

class ExportSession {
public:
    explicit ExportSession(IExportKernel& kernel) : kernel_(kernel) {}

    IExportKernel& kernel() const { return kernel_; }
    // The model, null before one exists.
    const IGlobal* model() const { return kernel_.getGlobal(); }
    // The model description, null when none is set.
    const ModelData* data() const { return kernel_.modelData(); }
    bool fieldUnits() const { return data() && data()->useFieldUnits; }
    // The split run's domain, null in a single process.
    const morvelxd::IMPIDomain* domain() const { return kernel_.latticeInterface()->MPIDomain(); }
    // False on ranks other than 0 of a split run.
    bool writesFiles() const { return kernel_.writesFiles(); }

    // Checks that a model and a lattice exist and opens file on rank 0
    // (truncated, text); every process of a split run takes part and gets
    // one answer, false when rank 0 cannot open the file or any process has
    // no model. False with message set (and warned under a non-empty title)
    // on failure; the failure is kept as the outcome. With a split run's
    // domain not set up, false and no message.
    bool check(const QString& title, QFileDevice* file, QString& message) const;
    // check, with the failure's message also shown in the status.
    bool checkShown(const QString& title, QFileDevice* file, QString& message) const {
        if (check(title, file, message)) return true;
        status(message, 0);
        return false;
    }
    // The outcome kept for Kernel::exportFailure.
    void begun(const QString& file) const { kernel_.exportBegun(file); }
    void failed(const QString& reason) const { kernel_.exportFailed(reason); }
    void written() const { kernel_.exportWritten(); }
    // A file rank 0 alone wrote: every process keeps rank 0's outcome
    // (committed, else why not) (collective in a split run).
    void writtenOnRankZero(const RankGather& ranks, bool committed, const QString& why) const;

    void status(const QString& text, int value) const { kernel_.exportStatus(text, value); }
    void resetProgress(int total) const { kernel_.exportProgressReset(total); }
    void warning(const QString& text) const { kernel_.warning(text); }

    // The text a cancelled export reports.
    static QString canceledText() { return QStringLiteral("THE PROCESS WAS CANCELED BY USER!"); }
    // A progress point of a long export: events processed, the progress
    // value shown, then the cancel flag read; false when cancelled, with
    // canceledText() shown.
    bool progressPoint(int value, const bool* cancel) const;

private:
    IExportKernel& kernel_;
};

} // namespace morvellattice
