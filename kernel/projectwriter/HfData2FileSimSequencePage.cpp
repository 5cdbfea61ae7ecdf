// The page "simulation sequence page": one numbered group per simulation
// sequence of the model, each holding numbered copies of its injection
// phases (with their well-stage pairs) and of its phase-1 resolution
// domains. The same group writer fills the parametric setup page and the
// simulation-sequence merge file. Values are written as the model holds
// them, in its own unit system.

#include "projectwriter/HfData2File.h"

#include "projectwriter/PageGroups.h"

#include "model/ModelData.h"
#include "model/SimSequence.h"

namespace morvellattice {

using pagegroups::Field;
using pagegroups::itemName;
using pagegroups::numberedCopy;
using pagegroups::writeFrom;

namespace {

using S = SimSequence;
using I = InjectionSequence;

const Field<S, QString> sequenceTexts[] = {
    {"description", &S::name},
};
const Field<S, bool> sequenceFlags[] = {
    {"equilibrate model active", &S::equilibrateActivePhase2},
    {"elastic mode phase 2", &S::elasticModePhase2},
    {"reset node displacement", &S::resetNodeDisplacementPhase2},
    {"save state phase 2", &S::saveStatePhase2},
    {"reset sub-grid flag phase2", &S::resetSubGridPhase2},
    {"save state using project name phase 2", &S::saveStateProjectNamePhase2},
    {"save state results file phase 2", &S::saveStateResultsFilePhase2},
    {"equilibrate model active phase4", &S::equilibrateActivePhase4},
    {"elastic mode phase 4", &S::elasticModePhase4},
    {"reset node displacement phase4", &S::resetNodeDisplacementPhase4},
    {"reset sub-grid flag phase4", &S::resetSubGridPhase4},
    {"reset pressure", &S::resetPressure},
    {"save state phase 4", &S::saveStatePhase4},
    {"save state using project name phase 4", &S::saveStateProjectNamePhase4},
    {"save state results file phase 4", &S::saveStateResultsFilePhase4},
    {"allow aperture change", &S::allowApertureChange},
    {"reset sub-grid flag", &S::resetSubGridPhase3},
    {"save state phase 3", &S::saveStatePhase3},
    {"save state using project name phase 3", &S::saveStateProjectNamePhase3},
    {"save state results file phase 3", &S::saveStateResultsFilePhase3},
    {"increment crack counter", &S::incrementCrackCounter},
    {"save state phase 1", &S::saveStatePhase1},
    {"save state using project name phase 1", &S::saveStateProjectNamePhase1},
    {"save state results file phase 1", &S::saveStateResultsFilePhase1},
    {"resolution group active", &S::resolutionGroupActive},
};
const Field<S, double> sequenceNumbers[] = {
    {"equilibrate model simulation time", &S::equilibrateTimePhase2},
    {"equilibrate model simulation time phase4", &S::equilibrateTimePhase4},
    {"uniform pressure value", &S::uniformPressureValue},
};

const Field<I, QString> phaseTexts[] = {
    {"pumping schedule", &I::pumpingSchedule},
    {"Fluid Type", &I::fluidType},
};
const Field<I, double> phaseNumbers[] = {
    {"start time", &I::startTime},
    {"pumping time", &I::pumpingTime},
    {"fluid time step factor", &I::fluidTimeStepFactor},
};
const Field<I, int32_t> phaseIntegers[] = {
    {"fluid flow type 2.0", &I::fluidFlowType},
    {"cluster plugging balls number", &I::clusterPluggingBallsNumber},
};
const Field<I, bool> phaseFlags[] = {
    {"simplified toughness dominated regime approximate pressure gradient", &I::simplifiedPressureGradient},
    {"add cluster plugging balls", &I::addClusterPluggingBalls},
};

const char* const missingDomainPrototype =
    "Invalid config file. Unable to retrieve prototype node from 'Simulation Sequence\\Resloution Spec'.";
const char* const missingPhasePrototype =
    "Invalid config file. Unable to retrieve prototype node from 'Simulation Sequence\\injection Phase'.";
const char* const missingPairPrototype = "Invalid config file. Unable to retrieve prototype node from "
                                         "'Simulation Sequence\\injection Phase\\well-stage group'.";

// Phase 1: one numbered copy of the group's first child, the domain
// prototype, per domain. The error text, or empty when done.
QString writeSequenceDomains(HfData2File& w, QDomElement group, const std::vector<ResolutionSpecification>& domains) {
    const QString word = QStringLiteral("resolution specification");
    const QDomElement prototype = pagegroups::firstChildNamed(group, word);
    if (prototype.isNull()) return QString::fromLatin1(missingDomainPrototype);
    for (std::size_t n = 0; n < domains.size(); ++n) {
        QDomElement d = numberedCopy(prototype, word, int(n) + 1);
        for (QDomElement it = d.firstChildElement(); !it.isNull(); it = it.nextSiblingElement())
            w.writeResolutionGroup(itemName(it), it, domains[n]);
        group.appendChild(d);
    }
    return QString();
}

// Phase 3: one numbered copy of the group's first child, the phase
// prototype, per injection phase, each followed by numbered copies of its
// well-stage prototype (which stays in the copy). The error text, or empty.
QString writeInjectionPhases(HfData2File& w, QDomElement group, const QVector<InjectionSequence>& phases) {
    const QString phaseWord = QStringLiteral("injection phase");
    const QString pairWord = QStringLiteral("well-stage group");
    const QDomElement prototype = pagegroups::firstChildNamed(group, phaseWord);
    if (prototype.isNull()) return QString::fromLatin1(missingPhasePrototype);
    for (int m = 0; m < phases.size(); ++m) {
        const InjectionSequence& phase = phases[m];
        QDomElement p = numberedCopy(prototype, phaseWord, m + 1);
        QDomElement pairPrototype;
        for (QDomElement it = p.firstChildElement(); !it.isNull(); it = it.nextSiblingElement()) {
            const QString item = itemName(it);
            if (writeFrom(phaseTexts, w, it, item, phase) || writeFrom(phaseNumbers, w, it, item, phase) ||
                writeFrom(phaseIntegers, w, it, item, phase) || writeFrom(phaseFlags, w, it, item, phase))
                continue;
            if (item == pairWord && pairPrototype.isNull()) pairPrototype = it;
        }
        // Pairs without a prototype to copy would be lost.
        if (pairPrototype.isNull() && !phase.wellStages.isEmpty()) return QString::fromLatin1(missingPairPrototype);
        for (int q = 0; q < phase.wellStages.size(); ++q) {
            QDomElement pair = numberedCopy(pairPrototype, pairWord, q + 1);
            for (QDomElement it = pair.firstChildElement(); !it.isNull(); it = it.nextSiblingElement()) {
                const QString item = itemName(it);
                if (item == QLatin1String("well"))
                    w.setItemText(it, phase.wellStages[q].first);
                else if (item == QLatin1String("stage"))
                    w.setItemText(it, phase.wellStages[q].second);
            }
            p.appendChild(pair);
        }
        group.appendChild(p);
    }
    return QString();
}

} // namespace

bool HfData2File::writeSimSequencePage() {
    if (data_->simSequences.isEmpty()) return true;
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("simulation sequence page"))) return false;
    const QDomElement prototype = pagegroups::firstChildNamed(properties, QStringLiteral("simulation sequence"));
    if (prototype.isNull()) {
        error_ =
            QStringLiteral("Invalid config file. Unable to retrieve prototype node from 'Simulation Sequence Page'.");
        return false;
    }
    return writeSimSequenceGroup(data_->simSequences, prototype, properties);
}

bool HfData2File::writeSimSequenceGroup(const QVector<SimSequence>& sequences, const QDomElement& prototype,
                                        QDomNode parent) {
    for (int k = 0; k < sequences.size(); ++k) {
        const SimSequence& s = sequences[k];
        QDomElement copy = numberedCopy(prototype, QStringLiteral("simulation sequence"), k + 1);
        bool domainsWritten = false;
        bool phasesWritten = false;
        QString failure;
        for (QDomElement e = copy.firstChildElement(); !e.isNull() && failure.isEmpty(); e = e.nextSiblingElement()) {
            const QString name = itemName(e);
            if (writeFrom(sequenceTexts, *this, e, name, s) || writeFrom(sequenceFlags, *this, e, name, s) ||
                writeFrom(sequenceNumbers, *this, e, name, s))
                continue;
            if (name == QLatin1String("batch resolution specification")) {
                failure = writeSequenceDomains(*this, e, s.batchResolutionSpecifications);
                domainsWritten = true;
            } else if (name == QLatin1String("injection phase group")) {
                failure = writeInjectionPhases(*this, e, s.injectionSequences);
                phasesWritten = true;
            }
        }
        // Records without a group to hold them would be lost.
        if (failure.isEmpty() && !domainsWritten && !s.batchResolutionSpecifications.empty())
            failure = QString::fromLatin1(missingDomainPrototype);
        if (failure.isEmpty() && !phasesWritten && !s.injectionSequences.isEmpty())
            failure = QString::fromLatin1(missingPhasePrototype);
        if (!failure.isEmpty()) {
            error_ = failure;
            return false;
        }
        parent.appendChild(copy);
    }
    return true;
}

} // namespace morvellattice
