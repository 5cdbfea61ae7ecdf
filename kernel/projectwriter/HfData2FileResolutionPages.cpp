// The pages "resolution specification page" and "depletion specification
// page": one numbered copy of the page's prototype group per domain of the
// model, in list order, item by item through the domain tables
// (project/PageSchemas.h). Values are written as the model holds them.

#include "projectwriter/HfData2File.h"

#include "project/PageSchemas.h"
#include "projectwriter/PageGroups.h"

#include "model/ModelData.h"

namespace morvellattice {

// An empty list returns before the page is looked up, so a template without this page is accepted
// and an existing page is left as it stands. With domains present, a missing page or prototype
// gives false, and both checks come before the first append.
bool HfData2File::writeResolutionPage() {
    const std::vector<ResolutionSpecification>& domains = data_->resolutionSpecifications;
    if (domains.empty()) return true;
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("resolution specification page"))) return false;
    const QString groupName = QStringLiteral("resolution specification");
    const QDomElement prototype = pagegroups::firstChildNamed(properties, groupName);
    if (prototype.isNull()) {
        error_ = QStringLiteral(
            "Invalid config file. Unable to retrieve prototype node from 'Resolution Specification page'.");
        return false;
    }
    for (std::size_t i = 0; i < domains.size(); ++i) {
        // List indexes start at 0 and group numbers at 1, so two domains ask for copies 1 and 2.
        QDomElement copy = pagegroups::numberedCopy(prototype, groupName, int(i) + 1);
        // The loop visits the direct child elements of the copy, and the result of setNamedItem is
        // ignored, so an item it does not handle does not fail the page.
        for (QDomElement item = copy.firstChildElement(); !item.isNull(); item = item.nextSiblingElement())
            pagegroups::setNamedItem(*this, item, schema::resolutionDomainItems(), domains[i]);
        properties.appendChild(copy);
    }
    return true;
}

// Runs the same steps as writeResolutionPage with another list, group name and item table, so a
// change to the shared steps belongs in both.
bool HfData2File::writeDepletionPage() {
    const std::vector<DepletionSpecification>& domains = data_->depletionSpecifications;
    if (domains.empty()) return true;
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("depletion specification page"))) return false;
    const QString groupName = QStringLiteral("depletion specification");
    const QDomElement prototype = pagegroups::firstChildNamed(properties, groupName);
    if (prototype.isNull()) {
        error_ = QStringLiteral(
            "Invalid config file. Unable to retrieve prototype node from 'Depletion Specification page'.");
        return false;
    }
    for (std::size_t i = 0; i < domains.size(); ++i) {
        QDomElement copy = pagegroups::numberedCopy(prototype, groupName, int(i) + 1);
        for (QDomElement item = copy.firstChildElement(); !item.isNull(); item = item.nextSiblingElement())
            pagegroups::setNamedItem(*this, item, schema::depletionDomainItems(), domains[i]);
        // A QDomNode is a handle, so appending to this local variable changes the document's own
        // tree.
        properties.appendChild(copy);
    }
    return true;
}

} // namespace morvellattice
