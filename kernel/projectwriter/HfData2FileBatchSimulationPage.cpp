// The page "batch simulation": the saved-files folder and base name (the
// page's table), then one numbered group per batch step holding the step's own options, its
// lattice reset (with numbered copies of its resolution domains) and its
// post-processing, item by item through the step's tables
// (project/BatchSchemas.h). Values are written as the records hold them.

#include "projectwriter/HfData2File.h"

#include "project/BatchSchemas.h"
#include "project/PageSchemas.h"
#include "projectwriter/PageGroups.h"

#include "study/BatchSimulation.h"

#include <QStringList>

namespace morvellattice {

using pagegroups::itemName;
using pagegroups::setNamedItem;

bool HfData2File::writePostProcessItems(QDomNode item, const PostProcess& post) {
    if (!item.isElement()) return false;
    return setNamedItem(*this, item.toElement(), schema::postProcessItems(), post);
}

bool HfData2File::writeBatchSimulationPage(const BatchSimulation& batch) {
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("batch simulation"))) return false;
    QDomElement prototype;
    for (QDomElement e = properties.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (!setNamedItem(*this, e, schema::batchPageItems(), batch) && itemName(e) == QLatin1String("batch"))
            prototype = e;
    }
    if (prototype.isNull()) {
        error_ = QStringLiteral("Invalid config file. Unable to retrieve prototype node from 'Batch Simulation'.");
        return false;
    }

    const QString domainWord = QStringLiteral("resolution specification");
    for (std::size_t n = 0; n < batch.items.size(); ++n) {
        const BatchSimulationData& step = batch.items[n];
        const ResetLattice& reset = step.reset;
        QDomElement copy = pagegroups::numberedCopy(prototype, QStringLiteral("batch"), int(n) + 1);
        bool domainsWritten = false;
        for (QDomElement e = copy.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const QString name = itemName(e);
            if (setNamedItem(*this, e, schema::batchStepItems(), step) ||
                setNamedItem(*this, e, schema::resetItems(), reset) || writePostProcessItems(e, step.postProcess))
                continue;
            if (name == QLatin1String("batch resolution specification")) {
                const QDomElement domain = pagegroups::firstChildNamed(e, domainWord);
                if (domain.isNull()) {
                    error_ = QStringLiteral(
                        "Invalid config file. Unable to retrieve prototype node from 'Batch\\Resolution Spec'.");
                    return false;
                }
                for (std::size_t m = 0; m < reset.resolutionSpecifications.size(); ++m) {
                    QDomElement d = pagegroups::numberedCopy(domain, domainWord, int(m) + 1);
                    for (QDomElement it = d.firstChildElement(); !it.isNull(); it = it.nextSiblingElement())
                        pagegroups::setNamedItem(*this, it, schema::resolutionDomainItems(),
                                                 reset.resolutionSpecifications[m]);
                    e.appendChild(d);
                }
                domainsWritten = true;
            }
        }
        // Domains without a group to hold them would be lost.
        if (!domainsWritten && !reset.resolutionSpecifications.empty()) {
            error_ =
                QStringLiteral("Invalid config file. Unable to retrieve prototype node from 'Batch\\Resolution Spec'.");
            return false;
        }
        properties.appendChild(copy);
    }
    return true;
}

} // namespace morvellattice
