// Simulation sequences turned into batch steps, and the injection entries
// of their pumping schedules written to the model's boreholes.
//
// Times are in the sequences' unit (s, or min in field units) and run on
// one clock from 0 at the start of the batch: phase 2 and phase 4 advance
// it by their equilibration time, the injection phase by the rows it
// writes. Each injection's rows start at its start time and end with its
// pumping time; the schedule is padded with zero-valued entries up to the
// latest end of the sequence's injections.

#include "batch/SimulationSequenceBuilder.h"

#include "model/DesignRecords.h"
#include "model/ModelData.h"
#include "model/SimSequence.h"
#include "model/UnitFactors.h"
#include "study/BatchSimulation.h"

#include <QHash>

#include <algorithm>

namespace morvellattice {

namespace {

// Gaps and overlaps of the injection list, and of the rows (seconds or minutes).
constexpr double startSlack = 1e-6;
// A pause has to exceed this before a gap step or a wait is made, so rounding residue such as
// 1e-12 adds nothing.
constexpr double gapThreshold = 1e-8;

QString timeText(double t) { return QString::number(t, 'g', 6); }

void setSaveFlags(BatchSimulationData& step, bool save, bool projectName, bool resultsFile) {
    step.saveState = save;
    step.saveStateProjectName = projectName;
    step.saveStateResultsFile = resultsFile;
}

// Mechanics-only equilibration of phases 2 and 4.
BatchSimulationData equilibrationStep(const QString& description, double time, bool elastic) {
    BatchSimulationData step;
    step.description = description;
    step.simulationTime = time;
    step.mechanicalFlag = true;
    step.elasticFlag = elastic;
    step.fluidFlag = false;
    step.fluidFlowType = 0;
    step.approximatePressureGradient = false;
    return step;
}

// Appends the steps of phases 1 to 4 in running order, but moves clock only by phase 2.
// writeInjectionEntries needs the clock at the start of the injection, so it adds the injection
// time itself and build adds phase 4 afterwards. With phase 2 of 10, injections ending at 30 and
// phase 4 of 5, the clock goes 0, 10, 40, 45.
void appendSteps(const SimSequence& s, bool fieldUnits, double& clock, BatchSimulation& batch, QStringList& log) {
    auto append = [&](BatchSimulationData step) {
        // The unit codes stepSeconds reads: 1 for minutes, 0 for seconds. Stamped here so that no
        // phase can miss it.
        step.simulationTimeType = fieldUnits ? 1 : 0;
        batch.items.push_back(std::move(step));
    };
    log << QStringLiteral("   Simulation Sequence '%1'").arg(s.name);

    if (s.resolutionGroupActive) {
        log << QStringLiteral("\tPhase (1) - Creating batch item for variable resolution.");
        BatchSimulationData step;
        step.description = QStringLiteral("VAR-%1").arg(s.name);
        step.simulationTime = 0.0;
        step.mechanicalFlag = false; // the resolution change alone
        step.reset.incrementCrackCounter = s.incrementCrackCounter;
        setSaveFlags(step, s.saveStatePhase1, s.saveStateProjectNamePhase1, s.saveStateResultsFilePhase1);
        step.reset.resolutionSpecifications = s.batchResolutionSpecifications;
        // Kernel::runBatch passes the specifications on only when this flag is set.
        step.reset.resolutionGroupActive = true;
        append(std::move(step));
    }

    if (s.equilibrateActivePhase2) {
        log << QStringLiteral("\t Phase (2) - Creating batch item to equilibrate model (mechanical mode only) with "
                              "simulation time=%1.")
                   .arg(timeText(s.equilibrateTimePhase2));
        BatchSimulationData step =
            equilibrationStep(QStringLiteral("EQU2-%1").arg(s.name), s.equilibrateTimePhase2, s.elasticModePhase2);
        setSaveFlags(step, s.saveStatePhase2, s.saveStateProjectNamePhase2, s.saveStateResultsFilePhase2);
        step.reset.resetNodeDisplacement = s.resetNodeDisplacementPhase2;
        step.reset.resetSubGrid = s.resetSubGridPhase2;
        clock += step.simulationTime;
        append(std::move(step));
    }

    // Counted from the start of the sequence's injection, not on the batch clock. Injections at 5
    // for 10 and at 20 for 5 give gap 5, pumping 10, gap 5, pumping 5, with previousEnd going 0,
    // 15, 25.
    double previousEnd = 0.0;
    for (const InjectionSequence& injection : s.injectionSequences) {
        const double gap = injection.startTime - previousEnd;
        if (gap > gapThreshold) {
            log << QStringLiteral("\tPhase (3) - Creating batch item with simulation time=%1.").arg(timeText(gap));
            BatchSimulationData step;
            step.description = QStringLiteral("Filling gap for SIM-%1").arg(s.name);
            step.simulationTime = gap;
            step.mechanicalFlag = true;
            step.fluidFlag = false;
            step.reset.resetSubGrid = false;
            step.reset.switchFluidType = false;
            step.reset.simpPressureDropRelaxActive = false;
            step.reset.simpPressureDropRelaxFactor = 0.0001;
            step.reset.simpRelaxFactorActive = false;
            step.reset.simpRelaxFactor = 1.0;
            step.reset.simpMaxMechStepsActive = false;
            step.reset.simpMaxMechSteps = 5.0;
            setSaveFlags(step, s.saveStatePhase3, s.saveStateProjectNamePhase3, s.saveStateResultsFilePhase3);
            append(std::move(step));
        }
        log << QStringLiteral("\tPhase (3) - Creating batch item with simulation time=%1.")
                   .arg(timeText(injection.pumpingTime));
        BatchSimulationData step;
        step.description = QStringLiteral("SIM-%1").arg(s.name);
        step.simulationTime = injection.pumpingTime;
        step.mechanicalFlag = true;
        step.fluidFlag = true;
        step.fluidFlowType = injection.fluidFlowType;
        step.approximatePressureGradient = injection.simplifiedPressureGradient;
        step.reset.fluidTimeStepFactor = injection.fluidTimeStepFactor;
        step.reset.addPluggingBalls = injection.addClusterPluggingBalls;
        step.reset.pluggingBallCount = injection.clusterPluggingBallsNumber;
        step.reset.resetSubGrid = s.resetSubGridPhase3;
        // Only an injection that names a fluid switches it; the placeholder name, in upper or
        // lower case, leaves both fields at their defaults.
        if (injection.fluidType.compare(QLatin1String(InjectionSequence::noFluidType), Qt::CaseInsensitive) != 0) {
            step.reset.switchFluidType = true;
            step.reset.newFluidType = injection.fluidType;
        }
        setSaveFlags(step, s.saveStatePhase3, s.saveStateProjectNamePhase3, s.saveStateResultsFilePhase3);
        append(std::move(step));
        previousEnd = injection.startTime + injection.pumpingTime;
    }

    if (s.equilibrateActivePhase4) {
        log << QStringLiteral("\tPhase (4) - Creating batch item to equilibrate model (mechanical mode only) with "
                              "simulation time=%1.")
                   .arg(timeText(s.equilibrateTimePhase4));
        BatchSimulationData step =
            equilibrationStep(QStringLiteral("EQU4-%1").arg(s.name), s.equilibrateTimePhase4, s.elasticModePhase4);
        setSaveFlags(step, s.saveStatePhase4, s.saveStateProjectNamePhase4, s.saveStateResultsFilePhase4);
        step.reset.resetNodeDisplacement = s.resetNodeDisplacementPhase4;
        step.reset.resetSubGrid = s.resetSubGridPhase4;
        step.reset.allowApertureChange = s.allowApertureChange;
        step.reset.resetPressure = s.resetPressure;
        if (s.resetPressure) {
            step.reset.resetPressureType = 3;
            step.reset.jointLabels = QStringLiteral("all");
            // the sequence's psi or MPa in the item's psi or Pa
            step.reset.uniformPressure = units::convert(s.uniformPressureValue, fieldUnits, units::times(1.0),
                                                        units::times(units::pascalPerMegapascal));
        }
        append(std::move(step));
    }
}

// The injection entries of one sequence, from the clock on; false when the
// sequence reported a problem.
bool writeInjectionEntries(const SimSequence& s, ModelData& model, double& clock, QSet<QString>& wells,
                           QStringList& messages) {
    if (s.injectionSequences.isEmpty()) {
        messages << QStringLiteral("Unable to create injection rates for Simulation Sequence '%1'. No injection "
                                   "schedule was defined.")
                        .arg(s.name);
        return false;
    }

    // Holds pointers into model.boreholes, so no borehole may be added or removed while the map is
    // in use; below only their injectionRates grow.
    QHash<QString, HfBorehole*> boreholes;
    for (size_t i = 0; i < model.boreholes.size(); ++i) {
        HfBorehole& b = model.boreholes[i];
        // The first borehole of a name wins. The message counts from 1, and since any message
        // makes the result false, a duplicate fails the build although entries are still written.
        if (boreholes.contains(b.name)) {
            messages << QStringLiteral("There are duplicated borehole names '%1'. Skipping borehole number %2")
                            .arg(b.name)
                            .arg(i + 1);
            continue;
        }
        boreholes.insert(b.name, &b);
    }

    double latestEnd = 0.0; // E, from the start of the sequence's injection
    for (const InjectionSequence& injection : s.injectionSequences)
        latestEnd = std::max(latestEnd, injection.startTime + injection.pumpingTime);

    // Kept because clock moves on below; the closing fill is measured from here. Up to the end of
    // the loop clock equals injectionStart + elapsed, apart from rounding.
    const double injectionStart = clock;
    double elapsed = 0.0;       // S
    bool lastScheduled = false; // the last injection's schedule exists
    for (const InjectionSequence& injection : s.injectionSequences) {
        // An injection starting after the end of the one before waits for its
        // start time: the gap step runs without fluid.
        if (injection.startTime - elapsed > gapThreshold) {
            clock += injection.startTime - elapsed;
            elapsed = injection.startTime;
        }
        const auto schedule = model.pumpingSchedules.find(injection.pumpingSchedule.toStdString());
        lastScheduled = schedule != model.pumpingSchedules.end();
        if (!lastScheduled) {
            messages << QStringLiteral("Unable to find Pumping Schedule '%1'").arg(injection.pumpingSchedule);
            // No time is added for an injection without a schedule; the wait before the next
            // injection, or the fill after the loop, makes up for it.
            continue;
        }
        double pumped = 0.0; // P
        double rowStart = clock;
        // Rows are copied, so the schedule keeps its own durations and can serve several
        // injections.
        for (InjectionRate row : schedule->second.rows) {
            double duration = row.finishTime; // a schedule row keeps its pumping time there
            // A row with both rates zero takes a constant rate from its volume: 120 over 30 gives
            // 4. The full duration is used, before the cuts below, so a shortened row keeps its
            // rate and pumps less volume.
            if (row.initialValue == 0.0 && row.finalValue == 0.0) {
                const double rate = duration != 0.0 ? row.fluidVolume / duration : 0.0;
                row.initialValue = rate;
                row.finalValue = rate;
            }
            // Rows end with the injection's pumping time and with the latest end.
            bool last = false;
            // With a pumping time of 10 and rows of 6 and 8, the second row is cut to 4 and ends
            // the injection. max keeps the duration from turning negative when rounding puts
            // pumped past the limit.
            if (pumped + duration > injection.pumpingTime) {
                duration = std::max(injection.pumpingTime - pumped, 0.0);
                last = true;
            }
            // Matters when elapsed is already slightly past the injection's start time, as the
            // slack in validate allows: the pumping time alone would then run past latestEnd.
            if (elapsed + duration > latestEnd) {
                duration = std::max(latestEnd - elapsed, 0.0);
                last = true;
            }
            row.startTime = rowStart;
            row.finishTime = rowStart + duration;
            // Each well stage gets its own copy of the row with the full rates, not a share of
            // them. An unknown borehole is reported once per row, and the time still advances
            // below.
            for (const QPair<QString, QString>& pair : injection.wellStages) {
                HfBorehole* borehole = boreholes.value(pair.first, nullptr);
                if (!borehole) {
                    messages << QStringLiteral("Unable to find Borehole '%1'").arg(pair.first);
                    continue;
                }
                wells.insert(pair.first);
                row.stageName = pair.second;
                borehole->injectionRates.push_back(row);
            }
            clock += duration;
            pumped += duration;
            elapsed += duration;
            rowStart += duration;
            if (last) break;
        }
    }

    // Zero-valued entries up to the latest end, on the wells of the last injection.
    const double fill = injectionStart + latestEnd - clock;
    if (fill > gapThreshold) {
        const InjectionSequence& lastInjection = s.injectionSequences.back();
        // Without a schedule for the last injection no zero entries are written, yet the clock
        // still moves below.
        if (lastScheduled)
            for (const QPair<QString, QString>& pair : lastInjection.wellStages) {
                HfBorehole* borehole = boreholes.value(pair.first, nullptr);
                if (!borehole) continue; // reported with the rows
                InjectionRate zero;
                zero.startTime = clock;
                zero.finishTime = clock + fill;
                zero.stageName = pair.second;
                borehole->injectionRates.push_back(zero);
            }
        clock += fill;
    }
    return messages.isEmpty();
}

} // namespace

// Compares neighbours only, so a list of none or one passes. With a start of 0 and pumping for 10,
// a next start of 9.9 gives 0; a next start of 10, or 1e-7 before it, passes.
int SimulationSequenceBuilder::validate(const QVector<InjectionSequence>& sequence) {
    for (int k = 0; k + 1 < sequence.size(); ++k) {
        const InjectionSequence& a = sequence[k];
        if (sequence[k + 1].startTime + startSlack < a.startTime + a.pumpingTime) return k;
    }
    return -1;
}

bool SimulationSequenceBuilder::build(ModelData* model, BatchSimulation& batch, QSet<QString>& wells, bool fieldUnits,
                                      QStringList& log, QStringList& messages, const QVector<SimSequence>& sequences) {
    if (sequences.isEmpty()) return true;
    // All sequences are checked before the first step is appended, so a bad one leaves batch and
    // model unchanged.
    for (const SimSequence& s : sequences) {
        const int k = validate(s.injectionSequences);
        if (k >= 0) {
            log << QStringLiteral("Invalid Injection Sequence: 'Start time' must be greater or equal to 'start time' "
                                  "plus 'pumping time' of item %1")
                       .arg(k);
            return false;
        }
    }
    // Checked after the injection lists, so an invalid list is reported first, and an empty
    // sequence list passes even without a model.
    if (!model) {
        messages << QStringLiteral("No model description to write the injection schedules into");
        return false;
    }

    bool passed = true;
    double clock = 0.0;
    for (const SimSequence& s : sequences) {
        // The steps come first because they move the clock past phase 2, where the rows begin. A
        // sequence that fails does not stop the later ones; they are still appended.
        appendSteps(s, fieldUnits, clock, batch, log);
        if (!writeInjectionEntries(s, *model, clock, wells, messages)) passed = false;
        if (s.equilibrateActivePhase4) clock += s.equilibrateTimePhase4;
    }
    // Texts already in messages on entry also make this false.
    return passed && messages.isEmpty();
}

} // namespace morvellattice
