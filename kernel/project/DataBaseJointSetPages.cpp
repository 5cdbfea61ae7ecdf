// The joint-set pages: statistical, DFN, FracMan, rectangular and DXF sets.
// Each entry of a page's "properties" is read into a temporary record of
// its kind through the kind's item table (project/JointSetSchemas.h) and
// appended as a copy to the model's joint-set list.

#include "project/DataBase.h"

#include "project/ItemValue.h"
#include "project/JointSetSchemas.h"
#include "project/PageValues.h"

#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"

#include <QCoreApplication>

#include <memory>

namespace morvellattice {

namespace {

bool is(const Data& d, const char* name) { return d.name == QLatin1String(name); }

void pumpEvents() { QCoreApplication::processEvents(); }

// An empty "item id" (the template's new entry) takes the next id; "0"
// stays 0, the id of a set that has none, so that a saved set comes back
// as it was. The writer gives ids in unsigned form, so 4294967295 is the
// id -1.
void readItemId(JointSet& set, const Data& it, int& lastId) {
    if (it.value.trimmed().isEmpty()) {
        set.itemId = ++lastId;
        return;
    }
    bool ok = false;
    const int id = it.value.trimmed().toInt(&ok, 10);
    set.itemId = ok ? id : static_cast<int32_t>(item::unsignedInteger(it));
}

// An item of the set's table, its id included; false for any other name
// and for the items the page reads itself.
template <class R> bool readTableItem(const schema::Schema<R>& items, R& set, const Data& it, int& lastId) {
    if (is(it, "item id")) {
        readItemId(set, it, lastId);
        return true;
    }
    return items.read(set, it);
}

// "properties" or "properties <n>", the name the project writer gives the
// properties of fracture n.
bool isFracturePropertiesGroup(const QString& name) {
    if (name == QLatin1String("properties")) return true;
    const QLatin1String stem("properties ");
    if (!name.startsWith(stem)) return false;
    bool ok = false;
    name.mid(stem.size()).toInt(&ok, 10);
    return ok;
}

// One fracture of a FracMan (fracman true) or rectangular set, its
// properties through the set kind's fracture table.
JointFracture readFracture(const Data& fracture, int position, bool fracman) {
    const schema::Schema<JointFracture>& items = fracman ? schema::fracmanFractureItems() : schema::rectFractureItems();
    JointFracture f;
    f.id = -1; // no "fracture number": the position
    for (const Data& c : fracture.children) {
        if (item::isAttribute(c)) continue;
        if (c.name.contains(QLatin1String("vertexes"))) {
            for (const Data& v : c.children)
                if (!item::isAttribute(v)) f.vertexes.append(item::numbers(v));
        } else if (fracman ? c.name.contains(QLatin1String("properties")) : isFracturePropertiesGroup(c.name)) {
            items.readAll(f, c);
        }
    }
    if (f.id == -1) f.id = position;
    return f;
}

void readFractures(QVector<JointFracture>& out, const Data& fractures, bool fracman) {
    int position = 0;
    for (const Data& c : fractures.children) {
        if (item::isAttribute(c) || !c.name.contains(QLatin1String("fracture"))) continue;
        pumpEvents();
        out.append(readFracture(c, ++position, fracman));
    }
}

// The page's entries, each handed to readEntry(entry) while the cursor
// stands on "properties". Missing page or "properties": one message and
// the cursor back on the node it started from.
template <typename ReadEntry>
QStringList readPage(DataBase& db, const char* page, const char* noPage, const char* noProperties,
                     ReadEntry readEntry) {
    if (!db.enter(QLatin1String(page))) return {QLatin1String(noPage)};
    if (!db.enter(QStringLiteral("properties"))) {
        db.leave();
        return {QLatin1String(noProperties)};
    }
    for (const Data& entry : db.currentNode()->children)
        if (!item::isAttribute(entry)) readEntry(entry);
    db.leave();
    db.leave();
    return {};
}

// Reads the items of entry with readItem(item, index) (index from 1);
// false when an item "prototype" (an attribute of the template's sample
// included) ends the entry.
template <typename ReadItem> bool readItems(const Data& entry, ReadItem readItem) {
    int index = 0;
    for (const Data& it : entry.children) {
        if (is(it, "prototype")) return false;
        if (item::isAttribute(it)) continue;
        readItem(it, ++index);
    }
    return true;
}

// One explicit joint of a statistical set, its aperture starting from
// aperture; null when the joint holds "prototype".
std::unique_ptr<JointSetStat> readSingleJoint(const Data& group, const Distribution& aperture, int& lastId) {
    std::unique_ptr<JointSetStat> joint(new JointSetStat);
    joint->aperture = aperture;
    const bool kept =
        readItems(group, [&](const Data& it, int) { readTableItem(schema::singleJointItems(), *joint, it, lastId); });
    if (!kept) return nullptr;
    joint->usesGlobalCoordinate = true;
    return joint;
}

} // namespace

QString DataBase::readDistribution(const Data& item, Distribution& distribution, const QString& context) {
    distribution.setValue(item::number(item));
    const Data* deviation = item.child(QStringLiteral("std deviation"));
    if (!deviation)
        return QStringLiteral("Unable to get '") + context + QStringLiteral("/std deviation' node in XML data");
    distribution.setStdDev(item::number(*deviation));
    const Data* name = item.child(QStringLiteral("distribution"));
    if (!name) return QStringLiteral("Unable to get '") + context + QStringLiteral("/distribuition' node in XML data");
    distribution.setDistribution(name->value);
    return QString();
}

QStringList DataBase::populateJointSetsPage(ModelData* model) {
    // Called from inside the stress page's group, three levels below the
    // model node: climb back to it (no further than the model node).
    for (int i = 0; i < 3 && currentNode()->type != KW::Model; ++i)
        leave();

    QStringList messages;
    QString message; // the last distribution item's result, kept across entries
    const QStringList missing = readPage(
        *this, "jointsets", "Unable to find 'joinsets' node in XML data",
        "Unable to find 'jointsets/properties' node in XML data", [&](const Data& entry) {
            pumpEvents();
            if (!model) return;
            int& lastId = model->lastJointSetId;
            JointSetStat set;
            // A distribution is read over the value the set shows for it.
            auto readSetDistribution = [&](const schema::StatDistributionItem& d, const Data& it) {
                Distribution value = d.shown(set);
                message = readDistribution(it, value, QLatin1String(d.path));
                d.at(set) = value;
            };
            const bool kept = readItems(entry, [&](const Data& it, int) {
                if (const schema::StatDistributionItem* d = schema::statDistributionItems().find(it.name)) {
                    readSetDistribution(*d, it);
                } else if (is(it, "optional")) {
                    for (const Data& c : it.children)
                        if (const schema::StatDistributionItem* d = schema::optionalDistributionItems().find(c.name))
                            readSetDistribution(*d, c);
                } else if (it.name.contains(QLatin1String("single joint"))) {
                    if (std::unique_ptr<JointSetStat> joint = readSingleJoint(it, set.distribution(), lastId))
                        set.singleJoints.push_back(*joint);
                } else {
                    readTableItem(schema::statJointSetItems(), set, it, lastId);
                }
                if (!message.isEmpty()) messages << message;
            });
            if (!kept) return;
            if (!set.singleJoints.empty()) set.usesGlobalCoordinate = true;
            model->jointSets.push_back(new JointSetStat(set));
        });
    return missing.isEmpty() ? messages : missing;
}

QStringList DataBase::populateDfnJointSetsPage(ModelData* model) {
    return readPage(*this, "DFN Joint Sets", "Unable to find DFN 'joinsets' node in XML data",
                    "Unable to find 'DFN jointsets/properties' node in XML data", [&](const Data& entry) {
                        pumpEvents();
                        if (!model) return;
                        JointSetDFN set;
                        set.aperture = Distribution(0.0001, 0.0, JointSetStat::defaultDistributionName);
                        set.label = QStringLiteral("XML");
                        set.usesGlobalCoordinate = true;
                        const bool kept = readItems(entry, [&](const Data& it, int) {
                            if (is(it, "triangles")) {
                                // Point pairs; a pair with fewer than two points is skipped.
                                for (const Data& t : it.children) {
                                    if (item::isAttribute(t) || !t.name.contains(QLatin1String("triangle"))) continue;
                                    pumpEvents();
                                    const QVector<DVect3> p = trianglePoints(t);
                                    if (p.size() >= 2) set.triangles.push_back(JointTriangle{p[0], p[1]});
                                }
                            } else {
                                readTableItem(schema::dfnJointSetItems(), set, it, model->lastJointSetId);
                            }
                        });
                        if (kept) model->jointSets.push_back(new JointSetDFN(set));
                    });
}

QStringList DataBase::populateFracmanJointSetsPage(ModelData* model) {
    return readPage(*this, "fracman joint sets", "Unable to find Fracman 'joinsets' node in XML data",
                    "Unable to find 'Fracman jointsets/properties' node in XML data", [&](const Data& entry) {
                        pumpEvents();
                        if (!model) return;
                        JointSetFracman set;
                        set.aperture = Distribution(0.0001, 0.0, JointSetStat::defaultDistributionName);
                        set.label = QStringLiteral("FRACMAN");
                        set.usesGlobalCoordinate = true;
                        const bool kept = readItems(entry, [&](const Data& it, int) {
                            if (is(it, "joint property names")) {
                                set.jointPropertyNames.clear();
                                for (const Data& c : it.children)
                                    if (!item::isAttribute(c)) set.jointPropertyNames << c.value;
                            } else if (is(it, "fractures")) {
                                readFractures(set.fractures, it, true);
                            } else {
                                readTableItem(schema::fracmanJointSetItems(), set, it, model->lastJointSetId);
                            }
                        });
                        if (kept) model->jointSets.push_back(new JointSetFracman(set));
                    });
}

QStringList DataBase::populateRectangularJointSetsPage(ModelData* model) {
    return readPage(*this, "rectangular joint sets", "Unable to find Retangular 'joinsets' node in XML data",
                    "Unable to find 'Retangular jointsets/properties' node in XML data", [&](const Data& entry) {
                        pumpEvents();
                        if (!model) return;
                        JointSetRect set;
                        set.label = QStringLiteral("Rectangular");
                        const bool kept = readItems(entry, [&](const Data& it, int) {
                            if (is(it, "fractures"))
                                readFractures(set.fractures, it, false);
                            else
                                readTableItem(schema::rectJointSetItems(), set, it, model->lastJointSetId);
                        });
                        if (kept) model->jointSets.push_back(new JointSetRect(set));
                    });
}

QStringList DataBase::populateDxfJointSetsPage(ModelData* model) {
    return readPage(*this, "DXF Joint Sets", "Unable to find DXF 'joinsets' node in XML data",
                    "Unable to find 'DXF jointsets/properties' node in XML data", [&](const Data& entry) {
                        if (!model) return;
                        JointSetDXF set;
                        set.aperture = Distribution(0.0001, 0.0, JointSetStat::defaultDistributionName);
                        set.usesGlobalCoordinate = true;
                        const bool kept = readItems(entry, [&](const Data& it, int index) {
                            if (index % 128 == 0) pumpEvents();
                            if (is(it, "triangles"))
                                readTriangleFaces(set.surface, it); // faces of every "triangles" item add up
                            else
                                readTableItem(schema::dxfJointSetItems(), set, it, model->lastJointSetId);
                        });
                        if (kept) model->jointSets.push_back(new JointSetDXF(set));
                    });
}

} // namespace morvellattice
