// Merge files of a parametric study: the setup's stage-design and
// simulation-sequence variants written as "sd_" and "ss_" files, read back,
// and merged pair by pair into project files of their own.

#include "study/ParametricStudySetup.h"

#include "study/BatchSimulation.h"
#include "study/IStudyKernel.h"
#include "study/ParametricStudyData.h"

#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace morvellattice {

namespace {

// The file name without its folder and without everything from its first
// dot on; "" for an empty name.
QString baseName(const QString& path) { return path.isEmpty() ? QString() : QFileInfo(path).baseName(); }

// Drops the joint sets, histories and resolution domains made for clusters.
void removeGeneratedModelEntries(ModelData& model) {
    // Null pointers in the list are kept as they are; only sets flagged as built from a well
    // trajectory are deleted.
    std::vector<JointSet*> kept;
    for (JointSet* set : model.jointSets) {
        if (set && set->fromWellTrajectoryBuild)
            delete set;
        else
            kept.push_back(set);
    }
    // Assigned as a plain vector of pointers, so this step itself neither copies nor deletes a
    // set. The dropped ones were deleted in the loop above and must not stay in the list.
    static_cast<std::vector<JointSet*>&>(model.jointSets) = std::move(kept);
    // Histories, like the domains below, are held by value, so erasing them is enough. remove_if
    // keeps the order of those that stay.
    model.histories.erase(std::remove_if(model.histories.begin(), model.histories.end(),
                                         [](const History& h) { return h.fromWellTrajectoryBuild; }),
                          model.histories.end());
    auto& domains = model.resolutionSpecifications;
    domains.erase(std::remove_if(domains.begin(), domains.end(),
                                 [](const ResolutionSpecification& r) { return r.fromWellTrajectoryBuild; }),
                  domains.end());
}

// Places the stages of design on the model's boreholes; false with the
// failure in messages.
bool placeStages(ModelData& model, const Param0StageDesign& design, const QString& s, const QString& q,
                 QStringList& messages) {
    // Joint sets, histories and domains generated for the old clusters go first, since the stages
    // placed below bring their own.
    removeGeneratedModelEntries(model);
    std::map<QString, std::size_t> wells; // name -> borehole; of two with one name the later
    for (const Param0BoreholeStageDesign& entry : design.boreholeStageDesign)
        for (std::size_t b = 0; b < model.boreholes.size(); ++b)
            if (model.boreholes[b].name == entry.boreholeName) wells[entry.boreholeName] = b;
    // All named boreholes are cleared before any stage is placed. A design may hold several stages
    // for one borehole, and clearing inside the loop below would wipe the clusters of the stages
    // before. Boreholes the design does not name keep their clusters.
    for (const auto& w : wells)
        for (Segment& segment : model.boreholes[w.second].segments)
            segment.clusters.clear();
    morvel::IKernelOutput* out = IStudyKernel::instance() ? IStudyKernel::instance()->output() : nullptr;
    for (const Param0BoreholeStageDesign& entry : design.boreholeStageDesign) {
        const auto w = wells.find(entry.boreholeName);
        // A stage for a borehole the model does not have is passed over without a message and does
        // not count as a failure.
        if (w == wells.end()) continue;
        HfBorehole& borehole = model.boreholes[w->second];
        // Made anew for each stage, so the domain call below works on the segments of this stage
        // alone.
        ResolutionSegmentMap segments;
        // The stage goes in as a list of one, so a failure can be reported with its own stage
        // name. A result of -1 means that the clusters could not be built.
        bool built = model.createBoreholeClusters(out, entry.boreholeName.toStdString(), {entry.stageMeasureDepth},
                                                  segments, borehole) != -1;
        QString reason;
        if (built) {
            // An exception from the domain step is turned into an ordinary failure, with its text
            // added to the message. Stages placed before stay in the model, which is the working
            // copy of the pair and is dropped by the caller.
            try {
                model.createResolutionDomain(entry.boreholeName, segments, borehole.usesGlobalCoordinate);
            } catch (const Exception& e) {
                built = false;
                reason = QStringLiteral(": ") + e.message();
            }
        }
        if (!built) {
            messages << QStringLiteral("Unable to process files %1 and %2:").arg(s, q) +
                            QStringLiteral("Error cretating stage %1 for borehole %2")
                                .arg(entry.stageMeasureDepth.stageName, entry.boreholeName) +
                            reason;
            return false;
        }
    }
    return true;
}

// Replaces the batch and the model's sequences by those of sequences; false
// when they did not build.
bool rebuildBatch(ModelData& model, BatchSimulation& batch, const Param0SimSequence& sequences, bool fieldUnits,
                  QStringList& messages) {
    // Batch records and the injection rates of every borehole are emptied before the build, so
    // that nothing from the project's former schedule mixes with the new one.
    batch.items.clear();
    for (HfBorehole& b : model.boreholes)
        b.injectionRates.clear();
    // Must be set before the build, which is handed both the model and this list.
    model.simSequences = sequences.simSequenceVect;
    QSet<QString> wells;
    QStringList log, injection;
    // The kernel pointer is not tested here: readMergeFiles runs first for every pair and fails
    // when there is no kernel. The result is kept and returned at the end, so the messages below
    // are given for a failed build too.
    const bool built = IStudyKernel::instance()->buildSimulationSequence(&model, batch, wells, fieldUnits, log,
                                                                         injection, model.simSequences);
    QString text = QStringLiteral("Created %1 batch records\n").arg(batch.items.size());
    if (!log.isEmpty()) text += log.join(QLatin1Char('\n'));
    messages << text;
    if (wells.isEmpty()) {
        messages << QStringLiteral("No injection rate records were created. (No pumping schedule defined)");
    } else {
        // A QSet has no fixed order; sorting makes the message the same from run to run.
        QStringList names = wells.values();
        names.sort();
        messages << QStringLiteral("\nCreated injection rate records for the following wells: ") +
                        names.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    messages << injection.join(QLatin1Char('\n'));
    return built;
}

} // namespace

// False means that nothing was attempted. Once the loops start the result is true, and a file that
// could not be written shows only in messages.
bool ParametricStudySetup::createParamMergedFile(ModelData* model, const QString& folder, QStringList& messages) {
    if (!QDir(folder).exists()) {
        messages << QStringLiteral("Invalid directory '%1'").arg(folder);
        return false;
    }
    IStudyKernel* kernel = IStudyKernel::instance();
    if (!kernel) {
        messages << QStringLiteral("The kernel does not run: merge files cannot be written");
        return false;
    }
    const QString absolute = QDir(folder).absolutePath();
    // Two sets of one file id would write one file, the second replacing the
    // first: the later set's file is not written and the clash is reported.
    QSet<QString> written;
    const auto taken = [&written](const QString& path, QString& error) {
        // An empty path means that mergeFilePath gave no name. It is not treated as a clash, so
        // the error it reported is kept for the failure message.
        if (path.isEmpty() || !written.contains(path)) return false;
        error = QStringLiteral("another set of this study has the same file id");
        return true;
    };
    for (const Param0StageDesign& design : param0StageDesigns) {
        QString error;
        const QString path = kernel->mergeFilePath(absolute, QStringLiteral("sd_"), design.fileId, &error);
        if (taken(path, error)) {
            messages << QStringLiteral("Fail to create 'Competion Design Merge File %1'. Error: %2").arg(path, error);
            continue;
        }
        // Recorded before the write is tried, so a path whose write failed still counts as taken.
        // With two designs of file id A, the second is reported as a clash whether or not the
        // first was written.
        written.insert(path);
        QString writeError;
        // The path is tested first, so the writer is not called with an empty one.
        if (!path.isEmpty() && kernel->writeStageDesignMergeFile(model, path, design, writeError)) {
            messages << QStringLiteral("Created ''Competion Design Merge File %1'.").arg(path);
        } else {
            // Without a path the message names the file id and gives the naming error; with one it
            // names the path and gives the write error.
            messages << QStringLiteral("Fail to create 'Competion Design Merge File %1'. Error: %2")
                            .arg(path.isEmpty() ? design.fileId : path, path.isEmpty() ? error : writeError);
        }
    }
    // Simulation sequences go through the same steps and share the set of paths with the stage
    // designs.
    for (const Param0SimSequence& sequences : param0SimSequences) {
        QString error;
        const QString path = kernel->mergeFilePath(absolute, QStringLiteral("ss_"), sequences.fileId, &error);
        if (taken(path, error)) {
            messages
                << QStringLiteral("Fail to create 'Simulation sequence Merge File %1'. Error: %2").arg(path, error);
            continue;
        }
        written.insert(path);
        QString writeError;
        if (!path.isEmpty() && kernel->writeSimSequenceMergeFile(model, path, sequences, writeError)) {
            messages << QStringLiteral("Created 'Simulation sequence Merge File %1'.").arg(path);
        } else {
            messages << QStringLiteral("Fail to create 'Simulation sequence Merge File %1'. Error: %2")
                            .arg(path.isEmpty() ? sequences.fileId : path, path.isEmpty() ? error : writeError);
        }
    }
    return true;
}

// A file that fails adds nothing to its list, but a stage design read before a failing sequence
// file stays appended. mergeParamMergeFiles is not affected, as it reads into a temporary setup
// that it drops on failure.
bool ParametricStudySetup::readMergeFiles(const QString& sd, const QString& ss, QString& error) {
    if (sd.isEmpty() && ss.isEmpty()) {
        error = QStringLiteral(
            "Stage Design file name and Simulation Sequence file name are empty, there are files to merge");
        return false;
    }
    // isFile also turns down a folder of that name. An empty name is no error here and only means
    // that this half is not read.
    if (!sd.isEmpty() && !QFileInfo(sd).isFile()) {
        error = QStringLiteral("Stage design file '%1' does not exist.").arg(sd);
        return false;
    }
    if (!ss.isEmpty() && !QFileInfo(ss).isFile()) {
        error = QStringLiteral("Simulation sequence file '%1' does not exist.").arg(ss);
        return false;
    }
    // Tested after the file names, so a wrong name is reported even when no kernel runs.
    IStudyKernel* kernel = IStudyKernel::instance();
    if (!kernel) {
        error = QStringLiteral("The kernel does not run: merge files cannot be read");
        return false;
    }
    if (!sd.isEmpty()) {
        QFile file(sd);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            error = QStringLiteral("Unable to open stage design file '%1': %2.").arg(sd, file.errorString());
            return false;
        }
        // Filled as a local and appended only when the loader reports no problems, so a half-read
        // design does not get into the list.
        Param0StageDesign design;
        const QStringList problems = kernel->loadXmlStageDesignFile(file, design);
        if (!problems.isEmpty()) {
            error = QStringLiteral("Error reading stage design config file '%1': %2\n")
                        .arg(sd, problems.join(QLatin1Char('\n')));
            return false;
        }
        param0StageDesigns.append(design);
    }
    if (!ss.isEmpty()) {
        QFile file(ss);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            error = QStringLiteral("Unable to open simulation sequence file '%1': %2.").arg(ss, file.errorString());
            return false;
        }
        Param0SimSequence sequences;
        const QStringList problems = kernel->loadXmlSimSequenceFile(file, sequences);
        if (!problems.isEmpty()) {
            error = QStringLiteral("Error reading simulation sequence config file '%1': %2\n")
                        .arg(ss, problems.join(QLatin1Char('\n')));
            return false;
        }
        param0SimSequences.append(sequences);
    }
    return true;
}

bool ParametricStudySetup::mergeParamMergeFiles(ModelData* model, BatchSimulation* batch, ParametricStudyData* study,
                                                const QString& projectFile, const QSet<QPair<QString, QString>>& pairs,
                                                const QString& folder, QString& mergedFile, bool fieldUnits,
                                                QStringList& messages) {
    // The set has no order of its own. Sorted by stage-design name and then by sequence name, the
    // messages, the point at which a failure stops the run and the last path in mergedFile are the
    // same each time.
    QList<QPair<QString, QString>> ordered = pairs.values();
    std::sort(ordered.begin(), ordered.end());
    for (const auto& pair : ordered) {
        const QString& s = pair.first;
        const QString& q = pair.second;
        // A new setup for each pair, so its lists hold at most one design and one sequence set,
        // and this object's own lists are not touched.
        ParametricStudySetup files;
        QString error;
        if (!files.readMergeFiles(s, q, error)) {
            messages << QStringLiteral("Unable to process files %1 and %2: ").arg(s, q) + error;
            // An unreadable pair does not change the result: the method still returns true if the
            // others succeed, and messages is the one place where the skipped pair shows.
            continue;
        }
        // Every pair starts from the project as it was.
        ModelData work(*model);
        // Without a batch the pair starts from an empty one, so the save below always has a batch
        // to write.
        BatchSimulation workBatch = batch ? *batch : BatchSimulation();

        // Happens when the pair's first name is empty. The pair is still written, with the
        // boreholes and stages of the project as they were.
        if (files.param0StageDesigns.isEmpty()) {
            messages << QStringLiteral("No stage design defined for file ") + s;
        } else {
            for (const Param0StageDesign& design : files.param0StageDesigns)
                if (!placeStages(work, design, s, q, messages)) return false;
        }
        // Happens when the pair's second name is empty; the batch copied from the project is then
        // saved unchanged.
        if (files.param0SimSequences.isEmpty()) {
            messages << QStringLiteral("No simulation sequence defined for file ") + q;
        } else if (!rebuildBatch(work, workBatch, files.param0SimSequences.front(), fieldUnits, messages)) {
            return false;
        }

        const QString sName = baseName(s), qName = baseName(q);
        // Project "field.xml" with "sd_A.xml" and "ss_B.xml" gives "field_sd_A_ss_B.xml"; an empty
        // second name gives "field_sd_A_.xml". All four parts are filled in by one arg call, so a
        // percent sign in the folder name is not taken for a place marker.
        mergedFile = QStringLiteral("%1/%2_%3_%4.xml").arg(folder, baseName(projectFile), sName, qName);
        QFile target(mergedFile);
        // study goes to the writer as it was passed in; the model and the batch are the pair's own
        // copies.
        if (!IStudyKernel::instance()->saveXmlFile(target, &work, &workBatch, study, error)) {
            messages << QStringLiteral("Unable to merge files '%1' and '%2' into file '%3': %4")
                            .arg(sName, qName, mergedFile, error);
            // Files merged for earlier pairs stay on disk, and the pairs after this one are not
            // tried.
            return false;
        }
        messages << QStringLiteral("Files '%1' and '%2' were successfully merge into file '%3'")
                        .arg(sName, qName, mergedFile);
    }
    return true;
}

} // namespace morvellattice
