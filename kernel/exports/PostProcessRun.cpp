// The post-processing of a batch step: the result files its record asks
// for, then the three peak-value files, under "post_process" in the batch
// folder, named by the step's name and the simulation time
// (PostProcessBatch.h). Each file comes from its export; this operation
// chooses, names and reports them. A file that cannot be written leaves its
// earlier one and is listed as the step's failure; the other files are still
// written. Messages go to the kernel output directly (not to the log), the
// warnings through session_.warning().

#include "exports/PostProcessRun.h"

#include "exports/ExportGridReader.h"
#include "exports/GridFileWriter.h"
#include "exports/MicrocrackTableExport.h"
#include "exports/PeakValueFiles.h"

#include "exports/PostProcessBatch.h"
#include "exports/RankGather.h"
#include "exports/ResultExports.h"

#include "core/IGlobal.h"
#include "core/IMPIDomain.h"
#include "cycle/LatticeInterface.h"
#include "model/History.h"
#include "model/ModelData.h"
#include "study/PostProcess.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <QDir>
#include <QFileInfo>

#include <cstdint>
#include <cstring>
#include <functional>

namespace morvellattice {

namespace {

// A name as a message shows it: control characters as "?".
QString shown(const QString& name) {
    QString text = name;
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control) c = QLatin1Char('?');
    return text;
}

// The ending of a plain file name from its last dot on ("" without one).
QString extensionOf(const QString& name) {
    // "cells.v2.cor" gives ".cor". A dot in first place does not count, so ".cor" has no ending
    // and a step stamp would follow the whole name.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot) : QString();
}

} // namespace

// Checks the model, the names and the folder first, and returns before any file is claimed if one
// of them fails. After that each requested file goes through claim, its export and the batch's
// record, so one failure does not stop the next file. The ranks of a split run all walk the same
// sequence, because the exports and the anyRank calls are shared steps.
bool PostProcessRun::execute(const PostProcess& p, const QString& folder, const QString& name,
                             PostProcessBatch* batch) const {
    IExportKernel& kernel = session_.kernel();
    // Stands in when the caller passes no batch, so the code below can record names and failures
    // without testing for null; its contents end with this call.
    PostProcessBatch own;
    PostProcessBatch& files = batch ? *batch : own;
    if (!session_.data() || !session_.model()) {
        files.failed(QStringLiteral("there is no model to post-process"));
        return false;
    }
    const morvelxd::IMPIDomain* domain = session_.domain();
    const RankGather ranks(domain);
    const QString dir = PostProcessBatch::folderPath(folder);
    const QString base = PostProcessBatch::basePath(folder, name);

    // Names from the project stay file names inside the folder.
    QString refusal;
    // The second test catches a step named ".xml": it passes as a plain name, but its base is the
    // bare folder path, and files would be named by their suffix alone.
    if (!PostProcessBatch::isPlainName(name) || base == dir)
        refusal = QStringLiteral("the step's name '%1'").arg(shown(name));
    else if (p.outputFluidElements && !p.outputFluidElemFileName.isEmpty() &&
             !PostProcessBatch::isPlainName(p.outputFluidElemFileName))
        refusal = QStringLiteral("the fluid-element file name '%1'").arg(shown(p.outputFluidElemFileName));
    else if (p.outputMcUsingGrid && p.outputMcGridGenerate && !p.gridFileName.isEmpty() &&
             !PostProcessBatch::isPlainName(p.gridFileName))
        refusal = QStringLiteral("the name of the grid file to generate '%1'").arg(shown(p.gridFileName));
    if (!refusal.isEmpty()) {
        const QString text = QStringLiteral("Post-processing refused: %1 is not a plain file name (it may hold no "
                                            "folder, \"..\" or control character); the files go into %2")
                                 .arg(refusal, dir);
        session_.warning(text);
        files.failed(text);
        return false;
    }
    // Only the writing rank makes the folder; the others count as successful. mkpath also succeeds
    // when the folder exists already.
    const bool made = !ranks.writer() || QDir().mkpath(dir);
    // The outcome is shared, so that all ranks leave here together when rank 0 fails, rather than
    // going on to exports that wait for it.
    if (ranks.anyRank(!made)) {
        const QString text = QStringLiteral("Post-processing failed: the folder %1 cannot be created").arg(dir);
        session_.warning(text);
        files.failed(text);
        return false;
    }

    // Limits the progress messages to one rank, so a split run shows each of them once.
    const bool speaks = kernel.output() && ranks.writer();
    auto inform = [&](const QString& text) {
        if (speaks) kernel.output()->information(text);
    };
    if (speaks)
        kernel.output()->waitNotice(QStringLiteral("Post-processing files are being created at: %1\n").arg(dir));
    // One flag handed to most of the exports below, so a value one of them leaves in it is what
    // the next one finds.
    bool cancel = false;
    // Writes target through write; the export's outcome decides.
    auto produce = [&](const QString& target, const QString& suffix, const std::function<void(const QString&)>& write) {
        const QString file = files.claim(target, suffix);
        // claim has recorded the clash or the stager's refusal already, so nothing more is
        // reported here.
        if (file.isEmpty()) return;
        QString failure;
        try {
            write(file);
            // write returns nothing, so its outcome is read from the kernel straight after the
            // call, before a further export can change it. An export that throws an Exception is
            // turned into the same kind of failure text, which lets the remaining files go on.
            failure = kernel.exportFailure();
        } catch (const Exception& e) {
            failure = e.message();
        }
        if (failure.isEmpty())
            files.written(file, suffix);
        else
            files.failed(QStringLiteral("'%1' was not written: %2").arg(file, failure));
    };
    // With base "D/run", a simulation time of 3600 s and suffix "_mc.csv" this gives
    // "D/run_3600_mc.csv".
    auto timed = [&](const char* suffix) { return PostProcessBatch::timedName(base, kernel.simulationTime(), suffix); };
    // The registered table of kind, named by its suffix and the step's time.
    auto produceTable = [&](ResultKind kind, bool* flag) {
        // The table's suffix serves both as the end of the timed name and as the key under which
        // writtenAs finds the file later.
        const ResultExport& e = resultExport(kind);
        produce(timed(e.suffix), QLatin1String(e.suffix), [&](const QString& f) { e.write(kernel, f, {p}, flag); });
    };

    if (p.outputMicrocracks) {
        inform(QStringLiteral("Creating microcrack result file\n"));
        produce(timed("_mc.csv"), QStringLiteral("_mc.csv"),
                [&](const QString& f) { MicrocrackTableExport(kernel, microcrackTableSettings(p)).write(f, &cancel); });
    }
    if (p.outputMcUsingGrid) {
        QString grid = p.gridFileName;
        QString gridText;
        // readable stays true only while there is a grid to map onto; each failure below clears it
        // after recording its reason, and the result table is then skipped.
        bool gridFailed = false, readable = true;
        if (p.outputMcGridGenerate) {
            // A generated grid carries no time in its name, so two steps with the same settings
            // ask for the same target, and claim stamps the later one: "cells.cor" becomes
            // "cells_step2.cor" in the second step.
            const QString target = grid.isEmpty() ? base + QStringLiteral("_temp-grid.cor") : dir + grid;
            // From here grid is the path claim answered, which is a temporary when the batch has a
            // stager. The suffix is worked out from the old value before the assignment replaces
            // it.
            grid = files.claim(target, grid.isEmpty() ? QStringLiteral("_temp-grid.cor") : extensionOf(grid));
            readable = !grid.isEmpty();
            if (readable) {
                inform(QStringLiteral("Generating  external grid file %1\n").arg(grid));
                // A copy, so the step's own extent stays as it is whatever the writer does with
                // this one.
                DCube extent = p.outputMcGridExtent;
                // rank 0 writes the grid; every rank gets its text
                gridText = GridFileWriter(kernel).write(grid, extent, gridFileSettings(p), &gridFailed);
                // A failure on one rank counts for all, so every rank takes the same branch and
                // none enters the reading below alone. The writing rank also looks for the file
                // itself, whatever the flag says.
                if (ranks.anyRank(gridFailed || (ranks.writer() && !QFileInfo(grid).isFile()))) {
                    inform(QStringLiteral("Unable o export microcracks. Grid file %1 was not created: %2\n")
                               .arg(grid, gridText));
                    files.failed(QStringLiteral("the grid file '%1' was not written: %2").arg(grid, gridText));
                    readable = false;
                } else {
                    files.written(grid);
                }
            }
        } else if (grid.isEmpty()) {
            // Asking for the grid table without naming or generating a grid counts as a failure of
            // the step, not as a table left out.
            files.failed(QStringLiteral("the microcrack grid file was not written: the step names no grid file "
                                        "and generates none"));
            readable = false;
        } else {
            // A grid to be read is looked up from the batch folder, not from "post_process"; an
            // absolute path is kept. It is an input, so it is neither claimed nor held to the
            // plain-name rule.
            grid = QDir(folder).absoluteFilePath(grid);
        }
        if (readable) {
            inform(gridText);
            inform(QStringLiteral("Creating microcrack results using file %1\n").arg(grid));
            // rank 0 reads the grid, every rank maps its cracks onto its cells
            ExportGridCells cells;
            // Reads the path just written, so a staged grid is found at its temporary before it
            // replaces the target.
            const QString unread = ExportGridReader(kernel).centroidsFromRankZero(grid, cells, &gridFailed);
            if (!unread.isEmpty()) {
                files.failed(QStringLiteral("the microcrack grid file was not written: its grid '%1' was not "
                                            "read: %2")
                                 .arg(grid, unread));
            } else {
                const ResultExport& e = resultExport(ResultKind::MicrocrackGrid);
                // cells is passed by address and lives until produce returns, which is enough
                // because produce runs the export at once.
                produce(timed(e.suffix), QLatin1String(e.suffix), [&](const QString& f) {
                    e.write(kernel, f, {p, &cells}, &gridFailed);
                });
            }
        }
    }
    const struct {
        bool asked;
        const char* information;
        ResultKind kind;
    } clusterTables[] = {
        {p.outputClustFractureArea, "Creating cluster fracture area result file\n", ResultKind::ClusterFractureArea},
        {p.outputPressure, "Creating cluster pressure history result file\n", ResultKind::ClusterPressure},
        {p.outputInjectionRate, "Creating cluster injection rate history result file\n", ResultKind::ClusterFlowRate},
    };
    for (const auto& t : clusterTables) {
        if (!t.asked) continue;
        inform(QLatin1String(t.information));
        produceTable(t.kind, &cancel);
    }
    if (p.outputMicroseismicity) {
        inform(QStringLiteral("Creating microseismicity result file\n"));
        // A flag of its own, false at the start: this export neither sees what the earlier ones
        // left in cancel nor changes it for the later ones.
        bool never = false;
        produceTable(ResultKind::Microseismicity, &never);
    }
    if (p.outputJointNormalDisplacement) {
        inform(QStringLiteral("Creating Joint Normal Displacement result file\n"));
        produceTable(ResultKind::JointNormalDisplacement, &cancel);
    }
    if (p.outputMatrix) {
        inform(QStringLiteral("Creating Matrix result file\n"));
        produceTable(ResultKind::Matrix, &cancel);
    }
    if (p.outputFluidElements) {
        if (!p.outputFluidElemFileName.isEmpty()) {
            inform(QStringLiteral("Creating Fluid Nodes result file..\n"));
            // The project's file name is used as it stands, without step name or time, so a batch
            // repeating it depends on the step stamp. "nodes.csv" is claimed with suffix ".csv".
            produce(dir + p.outputFluidElemFileName, extensionOf(p.outputFluidElemFileName),
                    [&](const QString& f) { resultExport(ResultKind::FluidElements).write(kernel, f, {p}, &cancel); });
        } else {
            // The warning is given by one rank, while the failure is recorded on every rank, so
            // they all return the same result for it.
            if (ranks.writer())
                session_.warning(QStringLiteral("You must specify a file name when exporting fluid nodes"));
            files.failed(QStringLiteral("the fluid-element file was not written: the step names no file for it"));
        }
    }
    if (p.outputHistories) {
        inform(QStringLiteral("Creating history result files\n"));
        produceTable(ResultKind::History, &cancel);
    }
    // the peak files, in a split run from the histories rank 0 reduced
    const struct {
        int kind;
        const char* label;
        const char* suffix;
    } peaks[] = {
        {History::ClusterPressure, "cluster peak pressure", PostProcess::peakPressFilename()},
        {History::FractureArea, "cluster fracture area", PostProcess::maxFratureAreaFilename()},
        {History::ClusterFlowRate, "cluster peak injection rate", PostProcess::maxInjectionRateFilename()},
    };
    for (const auto& k : peaks) {
        // always written, not asked for: a kind the model does not sample is warned about only
        bool defined = false;
        // One history of the kind is enough for its peak file.
        for (const History& h : session_.data()->histories)
            defined = defined || h.type == k.kind;
        if (!defined) {
            // Called outside produce with an empty file name: no name is claimed and no failure is
            // recorded, so a kind the model does not sample leaves the step's result untouched.
            PeakValueFiles(kernel).write(k.kind, QLatin1String(k.label), QString());
            continue;
        }
        // Peak files have no time in their names, unlike the tables above;
        // PostProcessBatch::fixedTargets lists the same three names and has to change together
        // with this one.
        produce(base + QLatin1String(k.suffix), QLatin1String(k.suffix),
                [&](const QString& f) { PeakValueFiles(kernel).write(k.kind, QLatin1String(k.label), f); });
    }
    if (speaks) kernel.output()->waitNotice(QString());
    // Holds every rank until all have come this far, so none returns while rank 0 is still
    // writing.
    ranks.barrier();
    // Counts everything the batch has recorded since its last beginStep, so the caller must begin
    // each step first, or a failure of the step before would make this one false.
    return files.failures().isEmpty();
}

} // namespace morvellattice
