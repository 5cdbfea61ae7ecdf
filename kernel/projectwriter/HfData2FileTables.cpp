// The eight model tables regenerated from the model's libraries. Each table
// is emptied and refilled: one group per record in ascending key order, its
// items in the order of the record's table (project/TableSchemas.h), nested
// groups after the items. The three lists a
// load reads (distributions, flow calibration factors, joint conditions)
// are refilled from the model when it holds them.
#include "projectwriter/HfData2File.h"

#include "model/ModelData.h"
#include "project/TableSchemas.h"

#include <algorithm>

namespace morvellattice {

namespace {

// These strings serve both for creating nodes and for finding them in the template, so changing
// one alters what is read as well as what is written.
const QString kItem = QStringLiteral("item");
const QString kGroup = QStringLiteral("group");
const QString kName = QStringLiteral("name");

// The returned element is a handle to the node already placed under parent, so what callers add to
// it later lands in the document. Groups therefore appear in the order of the calls.
QDomElement newGroup(QDomDocument& doc, QDomElement parent, const QString& name) {
    QDomElement g = doc.createElement(kGroup);
    parent.appendChild(g);
    g.setAttribute(kName, name);
    return g;
}

// Appends the items of r its table writes to group, in the table's order;
// a Group item with a table becomes a nested group of its items.
template <class R>
void appendItems(HfData2File& w, QDomDocument& doc, QDomElement group, const schema::Schema<R>& items, const R& r) {
    // A nested group is filled from the same record r, not from a sub-record: its table just lists
    // further items of r. The recursion ends at tables without nested groups. A Group item that
    // has no table falls through to the isWrittenFor test like an ordinary item.
    for (const schema::Item<R>& i : items) {
        if (i.kind() == schema::Kind::Group && i.group())
            appendItems(w, doc, newGroup(doc, group, QString::fromUtf8(i.name())), *i.group(), r);
        else if (i.isWrittenFor(r))
            w.appendStringItem(group, kItem, QString::fromUtf8(i.name()), i.text(r).toUtf8().constData());
    }
}

} // namespace

// Searches the direct children of the root and takes the first table of that name. On success it
// returns the emptied element, with its own attributes kept. If there is none, it sets error_ to
// the caller's text and returns a null element, which callers must test before adding groups.
QDomElement HfData2File::clearTable(const QString& tableName, const QString& errorText) {
    for (QDomElement t = root_.firstChildElement(); !t.isNull(); t = t.nextSiblingElement()) {
        if (t.tagName() == QLatin1String("table") && t.attribute(kName) == tableName) {
            // Fetching the first child anew each time avoids stepping on from a node that has just
            // been detached. Text and comments inside the table go as well, not only elements.
            while (!t.firstChild().isNull())
                t.removeChild(t.firstChild());
            return t;
        }
    }
    error_ = errorText;
    return QDomElement();
}

// The table is cleared even when the library is empty, so a model without fluids leaves an empty
// table and no records of the template survive. The group name comes from the library key. The
// other library tables below treat an empty library the same way.
bool HfData2File::writeFluidTable(const ModelData& tables) {
    QDomElement t =
        clearTable(QStringLiteral("fluid"),
                   QStringLiteral("Invalid config file. Unable to retrieve 'fluid' node from XML config file"));
    if (t.isNull()) return false;
    for (const auto& entry : tables.fluids)
        appendItems(*this, doc_, newGroup(doc_, t, QString::fromStdString(entry.first)), schema::fluidItems(),
                    entry.second);
    return true;
}

// The records come from the materials library, although the table in the document is called
// "rock".
bool HfData2File::writeRockTable(const ModelData& tables) {
    QDomElement t =
        clearTable(QStringLiteral("rock"),
                   QStringLiteral("Invalid config file. Unable to retrieve 'Rock/Material' node from XML config file"));
    if (t.isNull()) return false;
    for (const auto& entry : tables.materials)
        appendItems(*this, doc_, newGroup(doc_, t, QString::fromStdString(entry.first)), schema::rockItems(),
                    entry.second);
    return true;
}

// Like the fluid and rock tables, this one needs no numbering, because the library key names the
// group.
bool HfData2File::writeClusterDesignTable(const ModelData& tables) {
    QDomElement t = clearTable(
        QStringLiteral("cluster design"),
        QStringLiteral("Invalid config file. Unable to retrieve 'Cluster Design' node from XML config file"));
    if (t.isNull()) return false;
    for (const auto& entry : tables.clusterDesigns)
        appendItems(*this, doc_, newGroup(doc_, t, QString::fromStdString(entry.first)), schema::clusterDesignItems(),
                    entry.second);
    return true;
}

bool HfData2File::writeStageDesignTable(const ModelData& tables) {
    QDomElement t =
        clearTable(QStringLiteral("stage design"),
                   QStringLiteral("Invalid config file. Unable to retrieve 'Stage Design' node from XML config file"));
    if (t.isNull()) return false;
    for (auto it = tables.stageDesigns.constBegin(); it != tables.stageDesigns.constEnd(); ++it) {
        // The group carries the key; the item "name" is written for an
        // empty key, whatever name the record holds.
        StageDesign s = it.value();
        // The key replaces the name in a local copy because the model is passed as const and must
        // keep its own record.
        s.name = it.key().toStdString();
        appendItems(*this, doc_, newGroup(doc_, t, it.key()), schema::stageDesignItems(), s);
    }
    return true;
}

bool HfData2File::writeClusterColorTable(const ModelData& tables) {
    QDomElement t =
        clearTable(QStringLiteral("cluster color"),
                   QStringLiteral("Invalid config file. Unable to retrieve 'Cluster Color' node from XML config file"));
    if (t.isNull()) return false;
    int n = 0;
    // The key cannot be read from the group name here, so it travels with its colour in a
    // ClusterColorEntry. The numbers follow key order: with keys A and C, C is "Cluster color 2",
    // and adding B makes it 3. A group number is thus no lasting identifier.
    for (auto it = tables.clusterColors.constBegin(); it != tables.clusterColors.constEnd(); ++it)
        appendItems(*this, doc_, newGroup(doc_, t, QStringLiteral("Cluster color %1").arg(++n)),
                    schema::clusterColorItems(), ClusterColorEntry{it.key(), it.value()});
    return true;
}

bool HfData2File::writePumpingScheduleTable(const ModelData& tables) {
    QDomElement t = clearTable(
        QStringLiteral("pumping schedule"),
        QStringLiteral("Invalid config file. Unable to retrieve 'pumping sched' root node from XML config file"));
    if (t.isNull()) return false;
    for (const auto& entry : tables.pumpingSchedules) {
        const PumpingSchedule& p = entry.second;
        QDomElement group = newGroup(doc_, t, QString::fromStdString(entry.first));
        appendItems(*this, doc_, group, schema::pumpingScheduleItems(), p);
        // Declared inside the outer loop so that each schedule's rows start again at "Schedule 1".
        // The rows keep their stored order and follow the schedule's own items.
        int n = 0;
        for (const InjectionRate& r : p.rows)
            appendItems(*this, doc_, newGroup(doc_, group, QStringLiteral("Schedule %1").arg(++n)),
                        schema::scheduleRowItems(), r);
    }
    return true;
}

// Builds three levels: a group per key, a group per curve, and a group per point. Both counters
// restart with their parent, so a key with curves of three and two points gives curve 1 with
// points 1 to 3 and curve 2 with points 1 and 2. A key without curves still gets an empty group.
bool HfData2File::writeConductivityCurvesTable(const ModelData& tables) {
    QDomElement t = clearTable(QStringLiteral("conductivity curves"),
                               QStringLiteral("Invalid config file. Unable to retrieve '%1' node from XML config file")
                                   .arg(QStringLiteral("conductivity curves")));
    if (t.isNull()) return false;
    for (auto it = tables.conductivityCurves.constBegin(); it != tables.conductivityCurves.constEnd(); ++it) {
        QDomElement proppant = newGroup(doc_, t, it.key());
        int n = 0;
        for (const ConductivityCurve& c : it.value()) {
            QDomElement curve = newGroup(doc_, proppant, QStringLiteral("conductivity curve %1").arg(++n));
            appendItems(*this, doc_, curve, schema::conductivityCurveItems(), c);
            int p = 0;
            for (const ConductivityPoint& point : c.stressConductivity)
                appendItems(*this, doc_, newGroup(doc_, curve, QStringLiteral("stress vs conductivity %1").arg(++p)),
                            schema::conductivityPointItems(), point);
        }
    }
    return true;
}

// Needs no prototype groups, unlike writeSimSequenceGroup: the groups are created directly and
// their items come from the tables. Phase numbers restart at 1 for each sequence.
bool HfData2File::writeSimSequenceTable(const ModelData& tables) {
    QDomElement t = clearTable(
        QStringLiteral("simulation sequence table"),
        QStringLiteral("Invalid config file. Unable to retrieve 'simulation sequence' root from XML config file"));
    if (t.isNull()) return false;
    for (auto it = tables.simSequenceTable.constBegin(); it != tables.simSequenceTable.constEnd(); ++it) {
        const SimSequence& s = it.value();
        QDomElement group = newGroup(doc_, t, it.key());
        appendItems(*this, doc_, group, schema::sequenceItems(), s);
        int n = 0;
        for (const InjectionSequence& p : s.injectionSequences)
            appendItems(*this, doc_, newGroup(doc_, group, QStringLiteral("injection phase group %1").arg(++n)),
                        schema::injectionPhaseItems(), p);
    }
    return true;
}

bool HfData2File::writeListTables(const ModelData& tables) {
    // One item per entry; the template's item that matches an entry is
    // copied as it stands, so an unchanged list keeps the template's text.
    auto refill = [this](const QString& tableName, int count, const auto& matches, const auto& make) {
        // An empty list counts as nothing to write: the table keeps its template content and need
        // not even exist. This differs from the library tables, which are cleared in any case.
        if (count == 0) return true;
        // The items must be copied before clearTable runs, since afterwards the table has nothing
        // left to match against. Direct "item" children are kept as candidates; other content of
        // the table is dropped.
        QVector<QDomElement> templateItems;
        for (QDomElement t = root_.firstChildElement(); !t.isNull(); t = t.nextSiblingElement()) {
            if (t.tagName() != QLatin1String("table") || t.attribute(kName) != tableName) continue;
            for (QDomElement e = t.firstChildElement(kItem); !e.isNull(); e = e.nextSiblingElement(kItem))
                templateItems << e.cloneNode(true).toElement();
            break;
        }
        QDomElement t = clearTable(
            tableName,
            QStringLiteral("Invalid config file. Unable to retrieve '%1' node from XML config file").arg(tableName));
        if (t.isNull()) return false;
        for (int i = 0; i < count; ++i) {
            // The first matching template item wins. The order of the result follows the model's
            // list, not the template.
            const auto same = std::find_if(templateItems.cbegin(), templateItems.cend(),
                                           [&](const QDomElement& e) { return matches(i, e); });
            // Cloned again because appendChild moves a node that already has a parent. Two equal
            // entries match the same template item, and without the second clone the later append
            // would take it from its earlier place.
            t.appendChild(same != templateItems.cend() ? same->cloneNode(true) : make(i));
        }
        return true;
    };
    auto named = [this](const QString& name) {
        QDomElement e = doc_.createElement(kItem);
        e.setAttribute(kName, name);
        return e;
    };
    // The returned lambda keeps a reference to the vector, so the vector must outlive the refill
    // call; both callers pass locals of this method.
    auto sameName = [](const std::vector<QString>& names) {
        return [&names](int i, const QDomElement& e) { return e.attribute(kName) == names[std::size_t(i)]; };
    };

    std::vector<QString> distributions;
    for (const auto& entry : tables.distributions)
        distributions.push_back(QString::fromStdString(entry.second));
    std::vector<QString> conditions;
    for (const std::string& c : tables.jointConditions)
        conditions.push_back(QString::fromStdString(c));
    // A factor: the fluid resolution as the item's name, the factor as its text.
    const auto& factors = tables.flowCalibrationFactors;
    // Compares numbers rather than text, so a template item named "10.0" with text "0.50" matches
    // the factor (10, 0.5) and keeps its spelling. Both values must be exactly equal; with 0.6 in
    // the model, a new item is made instead.
    auto sameFactor = [&factors](int i, const QDomElement& e) {
        const auto& f = factors[std::size_t(i)];
        return e.attribute(kName).toDouble() == f.first && e.text().toDouble() == f.second;
    };
    auto newFactor = [&](int i) {
        const auto& f = factors[std::size_t(i)];
        // The name is written with up to ten significant digits, so 12.5 becomes "12.5" without
        // padding zeros.
        QDomElement e = named(QString::number(f.first, 'g', 10));
        setItemDouble(e, f.second);
        return e;
    };
    // The lists are refilled in this order and the first failure stops the rest, so lists already
    // refilled stay changed in the document when the result is false.
    return refill(QStringLiteral("distribution"), int(distributions.size()), sameName(distributions),
                  [&](int i) { return named(distributions[std::size_t(i)]); }) &&
           refill(QStringLiteral("flow calibration factor"), int(factors.size()), sameFactor, newFactor) &&
           refill(QStringLiteral("joint condition"), int(conditions.size()), sameName(conditions),
                  [&](int i) { return named(conditions[std::size_t(i)]); });
}

} // namespace morvellattice
