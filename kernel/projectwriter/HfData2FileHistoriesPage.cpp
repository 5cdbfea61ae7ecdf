// The page "histories": one numbered group per history definition of the
// model, in list order, each naming its kind by the project name of its
// type code, item by item through the history table (project/PageSchemas.h).
// Values are written as the model holds them.

#include "projectwriter/HfData2File.h"

#include "project/HistoryTypeName.h"
#include "project/PageSchemas.h"
#include "projectwriter/PageGroups.h"

#include "model/History.h"
#include "model/ModelData.h"

namespace morvellattice {

const char* HfData2File::historyTypeName(const History& history) { return historyTypeText(history.type); }

bool HfData2File::writeHistoriesPage() {
    const std::vector<History>& histories = data_->histories;
    if (histories.empty()) return true;
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("histories"))) return false;
    const QString word = QStringLiteral("history");
    const QDomElement prototype = pagegroups::firstChildNamed(properties, word);
    if (prototype.isNull()) {
        error_ = QStringLiteral("Invalid config file. Unable to retrieve prototype node from 'History'.");
        return false;
    }
    for (std::size_t n = 0; n < histories.size(); ++n) {
        const History& h = histories[n];
        QDomElement copy = pagegroups::numberedCopy(prototype, word, int(n) + 1);
        for (QDomElement e = copy.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            pagegroups::setNamedItem(*this, e, schema::historyItems(), h);
        properties.appendChild(copy);
    }
    return true;
}

} // namespace morvellattice
