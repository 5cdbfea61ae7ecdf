// History definitions: one page "histories" whose groups name their kind,
// or in version 1.0.0 files one page per kind.

#include "project/DataBase.h"
#include "project/HistoryTypeName.h"
#include "project/ItemValue.h"
#include "project/PageSchemas.h"

#include "model/ModelData.h"

namespace morvellattice {

namespace {

const QString prototypeItem = QStringLiteral("prototype");

// False for the template's sample group.
bool readHistory(const Data& group, History& h) {
    // A "prototype" item anywhere in the group rejects it; items read before it are already in h,
    // so the caller must drop h on false.
    for (const Data& it : group.children) {
        if (it.name == prototypeItem) return false;
        // The result is ignored, so an item the table does not take is passed over without a
        // message.
        schema::historyItems().read(h, it);
    }
    return true;
}

} // namespace

// Appends to the model's histories without clearing them, so a second call would add the same
// groups again. With a null model the page is still looked up, and a missing node still gives its
// message.
QStringList DataBase::populateHistoriesPage(ModelData* model) {
    if (!enter(QStringLiteral("histories"))) return {QStringLiteral("Unable to find 'histories' node in XML data")};
    if (!enter(QStringLiteral("properties"))) {
        leave();
        return {QStringLiteral("Unable to find 'histories/properties' node in XML data")};
    }

    const Data* properties = currentNode();
    for (const Data& group : properties->children) {
        if (item::isAttribute(group) || !model) continue;
        History h;
        if (readHistory(group, h)) model->histories.push_back(h);
    }
    // One leave for each enter above, so the caller's cursor is back where it started.
    leave();
    leave();
    return {};
}

// The kind text serves twice: as the name of the page to enter and, through historyTypeFromName,
// as the type given to the page's histories.
QStringList DataBase::populateNamedHistoryPage(const char* kind, ModelData* model) {
    const QString page = QString::fromUtf8(kind);
    if (!enter(page)) return {QStringLiteral("Unable to find '%1 history' node in XML data").arg(page)};
    if (!enter(QStringLiteral("properties"))) {
        leave();
        return {QStringLiteral("Unable to find '%1 history/properties' node in XML data").arg(page)};
    }

    const History::HistType type = historyTypeFromName(kind);
    const Data* properties = currentNode();
    for (const Data& group : properties->children) {
        if (item::isAttribute(group) || !model) continue;
        History h;
        h.type = type;
        // The break below ends only the item loop, so this flag carries the rejection to the push.
        bool sample = false;
        for (const Data& it : group.children) {
            if (it.name == prototypeItem) {
                sample = true;
                break;
            }
            schema::kindPageHistoryItems().read(h, it);
        }
        if (!sample) model->histories.push_back(h);
    }
    leave();
    leave();
    return {};
}

} // namespace morvellattice
