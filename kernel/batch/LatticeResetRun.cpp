// One batch reset step applied to the model in memory: the whole-lattice
// changes (rank 0 of a split run, on the model gathered to one process),
// then the settings phases every rank runs (ResetSettingsPhases.cpp), then
// one summary of the changes.

#include "batch/LatticeResetRun.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/IMPIDomain.h"
#include "cycle/LatticeInterface.h"
#include "cycle/MPIAdaptiveResolution.h"
#include "geometry/Hexahedron.h"
#include "mechanics/ImportedFJoint.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudy.h"

#include "gorsk/Exception.h"

#include <QFile>
#include <QPair>
#include <QVector>

#include <cfloat>
#include <cmath>
#include <exception>
#include <fstream>
#include <memory>

namespace morvellattice {

namespace {

// Carries out one reset step in a fixed order, with the session as the way to kernel, facade and
// model. Conversions, adaptive resolution and an imported initial state can replace the model, so
// the local model and lattice pointers are fetched again after each of them. Texts of the changes
// gather in lines and are written out only at the end, so a step that fails midway leaves no
// summary, though what it had changed by then is not undone here. Missing or unreadable import
// files are warnings, while a lattice change that fails ends the step.
QString number(double v) { return QString::number(v, 'g', -1); }

// The step's import box and shift are in the description's length unit; the
// file readers and the lattice compare them with node positions in metres.
DCube metres(const DCube& box, bool feet) {
    // Both corners are scaled alike: in field units a box from 0 to 10 feet becomes 0 to 3.048
    // metres.
    return DCube(units::toSI(box.lower(), feet, units::metresPerFoot),
                 units::toSI(box.upper(), feet, units::metresPerFoot));
}

// The changes that need the whole lattice (one process).
bool wholeLatticeChanges(const ResetLattice& r) {
    // One flag of this list is enough to make steps gather a split run to one process, and to make
    // a missing lattice a failure there.
    return r.resolutionGroupActive || r.resetCalibrationVelocity || r.removeCoreOpenHole || r.removeCorePerfTunnel ||
           r.removeCoreBoreholes || r.installLiner || r.importInitialState || r.importFluidData || r.depletionBuiltIn ||
           r.depletionGridFileActive || r.applyProppantFines || r.addPluggingBalls || r.combineSlipEvents ||
           r.activateSink || r.activateMultistepping || r.healMicrocracks || r.resetSegmentTemperature;
}

QStringList segmentTemperatureTexts(const std::vector<ResetLattice::SegmentTemperature>& values) {
    QStringList texts;
    for (const ResetLattice::SegmentTemperature& v : values) {
        // Seventeen significant digits let the text be read back as the very same double: 0.1 is
        // written as 0.10000000000000001. Entries that already are text pass unchanged, and the
        // order is kept.
        if (const double* d = std::get_if<double>(&v))
            texts << QString::number(*d, 'g', 17);
        else
            texts << QString::fromStdString(std::get<std::string>(v));
    }
    return texts;
}

} // namespace

// Takes the wait notice down before reporting, and returns false in every case so that callers can
// end with "return fail(...)".
bool LatticeResetRun::fail(const QString& text) const {
    session_.waitNotice(QString());
    session_.error(text);
    return false;
}

bool LatticeResetRun::run(const ResetLattice& reset, const QString& folder, BatchSimulation& batch,
                          ParametricStudyData& study) const {
    // The two refusals here come before the wait notice is put up, so they report directly instead
    // of going through fail.
    if (!session_.safeState()) {
        session_.error(
            QStringLiteral("Reset Lattice failed! Model is not in safe state.\nYou will have to reset the model to "
                           "continue to run a simulation."));
        return false;
    }
    IGlobal* model = session_.model();
    if (!model || !session_.data()) {
        session_.error(
            QStringLiteral("Reset Lattice failed! You need to start a simulation before running this tool."));
        return false;
    }
    session_.waitNotice(QStringLiteral("Please wait, resetting lattice..."));
    // What the lattice code throws ends the step as a reported failure.
    try {
        // None of the handlers undoes changes made before the throw; they only turn it into a
        // reported failure, so the caller sees false and no exception of these kinds.
        return steps(reset, model, folder, batch, study);
    } catch (const Exception& e) { // InterruptException included
        return fail(QString::fromUtf8(e.what()));
    } catch (const char* text) {
        // A thrown plain C string matches neither exception class and needs a handler of its own;
        // a null one is reported as an empty text.
        return fail(QString::fromUtf8(text ? text : ""));
    } catch (const std::exception& e) {
        return fail(QStringLiteral("Reset Lattice failed! %1").arg(QString::fromUtf8(e.what())));
    }
}

bool LatticeResetRun::steps(const ResetLattice& reset, IGlobal* model, const QString& folder, BatchSimulation& batch,
                            ParametricStudyData& study) const {
    IBatchKernel& kernel = session_.kernel();
    const bool fieldUnits = settings_.fieldUnits;
    ILattice* lattice = model->getLattice();
    QStringList lines;

    // Relaxation grid factor (a NaN on either side counts as a change).
    const double oldFactor = session_.data()->interpolationGridFactor;
    // An equal factor does nothing: 1.5 over a stored 1.5 neither rebuilds the grid nor logs a
    // line, while NaN over NaN goes through as a change each time.
    if (reset.relaxationGridFactorActive &&
        (reset.relaxationGridFactor != oldFactor || std::isnan(reset.relaxationGridFactor) || std::isnan(oldFactor))) {
        session_.data()->interpolationGridFactor = reset.relaxationGridFactor;
        // With a resolution group active the rebuild is left out here. The new factor is already
        // in the description by then, ahead of the adaptive resolution further down.
        if (!reset.resolutionGroupActive) session_.facade()->buildRelaxationGrid(session_.data());
        session_.log(QStringLiteral("Changed relaxation grid factor to %1").arg(number(reset.relaxationGridFactor)));
    }
    if (reset.resetSubGrid) {
        // This stands before the gathering and outside the rank 0 block, so in a split run every
        // rank switches off the sub-lattice of its own model.
        model->activateSubLattice(false);
        lines << QStringLiteral("Sub-lattice was reset");
    }

    // Process handling: a split run gathers the model to rank 0 for the
    // whole-lattice changes; the other ranks only run the settings phases.
    const morvelxd::IMPIDomain* domain = session_.facade()->MPIDomain();
    const bool split = domain && domain->isInitialized();
    // Without an initialised domain the rank counts as 0, so an ordinary run takes the same block
    // of whole-lattice changes as rank 0 of a split run.
    const int rank = split ? domain->getRank() : 0;
    const bool wholeLattice = wholeLatticeChanges(reset);
    const bool convert = split && wholeLattice;
    // The condition of the conditional is the whole of "!domain || convert". Without a domain the
    // scope gets the reset's own flag. In a split run it does too, since an active resolution
    // group by itself makes convert true. With a domain that is not initialised it gets false. The
    // object lives until steps returns, so it spans both conversions and the settings phases.
    MPIAdaptiveResolution scope(!domain || convert ? reset.resolutionGroupActive : false);
    // The conversions have reported their failures.
    auto endFalse = [this] {
        session_.waitNotice(QString());
        return false;
    };
    if (convert) {
        if (!session_.prepareMpiTempFile(folder) || !session_.mpi2Single(rank, batch, study)) return endFalse();
        // The other ranks enter single2Mpi at once, whereas rank 0 enters it only after its
        // whole-lattice changes. The conversion is collective, so this call and the one at the end
        // of the rank 0 block belong together: moving or dropping one without the other would
        // leave ranks waiting.
        if (rank != 0 && !session_.single2Mpi(rank, batch, study)) return endFalse();
        // From here rank 0 holds the gathered model and the other ranks their part of the rebuilt
        // split one. Pointers taken before the conversion must not be used any more.
        model = session_.model();
        if (!model) return fail(QStringLiteral("Reset Lattice failed! No model after the conversion to one process."));
        lattice = model->getLattice();
    }

    if (rank == 0) {
        // Adaptive resolution; a request without definition has been reported.
        if (session_.checkApplyAdaptiveResolution(reset)) {
            // Applying the resolution generates the model anew, hence the fresh pointers and the
            // refreshed plot times below. A failure here ends without a further error text.
            if (!session_.applyAdaptiveResolution(reset)) return endFalse();
            model = session_.model();
            if (!model)
                return fail(QStringLiteral(
                    "Reset Lattice failed! Unable to generate Global after applying Variable Resolution."));
            lattice = model->getLattice();
            kernel.regeneratePlotItemsTime();
        }

        if (reset.importInitialState) {
            // True also comes back when the files were missing and nothing was applied. The
            // pointers are fetched again in both cases, because after a real import the old ones
            // are stale.
            if (!applyInitialState(reset)) return false;
            model = session_.model();
            lattice = model->getLattice();
        }

        // This goes through the kernel and not through the lattice pointer, so it can stand before
        // the test for a lattice. Its problems become warnings and never end the step.
        if (reset.importFluidData) importFluidData(reset, lines);

        // The test waits until the steps that can replace the model are done, so it looks at the
        // lattice the changes below will use. Without a whole-lattice request a missing lattice is
        // no failure at this point.
        if (!lattice && wholeLattice) return fail(QStringLiteral("Reset Lattice failed! The model has no lattice."));

        if (reset.resetCalibrationVelocity) {
            // A typed 10 in field units is applied as 3.048, along z only; the summary line
            // repeats the 10 as typed.
            const double v = units::toSI(reset.calibrationVelocity, fieldUnits, units::metresPerFoot);
            lattice->applyCalibrationVelocity(model, DVect3(0.0, 0.0, v));
            lines << QStringLiteral("Calibration velocity was reset to %1").arg(number(reset.calibrationVelocity));
        }
        if (reset.removeCoreOpenHole || reset.removeCorePerfTunnel) {
            lattice->removeCore(reset.removeCoreOpenHole, reset.removeCorePerfTunnel);
            lines << QStringLiteral("Removed core from perforation tunnels and/or open hole completion segments");
        }
        if (reset.removeCoreBoreholes) {
            lattice->removeCoreFromBoreholes(session_.data());
            lines << QStringLiteral("Removed core from borehole");
        }
        if (reset.installLiner) {
            if (reset.linerCementMaterial.isEmpty()) {
                lines << QStringLiteral("To install liner requires casing material to be specified.");
            } else {
                // The three counters are filled by installLiner and serve only the summary. As an
                // example of the temperatures, a typed 212 in field units is passed as 100.
                int segments = 0, inner = 0, intersecting = 0;
                // Temperatures as typed (F in field units) reach the springs in C.
                lattice->installLiner(reset.linerMaterial, reset.linerCementMaterial, segments, inner, intersecting,
                                      reset.resetCasingTemperature, reset.resetCementTemperature,
                                      units::temperatureToSI(reset.casingTemperature, fieldUnits),
                                      units::temperatureToSI(reset.cementTemperature, fieldUnits));
                lines << QStringLiteral(
                             "Install liner on %1 segments. Inner springs count = %2, intersecting springs count = %3")
                             .arg(segments)
                             .arg(inner)
                             .arg(intersecting);
            }
        }
        if (reset.addPluggingBalls) {
            // The report joins the summary only on success. When the call returns false the step
            // ends with the fixed text and the report is dropped.
            QStringList report;
            if (!lattice->applyPluggingBalls(reset.pluggingBallCount, report))
                return fail(QStringLiteral("Failed to plug clusters!"));
            lines << report;
        }
        if (reset.combineSlipEvents) {
            QStringList report;
            if (!lattice->combineMicroseismicEvents(report, reset.combineMagnitudeRange))
                return fail(QStringLiteral("Failed to combine microseismicity slip events!"));
            lines << report;
        }
        if (reset.activateSink) {
            if (session_.data()->fluid.sinkActive) {
                session_.log(QStringLiteral("Sink is already active"));
            } else {
                // The result reads the other way round from the calls above: an empty list means
                // success, and any entry is a failure text. The interface is told only after the
                // sink was set up.
                const QStringList report = model->initializeSink();
                if (!report.isEmpty())
                    return fail(QStringLiteral("Failed to activate sink: %1").arg(report.join('\n')));
                kernel.notifyUpdateActivateSink(true);
            }
        }
        if (reset.activateMultistepping) {
            if (session_.data()->thermalMultisteppingActive) {
                session_.log(QStringLiteral("Multistepping is already active"));
            } else {
                // The fluid network's heat step reads the description's switch.
                session_.data()->thermalMultisteppingActive = true;
                // The switch is set before the signal goes out, so a receiver called directly
                // already finds it on in the description.
                emit session_.facade()->multistepActive(true); // relayed as updateActivateMultistep
            }
        }
        if (reset.healMicrocracks) {
            lattice->healMicrocracks();
            lines << QStringLiteral("Microcracks healded");
        }
        if (reset.resetSegmentTemperature) {
            lattice->setSegmentTemperatures(session_.data(), segmentTemperatureTexts(reset.segmentTemperatureValues));
            lines << QStringLiteral("Segment temperature reset");
        }
        if (reset.depletionBuiltIn) {
            session_.log(QStringLiteral("Preparing to start applying depletion from built-in settings"));
            lines << lattice->applyDepletion();
        }
        if (reset.depletionGridFileActive) applyDepletionFiles(reset, lattice, lines);
        // A false result is no failure here, unlike with the plugging balls: the report is dropped
        // and the step goes on. Coming after addPluggingBalls, the removal works on a lattice that
        // already has balls added by the same step.
        if (reset.removeDiversionBalls) {
            QStringList report;
            if (lattice->removeDiversionBalls(report)) lines << report;
        }
        if (reset.applyProppantFines) {
            QString text;
            // A typed 100 cubic feet is passed as about 2.83 cubic metres. The text filled by the
            // call serves both outcomes, as the reason of a failure or as the summary line.
            const double volume = units::toSI(reset.finesVolume, fieldUnits, units::cubicMetresPerCubicFoot);
            if (!lattice->applyProppantFines(volume, text))
                return fail(QStringLiteral("Failed to apply proppant fines to clusters: %1").arg(text));
            lines << text;
        }
        if (convert) {
            // Rank 0 now joins the ranks that are already in single2Mpi. This has to come after
            // the last whole-lattice change and before the settings phases, which then work on the
            // split model on every rank.
            if (!session_.single2Mpi(0, batch, study)) return endFalse();
            model = session_.model();
            if (!model) return fail(QStringLiteral("Reset Lattice failed! No model after the split run was rebuilt."));
            lattice = model->getLattice();
        }
    }

    if (!settingsPhases(reset, model, lattice, lines)) return false;

    if (!lines.isEmpty()) {
        const QString summary = lines.join('\n');
        session_.log(summary);
        // The message is given only while no log is kept. BatchRun switches the kernel's log on
        // before each reset and copies it to the step's notes, so a batch need not stop for a
        // message.
        if (!session_.logging()) session_.information(summary);
    }
    kernel.notifyUpdatePlot(int(kernel.stepCount()));
    session_.waitNotice(QString());
    return true;
}

// Loads the saved model beside the current one, then lets the facade transfer its state. The
// kernel holds one model at a time, so the current one is set aside while the other is read and
// put back before any result is judged. False means that a failure was reported; true covers both
// an applied state and files that could not be opened.
bool LatticeResetRun::applyInitialState(const ResetLattice& reset) const {
    IBatchKernel& kernel = session_.kernel();
    const QString& projectFile = reset.initialStateFile;
    session_.log(QStringLiteral("Please wait, applying initial state using files '%1'...").arg(projectFile));
    QString check;
    QFile projectCheck, stateCheck;
    // The state beside the project, named as saving names it: only the
    // file's own suffix is replaced (a folder "set.xml.d" stays).
    const QString stateFile = kernel.companionFile(projectFile, QStringLiteral(".sav"));
    if (stateFile.isEmpty())
        check = QStringLiteral("\tUnable to apply initial state. File '%1' is not a project file (*.xml).")
                    .arg(projectFile);
    // The order of the tests matters: with no state file name the kernel's checks are skipped, and
    // the text set just above stays the one that is reported.
    if (stateFile.isEmpty() || !kernel.checkFile(projectFile, check, &projectCheck) ||
        !kernel.checkFile(stateFile, check, &stateCheck)) {
        // Missing files of an import are reported and the step goes on.
        session_.warning(check);
        return true;
    }
    // The files were opened only to check them. The loader and the stream below open them again by
    // name.
    projectCheck.close();
    stateCheck.close();

    // The project is read into objects of its own, so the current description and the batch and
    // study being run stay untouched. The loaded batch and study are simply discarded on return.
    auto loadedModel = std::make_unique<ModelData>();
    BatchSimulation loadedBatch;
    ParametricStudyData loadedStudy;
    QString failure;
    const QStringList messages = kernel.loadXmlFile(projectFile, loadedModel.get(), &loadedBatch, &loadedStudy);
    // Only the first entry decides: an empty list or an empty first entry counts as loaded, even
    // if later entries hold text.
    if (!messages.isEmpty() && !messages.first().isEmpty()) {
        failure = QStringLiteral("Unable to load initial state from file %1. Error: %2")
                      .arg(projectFile, messages.join('\n'));
    } else {
        QString text;
        // The loaded description is compared with the current one before the state file is
        // touched, so a mismatch costs no switch of models.
        if (loadedModel->checkGeometryandStress(session_.data(), text))
            session_.log(QStringLiteral("\tGeometry check passed!"));
        else
            failure = QStringLiteral("Unable to load initial state from file %1. Geometry/stress check failed!: %2")
                          .arg(projectFile, text);
    }

    IGlobal* current = session_.model();
    IGlobal* loaded = nullptr;
    if (failure.isEmpty()) {
        // The facade lets go of the current model here without deleting it, and current is then
        // the pointer that brings it back. Until setGlobal below, the session does not hold the
        // model being run.
        session_.facade()->resetGlobalInstance();
        const QByteArray digest = kernel.projectFileHash(projectFile);
        std::fstream stream(stateFile.toStdString(), std::ios::in | std::ios::binary);
        QByteArray head(digest.size(), '\0');
        // The state file starts with the digest of its project file, and this read leaves the
        // stream just behind it, where archive begins. A file that is too short, a digest that is
        // empty or differs, or a head of zero bytes only skips archive; no text is set then, and
        // the missing model is reported further down.
        if (!digest.isEmpty() && stream.read(head.data(), head.size()) && head == digest &&
            head.count('\0') != head.size()) {
            try {
                // Zero from archive means failure. The first false asks it to restore instead of
                // store, the second says that this is no results file.
                if (kernel.archive(loadedModel.get(), stream, false, false) == 0)
                    failure = QStringLiteral("Unable to load initial state from file %1. Error: '%2")
                                  .arg(projectFile, QStringLiteral("the state could not be read"));
            } catch (const Exception& e) { // InterruptException included
                failure = QStringLiteral("Unable to load initial state from file %1. Error: '%2")
                              .arg(projectFile, QString::fromUtf8(e.what()));
            } catch (const char* text) {
                failure = QStringLiteral("Unable to load initial state from file %1. Error: '%2")
                              .arg(projectFile, QString::fromUtf8(text ? text : ""));
            }
        }
        // This is read even after a failed archive, because a partly restored model may have been
        // left in the session and has to be deleted below. It is detached before the current model
        // goes back in.
        loaded = session_.model();
        if (loaded) {
            session_.facade()->resetGlobalInstance();
        } else if (failure.isEmpty()) {
            // Set only when no earlier text exists, so a more precise reason from archive is kept.
            failure = QStringLiteral("Unable to apply initial state. File '%1' does not have a valid state.")
                          .arg(projectFile);
        }
        session_.facade()->setGlobal(current, true);
    }
    if (!failure.isEmpty()) {
        // Until the facade takes it over, the loaded model belongs to this method. Deleting is
        // also right when nothing was loaded, since delete on null does nothing.
        delete loaded;
        return fail(failure);
    }

    // The facade takes the loaded model over and deletes it.
    const QString text = session_.facade()->applyInitialState(session_.data(), loaded, reset.transferTolerance,
                                                              reset.initialStateConnectedOnly);
    kernel.regeneratePlotItemsTime();
    // The loaded pointer must not be deleted on this path: the facade has already taken it,
    // whatever text it returned.
    if (!text.isEmpty()) return fail(QStringLiteral("Unable to apply initial state: ") + text);
    session_.log(QStringLiteral("Initial state was sucessfully applied to model!"));
    // The caller fetches the model and uses its lattice straight after a true result, so a kernel
    // left without a model has to end the step here.
    if (!session_.facade()->getGlobal())
        return fail(QStringLiteral(
            "Unable to apply initial state! Unable to generate Global after applying Variable Resolution."));
    kernel.regeneratePlotItemsTime();
    return true;
}

void LatticeResetRun::importFluidData(const ResetLattice& reset, QStringList& lines) const {
    IBatchKernel& kernel = session_.kernel();
    const bool fieldUnits = settings_.fieldUnits;
    session_.log(
        QStringLiteral("Preparing to start applying Propant Concentration form  file '%1'").arg(reset.fluidDataFile));
    QString check;
    QFile file;
    if (!kernel.checkFile(reset.fluidDataFile, check, &file)) {
        session_.warning(check);
        return;
    }
    // Opened by the check only; the reader below gets the name and not this object.
    file.close();
    std::vector<ImportedFJoint> records;
    QString message;
    const DVect3 shift = units::toSI(reset.importTranslation, fieldUnits, units::metresPerFoot);
    const bool read = kernel.readFluidNodeDataCSV(reset.fluidDataFile, reset.importConnectedOnly,
                                                  metres(reset.importExtent, fieldUnits), shift, reset.importRotation,
                                                  fieldUnits, records, message);
    // The reader's message joins the summary before its result is looked at, so on a failed read
    // it appears there as well as in the warning.
    lines << message;
    if (!read) {
        session_.warning(QStringLiteral("\tUnable to read data from file: %1").arg(message));
        return;
    }
    // Kind 0 imports apertures, any other value proppant concentrations. Both take the same
    // records and the same tag and value settings.
    if (reset.fluidDataKind != 0)
        lines << kernel.importFluidNodePropConc(records, reset.importTagActive, reset.importTag,
                                                reset.importValueActive, reset.importValue);
    else
        lines << kernel.importFluidNodeAperture(records, reset.importTagActive, reset.importTag,
                                                reset.importValueActive, reset.importValue);
}

void LatticeResetRun::applyDepletionFiles(const ResetLattice& reset, ILattice* lattice, QStringList& lines) const {
    IBatchKernel& kernel = session_.kernel();
    session_.log(QStringLiteral("Preparing to start applying depletion files %1 and %2")
                     .arg(reset.depletionGridFile, reset.depletionPressureFile));
    QString text;
    QFile gridFile, pressureFile;
    // The second check runs only if the first passed, so the warning names the first file that
    // failed. The files stay open, because the readers below take these objects and not the names.
    if (!kernel.checkFile(reset.depletionGridFile, text, &gridFile) ||
        !kernel.checkFile(reset.depletionPressureFile, text, &pressureFile)) {
        session_.warning(text);
        session_.warning(QStringLiteral("\tUnable to process Depletion files!"));
        return;
    }
    QVector<QPair<Hexahedron, double>> zones;
    int nx = 0, ny = 0, nz = 0;
    double dx = 1e-30, dy = 1e-30, dz = 1e-30;
    // The box starts inverted, as an empty one for collecting minima and maxima: a first point at
    // x = 5 makes both bounds 5, whereas a start at 0 would keep the origin inside.
    DCube box(DVect3(DBL_MAX), DVect3(-DBL_MAX));
    double x0 = 0.0, y0 = 0.0, z0 = 0.0;
    if (!session_.readDepletionGridFile(text, gridFile, reset.depletionTranslation, reset.depletionGridRotation,
                                        reset.depletionConversion, zones, &nx, &ny, &nz, &dx, &dy, &dz, box, &x0, &y0,
                                        &z0)) {
        session_.warning(text);
        return;
    }
    // A grid file without zones is a line in the summary and not a warning, and the pressure file
    // is then not read.
    if (zones.isEmpty()) {
        lines << QStringLiteral("\tNo zones were read from file %1").arg(reset.depletionGridFile);
        return;
    }
    QString message;
    // The pressures go into the zones the grid file produced, so the grid must be read first.
    const bool read = session_.readDepletionPressureFile(message, pressureFile, reset.depletionPressureFactor, zones);
    lines << message;
    if (!read) return;
    // The initial pressure takes the same factor as the file's pressures, so that the two are
    // comparable: 3000 with a factor of 2 is passed as 6000.
    const double initialPressure = reset.depletionInitialPressure * reset.depletionPressureFactor;
    // The translation vector is entered in feet when "depletion - conversion" is set.
    const DVect3 translationInMetres =
        reset.depletionConversion ? reset.depletionTranslation * units::metresPerFoot : reset.depletionTranslation;
    // Two unit switches meet in this call: the translation follows the depletion's own conversion
    // flag, the import box the field units of the settings. The grid reader above was given the
    // translation as typed, together with the flag.
    const QString applied = lattice->applyDepletionFile(initialPressure, zones, nx, ny, nz, dx, dy, dz, box,
                                                        metres(reset.importExtent, settings_.fieldUnits), x0, y0, z0,
                                                        translationInMetres, reset.depletionUniformGrid);
    lines << QStringLiteral("\n%1").arg(applied);
}

} // namespace morvellattice
