// The page "simulation sequence page": one numbered group per simulation
// sequence of the model, each holding numbered copies of its injection
// phases (with their well-stage pairs) and of its phase-1 resolution
// domains. The same group writer fills the parametric setup page and the
// simulation-sequence merge file. A sequence's, a phase's and a well-stage
// pair's items are written through their tables (project/TableSchemas.h), as the model holds
// them, in its own unit system.

#include "projectwriter/HfData2File.h"

#include "project/PageSchemas.h"
#include "project/TableSchemas.h"
#include "projectwriter/PageGroups.h"

#include "model/ModelData.h"
#include "model/SimSequence.h"

namespace morvellattice {

using pagegroups::itemName;
using pagegroups::numberedCopy;
using pagegroups::setNamedItem;

namespace {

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
            setNamedItem(w, it, schema::resolutionDomainItems(), domains[n]);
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
            if (setNamedItem(w, it, schema::injectionPhaseItems(), phase)) continue;
            if (itemName(it) == pairWord && pairPrototype.isNull()) pairPrototype = it;
        }
        // Pairs without a prototype to copy would be lost.
        if (pairPrototype.isNull() && !phase.wellStages.isEmpty()) return QString::fromLatin1(missingPairPrototype);
        for (int q = 0; q < phase.wellStages.size(); ++q) {
            QDomElement pair = numberedCopy(pairPrototype, pairWord, q + 1);
            for (QDomElement it = pair.firstChildElement(); !it.isNull(); it = it.nextSiblingElement())
                setNamedItem(w, it, schema::wellStageItems(), phase.wellStages[q]);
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
            if (setNamedItem(*this, e, schema::sequenceItems(), s) ||
                setNamedItem(*this, e, schema::sequencePageItems(), s))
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
