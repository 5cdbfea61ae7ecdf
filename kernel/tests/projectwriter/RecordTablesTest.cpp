// The item tables of the library records: a record with every item filled
// is written and read back equal, the tables name every item the shipped
// template gives a record (its commented examples too), and their units
// convert as the model's own table conversion does, to the bit.

#include "WriterTestSupport.h"

#include "project/BatchSchemas.h"
#include "project/DataBase.h"
#include "project/DbWriter.h"
#include "project/JointSetSchemas.h"
#include "project/PageSchemas.h"
#include "project/TableSchemas.h"
#include "project/XmlReader.h"

#include "model/DomainRecords.h"
#include "model/History.h"
#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"
#include "model/Seam.h"
#include "model/SeamDXF.h"
#include "model/SimSequence.h"
#include "model/WellGeometry.h"
#include "model/WellRecords.h"
#include "study/BatchSimulation.h"
#include "study/Param0StageDesign.h"
#include "study/ParametricStudy.h"

#include <QDomComment>
#include <QDomDocument>
#include <QRegularExpression>

#include <array>
#include <climits>
#include <functional>
#include <set>

using namespace morvellattice;
using schema::Item;
using schema::Kind;
using schema::Schema;
using writertest::Workspace;
using writertest::Written;

namespace {

// Gives every value item of r (in Groups too) a value of its kind that
// no other item and no default holds; seed numbers the values.
template <class R> void fill(const Schema<R>& items, R& r, int& seed) {
    // Works by recursion: an item with a nested table is filled from that table into the same
    // record r, so the numbering runs on through seed, which is passed by reference. A group item
    // that also holds a value of its own is then handled like a plain one.
    for (const Item<R>& i : items) {
        if (i.group()) fill(*i.group(), r, seed);
        // Skipped items take no number, so the values stay consecutive over the items that are
        // really set. An older item is left at whatever the record's constructor gave it.
        if (i.isOlder() || !i.holdsValue()) continue;
        // Raised before use, so the first item of a run starting at 0 gets number 1: 1.75 as a
        // double, 3 as an integer, "value 1" as text. Item 4 gets 2.5, 6 and "value 4".
        ++seed;
        const QString text = QStringLiteral("value %1").arg(seed);
        // Each accessor is tested for null, so an item takes the branch of the kind it holds and
        // the others do nothing. Steps of 0.25 are exact in binary, which keeps rounding of the
        // test values themselves out of the comparison.
        if (double* v = i.number(r)) *v = 1.5 + 0.25 * seed;
        if (int32_t* v = i.integer(r)) *v = seed + 2;
        if (uint32_t* v = i.unsignedInteger(r)) *v = uint32_t(seed + 2);
        // A flag has just two values and can't carry a number, so it is turned over: whatever the
        // default is, the written value differs from it and a lost flag shows up.
        if (bool* v = i.flag(r)) *v = !*v;
        if (QString* v = i.qtext(r)) *v = text;
        if (std::string* v = i.text8(r)) *v = text.toStdString();
        // The three components differ (for seed 2: 2, 2.5 and 2.75), so components that are
        // swapped or repeated on the way through the file are noticed.
        if (DVect3* v = i.numbers(r)) *v = DVect3(seed, seed + 0.5, seed + 0.75);
    }
}

// Starts from a default-constructed record and leaves seed advanced, so two calls in a row give
// two records with different numbers. Members that the table doesn't name keep their defaults;
// callers set those by hand afterwards.
template <class R> R filled(const Schema<R>& items, int& seed) {
    R r;
    fill(items, r, seed);
    return r;
}

// Every item the table writes for a reads back as b holds it.
template <class R> void expectSame(const Schema<R>& items, const R& a, const R& b, const char* record) {
    // The arguments are not interchangeable: a is the record that was written and decides which
    // items are looked at, b is the one read back. Values are compared as the text the item makes
    // of them, so the check covers just what the table can express; lists and members outside it
    // need checks of their own in the caller.
    for (const Item<R>& i : items) {
        if (i.group()) expectSame(*i.group(), a, b, record);
        // An item the table leaves out for this record can't come back from the file, so its value
        // in b says nothing and is passed over.
        if (i.isWrittenFor(a)) {
            EXPECT_EQ(i.text(a), i.text(b)) << record << ": " << i.name();
        }
    }
}

// The item names of group (and of its Groups with a table) that items does
// not name; a nested group no Group item names goes to nested (a Group
// without a table is the page's business and counts as named).
template <class R>
void uncovered(const QDomElement& group, const Schema<R>& items, QStringList& missing,
               const std::function<void(const QDomElement&, QStringList&)>& nested) {
    // Walks the direct children and sorts each by name into one of four outcomes: handed to
    // nested, reported as missing, followed into its own table, or accepted. A null group has no
    // children and reports nothing, so callers must make sure that the element they pass exists.
    for (QDomElement e = group.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = e.attribute(QStringLiteral("name"));
        const Item<R>* i = items.find(name);
        // The kind is tested as well as the name: a group element that shares its name with a
        // plain value item is not covered by that item and still goes to nested.
        if (e.tagName() == QLatin1String("group") && !(i && i->kind() == Kind::Group)) {
            nested(e, missing);
        } else if (!i) {
            missing << name;
        } else if (i->group()) {
            // The same nested handler goes down with the recursion, so an unknown group is treated
            // alike at whatever depth it turns up.
            uncovered(e, *i->group(), missing, nested);
        }
    }
}

// The strict handler, for places where no unnamed group is expected. It reports the group itself
// and doesn't look inside: an unknown group called "x" appears in the list as "group x", which
// sets it apart from a missing item.
const std::function<void(const QDomElement&, QStringList&)> noNested = [](const QDomElement& e, QStringList& m) {
    m << QStringLiteral("group ") + e.attribute(QStringLiteral("name"));
};

// Makes a handler that takes an unnamed group as a row and checks its items against rows; a group
// inside such a row is reported by noNested. The table is captured by reference, so it has to
// outlive the returned function.
template <class R> std::function<void(const QDomElement&, QStringList&)> rowsOf(const Schema<R>& rows) {
    return [&rows](const QDomElement& e, QStringList& missing) { uncovered(e, rows, missing, noNested); };
}

// The record groups of a template table: its groups, and those of the
// examples it holds in comments.
QVector<QDomElement> templateRecords(const QDomDocument& doc, const QString& table, QVector<QDomDocument>& keep) {
    // Goes through the tables of that name and gathers groups in document order, from elements and
    // comments alike. The result is empty when no table has the name, which the caller has to
    // check for.
    QVector<QDomElement> records;
    for (QDomElement t = doc.documentElement().firstChildElement(QStringLiteral("table")); !t.isNull();
         t = t.nextSiblingElement(QStringLiteral("table"))) {
        if (t.attribute(QStringLiteral("name")) != table) continue;
        for (QDomNode n = t.firstChild(); !n.isNull(); n = n.nextSibling()) {
            // Groups that stand in the table as live markup are taken directly; they belong to
            // doc, which the caller already holds.
            if (n.isElement() && n.toElement().tagName() == QLatin1String("group")) records << n.toElement();
            if (!n.isComment()) continue;
            // A comment may hold several groups side by side, which is no well-formed document by
            // itself, so it is parsed inside a made-up root element. Plain prose then parses as
            // text and yields no group, and a comment that doesn't parse is passed over.
            QDomDocument example;
            if (!example.setContent(QStringLiteral("<t>%1</t>").arg(n.toComment().data()))) continue;
            // QDom elements merely refer to the tree of their document, which goes away with the
            // last QDomDocument. Without this copy the elements added below would refer to a
            // deleted tree once example leaves its scope, so keep must live as long as the
            // returned records are used.
            keep << example;
            for (QDomElement g = example.documentElement().firstChildElement(QStringLiteral("group")); !g.isNull();
                 g = g.nextSiblingElement(QStringLiteral("group")))
                records << g;
        }
    }
    return records;
}

// Hides the record type of a table behind plain functions, so that one loop can test tables with
// different record types. A case is used in a fixed order: fill a model, write and read it, then
// compare the two models; uncovered stands apart and looks at the template alone.
struct TableCase {
    // Used twice: as the name of the table to look up in the template and as the label of the case
    // in failure messages.
    const char* table;
    // Puts one record with every item filled into the model.
    std::function<void(ModelData&, int&)> fill;
    // The written model comes first and the one read back second, the order the free expectSame()
    // relies on.
    std::function<void(const ModelData&, const ModelData&)> expectSame;
    // The template items of one record group that no table names.
    std::function<void(const QDomElement&, QStringList&)> uncovered;
};

// Each case files its record under a fixed key or as the sole entry, and its comparison fetches it
// in the same way from both models. A new table needs an entry here to be covered by both tests
// that loop over the cases.
std::vector<TableCase> tableCases() {
    using namespace schema;
    std::vector<TableCase> cases;
    cases.push_back({"rock", [](ModelData& m, int& seed) { m.materials["Shale"] = filled(rockItems(), seed); },
                     [](const ModelData& a, const ModelData& b) {
                         // The record is fetched from both models by the key the fill step used,
                         // so a rock that came back under another name doesn't count as read.
                         expectSame(rockItems(), a.materials.at("Shale"), b.materials.at("Shale"), "rock");
                     },
                     [](const QDomElement& g, QStringList& m) { uncovered(g, rockItems(), m, noNested); }});
    cases.push_back({"fluid", [](ModelData& m, int& seed) { m.fluids["Brine"] = filled(fluidItems(), seed); },
                     [](const ModelData& a, const ModelData& b) {
                         expectSame(fluidItems(), a.fluids.at("Brine"), b.fluids.at("Brine"), "fluid");
                     },
                     [](const QDomElement& g, QStringList& m) { uncovered(g, fluidItems(), m, noNested); }});
    cases.push_back({"pumping schedule",
                     [](ModelData& m, int& seed) {
                         PumpingSchedule s = filled(pumpingScheduleItems(), seed);
                         // Rows are no items of the schedule's own table, so they are filled from
                         // theirs. The elements of a braced list are evaluated left to right, so
                         // the first row gets the lower numbers and the second the higher ones;
                         // swapped rows would therefore fail the comparison.
                         s.rows = {filled(scheduleRowItems(), seed), filled(scheduleRowItems(), seed)};
                         m.pumpingSchedules["Main"] = s;
                     },
                     [](const ModelData& a, const ModelData& b) {
                         const PumpingSchedule& s = a.pumpingSchedules.at("Main");
                         const PumpingSchedule& t = b.pumpingSchedules.at("Main");
                         expectSame(pumpingScheduleItems(), s, t, "schedule");
                         // Stops the comparison before the loop indexes a shorter list. A failed
                         // ASSERT returns from this lambda alone, so the test goes on to its next
                         // table.
                         ASSERT_EQ(s.rows.size(), t.rows.size());
                         for (std::size_t n = 0; n < s.rows.size(); ++n)
                             expectSame(scheduleRowItems(), s.rows[n], t.rows[n], "schedule row");
                     },
                     [](const QDomElement& g, QStringList& m) {
                         uncovered(g, pumpingScheduleItems(), m, rowsOf(scheduleRowItems()));
                     }});
    cases.push_back({"stage design",
                     [](ModelData& m, int& seed) {
                         StageDesign s = filled(stageDesignItems(), seed);
                         // Set after filling, so that the name inside the record and the key it is
                         // filed under agree whatever text fill() came to.
                         s.name = "Toe";
                         m.stageDesigns.insert(QStringLiteral("Toe"), s);
                     },
                     [](const ModelData& a, const ModelData& b) {
                         // value() answers a missing key with a default-constructed design, so a
                         // design lost on the way shows up as one mismatch per written item and
                         // not as a crash.
                         expectSame(stageDesignItems(), a.stageDesigns.value(QStringLiteral("Toe")),
                                    b.stageDesigns.value(QStringLiteral("Toe")), "stage design");
                     },
                     [](const QDomElement& g, QStringList& m) { uncovered(g, stageDesignItems(), m, noNested); }});
    cases.push_back(
        {"cluster design",
         [](ModelData& m, int& seed) { m.clusterDesigns["Six shots"] = filled(clusterDesignItems(), seed); },
         [](const ModelData& a, const ModelData& b) {
             expectSame(clusterDesignItems(), a.clusterDesigns.at("Six shots"), b.clusterDesigns.at("Six shots"),
                        "cluster design");
         },
         [](const QDomElement& g, QStringList& m) { uncovered(g, clusterDesignItems(), m, noNested); }});
    cases.push_back(
        {"cluster color",
         [](ModelData& m, int& seed) {
             // The model keeps no such record, just a map from cluster to color. The entry exists
             // so that the table has something to fill, and is then taken apart into key and
             // value.
             const ClusterColorEntry e = filled(clusterColorItems(), seed);
             m.clusterColors.insert(e.cluster, e.color);
         },
         [](const ModelData& a, const ModelData& b) {
             // firstKey() and first() need a map that isn't empty, so the size is settled before
             // they are called. The entries are then rebuilt from both maps, because the table
             // works on a record.
             ASSERT_EQ(1, b.clusterColors.size());
             expectSame(clusterColorItems(), ClusterColorEntry{a.clusterColors.firstKey(), a.clusterColors.first()},
                        ClusterColorEntry{b.clusterColors.firstKey(), b.clusterColors.first()}, "cluster color");
         },
         [](const QDomElement& g, QStringList& m) { uncovered(g, clusterColorItems(), m, noNested); }});
    cases.push_back(
        {"conductivity curves",
         [](ModelData& m, int& seed) {
             ConductivityCurve c = filled(conductivityCurveItems(), seed);
             // The points are lists outside the curve's own table and are filled before the curve
             // is copied below, so both curves of "Sand" carry the same two points.
             c.stressConductivity = {filled(conductivityPointItems(), seed), filled(conductivityPointItems(), seed)};
             m.conductivityCurves.insert(QStringLiteral("Sand"), {c, c});
             // The two curves start as copies of c. Raising the second one's concentration by 1.0
             // keeps them apart, so 1.75 in the first would go with 2.75 in the second.
             m.conductivityCurves[QStringLiteral("Sand")][1].concentration += 1.0;
         },
         [](const ModelData& a, const ModelData& b) {
             // value() returns a temporary; binding it to a const reference keeps it alive to the
             // end of the lambda. If "Sand" is absent in b, the list is empty and the size check
             // below fails with 2 against 0.
             const auto& s = a.conductivityCurves.value(QStringLiteral("Sand"));
             const auto& t = b.conductivityCurves.value(QStringLiteral("Sand"));
             ASSERT_EQ(s.size(), t.size());
             for (int n = 0; n < s.size(); ++n) {
                 expectSame(conductivityCurveItems(), s[n], t[n], "curve");
                 ASSERT_EQ(s[n].stressConductivity.size(), t[n].stressConductivity.size());
                 for (int p = 0; p < s[n].stressConductivity.size(); ++p)
                     expectSame(conductivityPointItems(), s[n].stressConductivity[p], t[n].stressConductivity[p],
                                "curve point");
             }
         },
         // A proppant's groups are its curves.
         [](const QDomElement& g, QStringList& m) {
             // One level deeper than the other tables: g is the proppant, its children are curves
             // checked against the curve table, and a group within a curve is taken as a point.
             for (QDomElement c = g.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
                 uncovered(c, conductivityCurveItems(), m, rowsOf(conductivityPointItems()));
         }});
    cases.push_back(
        {"simulation sequence table",
         [](ModelData& m, int& seed) {
             SimSequence s = filled(sequenceItems(), seed);
             // Phases are filled from a table of their own, after the sequence, so their numbers
             // follow on from those of the sequence.
             s.injectionSequences = {filled(injectionPhaseItems(), seed), filled(injectionPhaseItems(), seed)};
             m.simSequenceTable.insert(QStringLiteral("Sequence"), s);
         },
         [](const ModelData& a, const ModelData& b) {
             const SimSequence& s = a.simSequenceTable.value(QStringLiteral("Sequence"));
             const SimSequence& t = b.simSequenceTable.value(QStringLiteral("Sequence"));
             expectSame(sequenceItems(), s, t, "sequence");
             ASSERT_EQ(s.injectionSequences.size(), t.injectionSequences.size());
             for (int n = 0; n < s.injectionSequences.size(); ++n)
                 expectSame(injectionPhaseItems(), s.injectionSequences[n], t.injectionSequences[n], "injection phase");
         },
         [](const QDomElement& g, QStringList& m) {
             // A group that the sequence table doesn't name is read as an injection phase; a
             // further unnamed group inside that phase would be reported.
             uncovered(g, sequenceItems(), m, rowsOf(injectionPhaseItems()));
         }});
    return cases;
}

// Parses the text into the tree at db.root through DbWriter and then moves that tree into the
// model. An empty answer means success; a parse error comes back with the prefix "parse: ", so
// that it can be told from what populateStaticModelData() reports.
QString readBack(const QByteArray& text, ModelData& model) {
    DataBase db;
    DbWriter writer(&db.root);
    XmlReader reader(writer);
    if (!reader.parse(text)) return QStringLiteral("parse: ") + reader.errorText();
    return db.populateStaticModelData(&model);
}

} // namespace

TEST(RecordTables, aRecordWithEveryItemFilledReadsBackEqual) {
    // Each case gets its own models and starts again at seed 0, so its values don't depend on the
    // cases before it and a failure can be followed by hand.
    for (const TableCase& c : tableCases()) {
        SCOPED_TRACE(c.table);
        ModelData model;
        int seed = 0;
        c.fill(model, seed);
        Workspace ws;
        const Written w = ws.write(model);
        ASSERT_TRUE(w.ok) << w.error.toStdString();
        ModelData back;
        // A null QString equals an empty one in Qt, so this asks for an empty answer and prints
        // the reader's message when there is one.
        ASSERT_EQ(QString(), readBack(w.text, back));
        c.expectSame(model, back);
    }
}

TEST(RecordTables, nameEveryItemOfTheShippedTemplatesRecords) {
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(writertest::readAll(QStringLiteral(":/hf/hfconfig.xml"))));
    for (const TableCase& c : tableCases()) {
        SCOPED_TRACE(c.table);
        // Holds the documents parsed out of comments. It has to stay in scope for as long as
        // records is used, since those elements refer into the documents.
        QVector<QDomDocument> examples;
        const QVector<QDomElement> records = templateRecords(doc, QString::fromLatin1(c.table), examples);
        // Without a record the loop below has nothing to check and missing stays empty, so a
        // mistyped table name would pass unnoticed.
        EXPECT_FALSE(records.isEmpty());
        QStringList missing;
        for (const QDomElement& r : records)
            c.uncovered(r, missing);
        // Compared with an empty list instead of asking isEmpty(), so that a failure prints the
        // names that no table holds.
        EXPECT_EQ(QStringList(), missing);
    }
}

namespace {

// The pages whose items fill one settings record.
struct PageCase {
    // Names the template page whose "properties" element is handed to uncovered; it is also the
    // label in failure messages.
    const char* page;
    std::function<void(ModelData&, int&)> fill;
    // Fills the second model from the parsed tree and returns the reader's complaints; an empty
    // list means that there were none.
    std::function<QStringList(DataBase&, ModelData&)> read;
    std::function<void(const ModelData&, const ModelData&)> expectSame;
    std::function<void(const QDomElement&, QStringList&)> uncovered;
};

// Works like the list of table cases, but a page here fills the model itself, one of its members
// or one of its lists. Each uncovered gets the page's whole "properties" element, so it has to
// know how deep the prototypes lie on that page.
std::vector<PageCase> pageCases() {
    using namespace schema;
    return {
        {"mainrock",
         [](ModelData& m, int& seed) {
             fill(mainrockPageItems(), m, seed);
             // Set after the fill, so that a fixed number stands here whatever fill() did to the
             // member; the comparison then asks for that 2 directly.
             m.modelType = 2;
         },
         [](DataBase& db, ModelData& m) {
             // This reader returns one string where the case wants a list. A list built from an
             // empty string still has one element, so the filter drops strings without a
             // character: "" becomes an empty list, while "bad unit" stays as one entry.
             return QStringList(db.populateMainrockPage(&m)).filter(QRegularExpression("."));
         },
         [](const ModelData& a, const ModelData& b) {
             expectSame(mainrockPageItems(), a, b, "mainrock");
             EXPECT_EQ(2, b.modelType);
         },
         [](const QDomElement& g, QStringList& m) { uncovered(g, mainrockPageItems(), m, noNested); }},
        {"stress", [](ModelData& m, int& seed) { fill(stressGroupItems(), m, seed); },
         [](DataBase& db, ModelData& m) {
             return QStringList(db.populateStressPage(&m)).filter(QRegularExpression("."));
         },
         [](const ModelData& a, const ModelData& b) { expectSame(stressGroupItems(), a, b, "stress"); },
         // The page's groups, "Stress" and "Boundaries".
         [](const QDomElement& g, QStringList& m) {
             // Two levels with one table: an unnamed group on the page is opened and its items are
             // looked up in the same table, and a group inside that one is reported by noNested.
             uncovered(g, stressGroupItems(), m, [](const QDomElement& e, QStringList& missing) {
                 uncovered(e, stressGroupItems(), missing, noNested);
             });
         }},
        {"file information page", [](ModelData& m, int& seed) { fill(fileInformationPageItems(), m, seed); },
         [](DataBase& db, ModelData& m) { return db.populateFileInformationPage(&m); },
         [](const ModelData& a, const ModelData& b) {
             expectSame(fileInformationPageItems(), a, b, "file information page");
         },
         [](const QDomElement& g, QStringList& m) { uncovered(g, fileInformationPageItems(), m, noNested); }},
        {"Solution", [](ModelData& m, int& seed) { fill(solutionPageItems(), m, seed); },
         [](DataBase& db, ModelData& m) { return db.populateSolutionPage(&m); },
         [](const ModelData& a, const ModelData& b) { expectSame(solutionPageItems(), a, b, "Solution"); },
         [](const QDomElement& g, QStringList& m) { uncovered(g, solutionPageItems(), m, noNested); }},
        {"histories",
         [](ModelData& m, int& seed) {
             m.histories = {filled(historyItems(), seed), filled(historyItems(), seed)};
             // fill() numbers its integers without regard to which types exist, so both types are
             // set by hand afterwards: 1 for the first history and maxType for the second.
             m.histories[0].type = History::HistType(1);
             m.histories[1].type = History::HistType(History::maxType);
         },
         [](DataBase& db, ModelData& m) { return db.populateHistoriesPage(&m); },
         [](const ModelData& a, const ModelData& b) {
             ASSERT_EQ(a.histories.size(), b.histories.size());
             for (std::size_t n = 0; n < a.histories.size(); ++n)
                 expectSame(historyItems(), a.histories[n], b.histories[n], "history");
             EXPECT_EQ(History::HistType(History::maxType), b.histories[1].type);
         },
         [](const QDomElement& g, QStringList& m) { uncovered(g, historyItems(), m, rowsOf(historyItems())); }},
        {"simulation sequence page",
         [](ModelData& m, int& seed) {
             // Three levels are built by hand: the sequence, two phases, and two well-stage pairs
             // in each phase. Each level has its own table, and the one seed keeps the numbers
             // different across the levels.
             SimSequence q = filled(sequenceItems(), seed);
             q.name = QStringLiteral("Zipper");
             q.injectionSequences = {filled(injectionPhaseItems(), seed), filled(injectionPhaseItems(), seed)};
             for (InjectionSequence& p : q.injectionSequences)
                 p.wellStages = {filled(wellStageItems(), seed), filled(wellStageItems(), seed)};
             m.simSequences = {q};
         },
         [](DataBase& db, ModelData& m) { return db.populateSimSequencePage(&m); },
         [](const ModelData& a, const ModelData& b) {
             ASSERT_EQ(1, b.simSequences.size());
             const SimSequence& s = a.simSequences[0];
             const SimSequence& t = b.simSequences[0];
             // Two tables look at the same sequence, the page's and the one it shares with the
             // sequence table, so an item named by either is compared if it is written.
             expectSame(sequencePageItems(), s, t, "sequence");
             expectSame(sequenceItems(), s, t, "sequence");
             ASSERT_EQ(s.injectionSequences.size(), t.injectionSequences.size());
             for (int n = 0; n < s.injectionSequences.size(); ++n) {
                 const InjectionSequence& p = s.injectionSequences[n];
                 const InjectionSequence& q = t.injectionSequences[n];
                 expectSame(injectionPhaseItems(), p, q, "injection phase");
                 ASSERT_EQ(p.wellStages.size(), q.wellStages.size());
                 for (int k = 0; k < p.wellStages.size(); ++k)
                     expectSame(wellStageItems(), p.wellStages[k], q.wellStages[k], "well-stage pair");
             }
         },
         // The page's own: the sequence's fluid and its domains (of the
         // resolution page's items).
         [](const QDomElement& properties, QStringList& m) {
             // Decides about groups the sequence table doesn't name: the resolution group is left
             // out, the phase group is opened, and another one is reported. In the phase group
             // each child is a phase, and its "well-stage group" is checked against the pair
             // table.
             const auto phases = [](const QDomElement& e, QStringList& missing) {
                 if (e.attribute(QStringLiteral("name")) == QLatin1String("batch resolution specification")) return;
                 if (e.attribute(QStringLiteral("name")) != QLatin1String("injection phase group"))
                     return noNested(e, missing);
                 for (QDomElement p = e.firstChildElement(); !p.isNull(); p = p.nextSiblingElement())
                     uncovered(p, injectionPhaseItems(), missing, [](const QDomElement& g, QStringList& pairs) {
                         if (g.attribute(QStringLiteral("name")) == QLatin1String("well-stage group"))
                             uncovered(g, wellStageItems(), pairs, noNested);
                         else
                             noNested(g, pairs);
                     });
             };
             for (QDomElement g = properties.firstChildElement(); !g.isNull(); g = g.nextSiblingElement()) {
                 // Misses are gathered per sequence first and then filtered, because the sequence
                 // table isn't the sole authority here. A name reaches m only if the page's table
                 // doesn't know it either and it isn't "Fluid Type".
                 QStringList missing;
                 uncovered(g, sequenceItems(), missing, phases);
                 for (const QString& name : missing)
                     if (!sequencePageItems().find(name) && name != QLatin1String("Fluid Type")) m << name;
             }
         }},
        {"resolution specification page",
         [](ModelData& m, int& seed) {
             m.resolutionSpecifications = {filled(resolutionDomainItems(), seed),
                                           filled(resolutionDomainItems(), seed)};
             // The page builds no domain with the flat-joint model.
             for (ResolutionSpecification& r : m.resolutionSpecifications)
                 r.usesFlatJointModel = false;
             // Shapes are set after the fill, since a running number need not be a shape at all.
             // The two domains get different ones, and the second is asked for again by name in
             // the comparison.
             m.resolutionSpecifications[0].shape = ResolutionSpecification::Cylinder;
             m.resolutionSpecifications[1].shape = ResolutionSpecification::Triangular;
         },
         [](DataBase& db, ModelData& m) { return db.populateResolutionSpecPage(&m); },
         [](const ModelData& a, const ModelData& b) {
             ASSERT_EQ(a.resolutionSpecifications.size(), b.resolutionSpecifications.size());
             for (std::size_t n = 0; n < a.resolutionSpecifications.size(); ++n)
                 expectSame(resolutionDomainItems(), a.resolutionSpecifications[n], b.resolutionSpecifications[n],
                            "resolution domain");
             EXPECT_EQ(ResolutionSpecification::Triangular, b.resolutionSpecifications[1].shape);
         },
         [](const QDomElement& g, QStringList& m) {
             uncovered(g, resolutionDomainItems(), m, rowsOf(resolutionDomainItems()));
         }},
        {"depletion specification page",
         [](ModelData& m, int& seed) {
             m.depletionSpecifications = {filled(depletionDomainItems(), seed), filled(depletionDomainItems(), seed)};
         },
         [](DataBase& db, ModelData& m) { return db.populateDepletionSpecPage(&m); },
         [](const ModelData& a, const ModelData& b) {
             ASSERT_EQ(a.depletionSpecifications.size(), b.depletionSpecifications.size());
             for (std::size_t n = 0; n < a.depletionSpecifications.size(); ++n)
                 expectSame(depletionDomainItems(), a.depletionSpecifications[n], b.depletionSpecifications[n],
                            "depletion domain");
         },
         [](const QDomElement& g, QStringList& m) {
             uncovered(g, depletionDomainItems(), m, rowsOf(depletionDomainItems()));
         }},
        {"boreholes",
         [](ModelData& m, int& seed) {
             HfBorehole b = filled(boreholeItems(), seed);
             // Two segments with two clusters each, so that a reader that mixes up the lists of
             // neighbouring segments is noticed: the eight-way numbering by seed gives no two
             // clusters the same values.
             for (int n = 0; n < 2; ++n) {
                 Segment s = filled(boreholeSegmentItems(), seed);
                 s.clusters = {filled(clusterItems(), seed), filled(clusterItems(), seed)};
                 // The list of joint sets is given to the first cluster alone and is compared as a
                 // set of its own further down.
                 s.clusters[0].jointSetIncludeList = {3, 7};
                 b.segments.push_back(s);
             }
             b.injectionRates = {filled(injectionRateItems(), seed), filled(injectionRateItems(), seed)};
             m.boreholes = {b};
         },
         [](DataBase& db, ModelData& m) { return db.populateBoreholesPage(&m); },
         [](const ModelData& a, const ModelData& b) {
             ASSERT_EQ(1u, b.boreholes.size());
             const HfBorehole& h = a.boreholes[0];
             const HfBorehole& k = b.boreholes[0];
             expectSame(boreholeItems(), h, k, "borehole");
             ASSERT_EQ(h.segments.size(), k.segments.size());
             for (std::size_t n = 0; n < h.segments.size(); ++n) {
                 expectSame(boreholeSegmentItems(), h.segments[n], k.segments[n], "segment");
                 ASSERT_EQ(h.segments[n].clusters.size(), k.segments[n].clusters.size());
                 for (std::size_t c = 0; c < h.segments[n].clusters.size(); ++c)
                     expectSame(clusterItems(), h.segments[n].clusters[c], k.segments[n].clusters[c], "cluster");
             }
             // The indices hold because the size checks above return early on a mismatch: the
             // written borehole has two segments with two clusters each, so the one read back has
             // them too.
             EXPECT_EQ((std::set<uint32_t>{3, 7}), k.segments[0].clusters[0].jointSetIncludeList);
             ASSERT_EQ(h.injectionRates.size(), k.injectionRates.size());
             for (std::size_t n = 0; n < h.injectionRates.size(); ++n)
                 expectSame(injectionRateItems(), h.injectionRates[n], k.injectionRates[n], "injection rate");
         },
         // The page's groups: "segments" of segments, each with "clusters"
         // of clusters, and "injection rates" of rows, a prototype each.
         [](const QDomElement& properties, QStringList& m) {
             // Finds the groups of the given name under parent, checks each child as a row against
             // items and lets inner descend further. As noNested is the handler, a group inside a
             // row passes only if the row's table names it as a Group item; inner is what looks
             // into it.
             const auto rows = [&m](const QDomElement& parent, const char* group, auto& items, auto inner) {
                 for (QDomElement g = parent.firstChildElement(QStringLiteral("group")); !g.isNull();
                      g = g.nextSiblingElement(QStringLiteral("group"))) {
                     if (g.attribute(QStringLiteral("name")) != QLatin1String(group)) continue;
                     for (QDomElement r = g.firstChildElement(); !r.isNull(); r = r.nextSiblingElement()) {
                         uncovered(r, items, m, noNested);
                         inner(r);
                     }
                 }
             };
             // Ends the descent for rows whose groups need no further look.
             const auto none = [](const QDomElement&) {};
             for (QDomElement b = properties.firstChildElement(); !b.isNull(); b = b.nextSiblingElement()) {
                 uncovered(b, boreholeItems(), m, noNested);
                 // Segments hold clusters, so rows() is called again on each segment from within
                 // its own walk; the injection rates have no such level.
                 rows(b, "segments", boreholeSegmentItems(),
                      [&](const QDomElement& s) { rows(s, "clusters", clusterItems(), none); });
                 rows(b, "injection rates", injectionRateItems(), none);
             }
         }},
        {"well trajectory page",
         [](ModelData& m, int& seed) {
             WellGeometry w = filled(trajectoryItems(), seed);
             w.surveyStations = {filled(surveyStationItems(), seed), filled(surveyStationItems(), seed)};
             // The two stages get different design names, set after the fill, because reading the
             // page turns these names into stage designs and the comparison looks for the second
             // one.
             for (const char* design : {"Toe design", "Heel design"}) {
                 StageMeasureDepth s = filled(trajectoryStageItems(), seed);
                 s.stageDesignName = QString::fromLatin1(design);
                 w.stages.push_back(s);
             }
             // The key is the name the filled record holds, whatever that is, which is why the
             // comparison takes the first entry of each map and doesn't look one up by name.
             m.wellGeometries.emplace(w.name, w);
         },
         [](DataBase& db, ModelData& m) { return db.populateWellTrajectoryPage(&m); },
         [](const ModelData& a, const ModelData& b) {
             ASSERT_EQ(1u, b.wellGeometries.size());
             const WellGeometry& w = a.wellGeometries.begin()->second;
             const WellGeometry& v = b.wellGeometries.begin()->second;
             expectSame(trajectoryItems(), w, v, "trajectory");
             ASSERT_EQ(w.surveyStations.size(), v.surveyStations.size());
             for (std::size_t n = 0; n < w.surveyStations.size(); ++n)
                 expectSame(surveyStationItems(), w.surveyStations[n], v.surveyStations[n], "survey station");
             ASSERT_EQ(w.stages.size(), v.stages.size());
             for (int n = 0; n < w.stages.size(); ++n)
                 expectSame(trajectoryStageItems(), w.stages[n], v.stages[n], "stage");
             // A stage's design name adds that design.
             EXPECT_TRUE(b.stageDesigns.contains(QStringLiteral("Heel design")));
         },
         // The page's groups "segments" and "stages" hold one prototype
         // group each, of the station and the stage tables.
         [](const QDomElement& properties, QStringList& m) {
             for (QDomElement t = properties.firstChildElement(); !t.isNull(); t = t.nextSiblingElement()) {
                 // With noNested as the handler, the groups of a trajectory have to be named by
                 // its table; the loop below then opens them, which uncovered() doesn't do for a
                 // group without a table.
                 uncovered(t, trajectoryItems(), m, noNested);
                 for (QDomElement g = t.firstChildElement(QStringLiteral("group")); !g.isNull();
                      g = g.nextSiblingElement(QStringLiteral("group"))) {
                     const QString name = g.attribute(QStringLiteral("name"));
                     for (QDomElement r = g.firstChildElement(); !r.isNull(); r = r.nextSiblingElement()) {
                         if (name == QLatin1String("segments"))
                             uncovered(r, surveyStationItems(), m, noNested);
                         else
                             uncovered(r, trajectoryStageItems(), m, noNested);
                     }
                 }
             }
         }},
        {"fluids", [](ModelData& m, int& seed) { fill(fluidsPageItems(), m.fluid, seed); },
         [](DataBase& db, ModelData& m) { return db.populateFluidsPage(&m); },
         [](const ModelData& a, const ModelData& b) { expectSame(fluidsPageItems(), a.fluid, b.fluid, "fluids"); },
         [](const QDomElement& g, QStringList& m) { uncovered(g, fluidsPageItems(), m, noNested); }},
        {"proppant page", [](ModelData& m, int& seed) { fill(proppantPageItems(), m.proppant, seed); },
         [](DataBase& db, ModelData& m) { return db.populateProppantPage(&m); },
         [](const ModelData& a, const ModelData& b) {
             expectSame(proppantPageItems(), a.proppant, b.proppant, "proppant page");
         },
         [](const QDomElement& g, QStringList& m) { uncovered(g, proppantPageItems(), m, noNested); }},
    };
}

// Returns a null element if no page has the name or if the page has no "properties". Walking a
// null element reports nothing missing, so a test that relies on the answer should check it or
// something found in it.
QDomElement pageProperties(const QDomDocument& doc, const QString& page) {
    const QDomElement model = doc.documentElement().firstChildElement(QStringLiteral("model"));
    for (QDomElement p = model.firstChildElement(QStringLiteral("page")); !p.isNull();
         p = p.nextSiblingElement(QStringLiteral("page")))
        if (p.attribute(QStringLiteral("name")) == page) return p.firstChildElement(QStringLiteral("properties"));
    return QDomElement();
}

// The model written into the shipped template, parsed into db.
::testing::AssertionResult writtenAndParsed(ModelData& model, DataBase& db) {
    // The workspace goes away when this function returns; the text is held in w and has been
    // parsed into db by then. Returning an AssertionResult lets the caller's ASSERT_TRUE print
    // which of the two steps failed.
    Workspace ws;
    const Written w = ws.write(model, writertest::readAll(QStringLiteral(":/hf/hfconfig.xml")));
    if (!w.ok) return ::testing::AssertionFailure() << w.error.toStdString();
    if (!writertest::parseWritten(db, w.text))
        return ::testing::AssertionFailure() << "the written file does not parse";
    return ::testing::AssertionSuccess();
}

// The names of group's items that none of the tables names.
template <class... Tables> QStringList unnamedItems(const QDomElement& group, const Tables&... tables) {
    // Flatter than uncovered(): groups are not opened, but their names must be found like those of
    // items. A child is accepted as soon as one of the tables names it, which suits a prototype
    // whose items are spread over several records.
    QStringList missing;
    for (QDomElement e = group.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = e.attribute(QStringLiteral("name"));
        // The fold tries the tables from left to right and stops at the first that knows the name.
        // With two tables it reads !(a.find(name) || b.find(name)).
        if (!(tables.find(name) || ...)) missing << name;
    }
    return missing;
}

} // namespace

TEST(PageTables, aRecordWithEveryItemFilledReadsBackEqual) {
    for (const PageCase& c : pageCases()) {
        SCOPED_TRACE(c.page);
        ModelData model;
        int seed = 0;
        c.fill(model, seed);
        DataBase db;
        ASSERT_TRUE(writtenAndParsed(model, db));
        ModelData back;
        // The reader must have no complaint before the values are compared, so a refused item is
        // reported by its message first.
        ASSERT_EQ(QStringList(), c.read(db, back));
        c.expectSame(model, back);
    }
}

TEST(PageTables, nameEveryItemOfTheShippedTemplatesPage) {
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(writertest::readAll(QStringLiteral(":/hf/hfconfig.xml"))));
    for (const PageCase& c : pageCases()) {
        SCOPED_TRACE(c.page);
        const QDomElement properties = pageProperties(doc, QString::fromLatin1(c.page));
        // A missing page gives a null element, in which nothing can be missing; without this check
        // the comparison below would pass for it.
        ASSERT_FALSE(properties.isNull());
        QStringList missing;
        c.uncovered(properties, missing);
        EXPECT_EQ(QStringList(), missing);
    }
}

// The page "batch simulation" and a batch step with every item of its own,
// its reset and its post-processing filled, and the template's page with
// its step prototype.
TEST(PageTables, aBatchStepWithEveryItemFilledReadsBackEqual) {
    BatchSimulation batch;
    BatchSimulationData step;
    int seed = 0;
    // Four tables fill one page and one step, with a single seed running through them, so an item
    // of the reset can't hold the same number as one of the post-processing.
    fill(schema::batchPageItems(), batch, seed);
    fill(schema::batchStepItems(), step, seed);
    fill(schema::resetItems(), step.reset, seed);
    fill(schema::postProcessItems(), step.postProcess, seed);
    // Has to follow the fill: the smallest integer fill() gives is 3 (number 1 plus 2), which is
    // none of these choices.
    step.simulationTimeType = 2; // one of its choices: 0 s, 1 min, 2 days
    // Both steps are copies and differ just in the description, which is enough to show that two
    // steps come back and in which order.
    batch.items = {step, step};
    batch.items[1].description = QStringLiteral("second");

    Workspace ws;
    ModelData model;
    // The writer takes its template by path, so the embedded one is first copied into the
    // workspace as a file.
    ASSERT_TRUE(writertest::writeText(ws.path(QStringLiteral("hfconfig.xml")),
                                      writertest::readAll(QStringLiteral(":/hf/hfconfig.xml"))));
    HfData2File writer(&model);
    writer.setTemplatePath(ws.path(QStringLiteral("hfconfig.xml")));
    QFile file(ws.path(QStringLiteral("out.xml")));
    // The last argument is a parametric study; null writes the file without one.
    ASSERT_TRUE(writer.writeBd(&file, batch, nullptr)) << writer.errorString().toStdString();

    DataBase db;
    ASSERT_TRUE(writertest::parseWritten(db, writertest::readAll(ws.path(QStringLiteral("out.xml")))));
    BatchSimulation back;
    db.populateBatchSimulationPage(&model, back);
    expectSame(schema::batchPageItems(), batch, back, "batch page");
    ASSERT_EQ(2u, back.items.size());
    for (std::size_t n = 0; n < 2; ++n) {
        const BatchSimulationData& a = batch.items[n];
        const BatchSimulationData& b = back.items[n];
        expectSame(schema::batchStepItems(), a, b, "batch step");
        expectSame(schema::resetItems(), a.reset, b.reset, "reset");
        expectSame(schema::postProcessItems(), a.postProcess, b.postProcess, "post-processing");
    }

    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(writertest::readAll(QStringLiteral(":/hf/hfconfig.xml"))));
    const QDomElement properties = pageProperties(doc, QStringLiteral("batch simulation"));
    // The step's group is a child of the page too, so its name has to be known to the page's table
    // here; its contents are checked next.
    EXPECT_EQ(QStringList(), unnamedItems(properties, schema::batchPageItems()));
    const QDomElement prototype = properties.firstChildElement(QStringLiteral("group"));
    // Also fails if the page or its group is missing, since a null element has an empty name, and
    // so protects the check below from passing on nothing.
    ASSERT_EQ(QStringLiteral("batch"), prototype.attribute(QStringLiteral("name")));
    // The reset and post-processing items lie in the step's group itself, beside its own, so an
    // item is in order if one of the three tables names it.
    EXPECT_EQ(QStringList(),
              unnamedItems(prototype, schema::batchStepItems(), schema::resetItems(), schema::postProcessItems()));
}

// A plain and a DXF seam with every item their pages hold set, read back
// from both seam pages; the pages' prototypes hold no item the tables miss.
TEST(PageTables, seamsWithEveryItemSetReadBackEqual) {
    ModelData model;
    auto* plain = new Seam;
    auto* dxf = new SeamDXF;
    // Base of the numbers: the plain seam uses 1.5 and the DXF seam 101.5, so the constant
    // pressure is 13.5 in one and 113.5 in the other. A value read into the wrong seam is thus
    // noticed.
    double v = 1.5;
    for (Seam* s : {static_cast<Seam*>(plain), static_cast<Seam*>(dxf)}) {
        s->setUsesGlobalCoordinate(true);
        // The name holds a letter outside ASCII, so the text's encoding is tested on the way out
        // and back as well.
        s->setMaterial("Sandstone Ø");
        s->setStressActive(true);
        s->setLabel(QStringLiteral("label %1").arg(v));
        s->setSigmas(DVect3(v + 8, 10, 20), DVect3(v + 9, 30, 40), DVect3(v + 10, 50, 60));
        s->setStressGradients(DVect3(0.5, 0.75, v));
        s->setFlatJointNumberOfContactPoints(5);
        s->setFlatJointDiskRadiusMultiplier(v + 11);
        s->setInitializePressureActive(true);
        s->setInitializePressureType(3);
        s->setConstantPressure(v + 12);
        s->setApplyPressureGradient(true);
        s->setPressureGradient(v + 13);
        s->setPressureGradElevation(v + 14);
        s->setCarterLeakoffActive(true);
        v += 100;
    }
    // The geometry of a DXF seam is its surface: the DXF page holds none
    // of these items.
    plain->setOrigin(DVect3(1.5, 1.75, 2.0));
    plain->setPoint1(DVect3(2.5, 2.75, 3.0));
    plain->setPoint2(DVect3(3.5, 3.75, 4.0));
    plain->setDip(4.5);
    plain->setDipDirection(5.5);
    plain->setThickness(6.5);
    plain->setWidth(7.5);
    plain->setLength(8.5);
    plain->setShape(Seam::Cylinder);
    plain->setSeamType(Seam::ClosedVolume);
    plain->setExcavationState(2);
    plain->setSpringModel(QStringLiteral("Joint Model"));
    // The two seams use different joint models; this one is asked for by name again after reading,
    // apart from the table.
    dxf->setSpringModel(QLatin1String(Seam::flatJointModelName));
    dxf->filename = QStringLiteral("surface.dxf");
    dxf->rotation = 12.5;
    dxf->translation = DVect3(1, 2, 3);
    // The order matters: the plain seams' page is read first and the DXF page second, and the
    // comparison pairs the seams by index.
    model.seams.push_back(plain);
    model.seams.push_back(dxf);

    DataBase db;
    ASSERT_TRUE(writtenAndParsed(model, db));
    ModelData back;
    // Both calls add to the same model, so the second leaves the seams of the first in place and
    // two are expected afterwards.
    ASSERT_EQ(QStringList(), db.populateSeamPage(&back, QStringLiteral("seams")));
    ASSERT_EQ(QStringList(), db.populateSeamPage(&back, QStringLiteral("dxf seams")));
    ASSERT_EQ(2u, back.seams.size());
    for (std::size_t n = 0; n < 2; ++n) {
        const Seam& a = *model.seams[n];
        const Seam& b = *back.seams[n];
        expectSame(schema::seamItems(), a, b, n == 0 ? "seam" : "DXF seam");
        EXPECT_EQ(a.sigma2(), b.sigma2());
        EXPECT_EQ(a.sigma3Gradient(), b.sigma3Gradient());
    }
    // Equal items alone don't show that the reader made the right class. The cast gives null for a
    // plain Seam, and the DXF items can be compared only through the derived type.
    const auto* dxfBack = dynamic_cast<const SeamDXF*>(back.seams[1]);
    ASSERT_NE(nullptr, dxfBack);
    expectSame(schema::dxfSeamItems(), *dxf, *dxfBack, "DXF seam");
    EXPECT_EQ(QLatin1String(Seam::flatJointModelName), dxfBack->springModel());

    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(writertest::readAll(QStringLiteral(":/hf/hfconfig.xml"))));
    for (const char* page : {"seams", "dxf seams"}) {
        SCOPED_TRACE(page);
        const QDomElement prototype = pageProperties(doc, QString::fromLatin1(page)).firstChildElement();
        ASSERT_EQ(QStringLiteral("Seam"), prototype.attribute(QStringLiteral("name")));
        // Both pages are checked against both tables together, since a DXF seam has the items of a
        // seam besides its own.
        EXPECT_EQ(QStringList(), unnamedItems(prototype, schema::seamItems(), schema::dxfSeamItems()));
    }
}

// A set of each of the five kinds with every item its page holds set
// (a statistical set with two single joints, a fracture of a FracMan and
// of a rectangular set), read back from the five
// pages; the pages' prototypes, the group "optional" and the single
// joint's prototype hold no item the tables miss.
TEST(PageTables, jointSetsOfEveryKindWithEveryItemSetReadBackEqual) {
    int seed = 0;
    // The items no table member holds: ids, points and distributions.
    const auto custom = [&seed](JointSet& s) {
        s.itemId = 40 + ++seed;
        s.referencePoint = DVect3(seed + 0.5, seed + 0.25, -seed - 0.75);
        s.aperture = Distribution(seed / 1e4, 0.0, QString());
    };
    auto* stat = new JointSetStat(filled(schema::statJointSetItems(), seed));
    custom(*stat);
    // Replaces the aperture that custom() has just set, which has no spread, with one that has a
    // deviation and a law name. The order of the two steps therefore matters.
    stat->aperture = Distribution(2e-4, 5e-5, QStringLiteral("Uniform"));
    stat->dipAngle = Distribution(61.5, 2.5, QStringLiteral("Gauss"));
    stat->dipDirection = Distribution(121.5, 3.5, QStringLiteral("Uniform"));
    stat->spacing = Distribution(4.5, 0.5, QStringLiteral("Log-Normal"));
    stat->areaRatio = Distribution(0.75, 0.125, QStringLiteral("Gauss"));
    stat->radius = Distribution(12.5, 1.5, QStringLiteral("Uniform"));
    stat->translation = DVect3(1.5, -2.5, 3.5);
    for (int k = 0; k < 2; ++k) {
        JointSetStat j = filled(schema::singleJointItems(), seed);
        custom(j);
        // Single joints get fixed angles and radii: a deviation of 0 and no law name. The k in the
        // value tells them apart, 10.5 against 11.5 for the dip.
        j.dipAngle = Distribution(10.5 + k, 0.0, QString());
        j.dipDirection = Distribution(200.5 + k, 0.0, QString());
        j.radius = Distribution(3.5 + k, 0.0, QString());
        stat->singleJoints.push_back(j);
    }
    auto* dfn = new JointSetDFN(filled(schema::dfnJointSetItems(), seed));
    custom(*dfn);
    dfn->triangles = {JointTriangle{DVect3(1, 2, 3), DVect3(4, 5, 6)}};
    auto* fracman = new JointSetFracman(filled(schema::fracmanJointSetItems(), seed));
    custom(*fracman);
    fracman->translation = DVect3(-4.5, 5.5, -6.5);
    fracman->jointPropertyNames = QStringList{QStringLiteral("Aperture")};
    fracman->fractures = {filled(schema::fracmanFractureItems(), seed)};
    auto* rect = new JointSetRect(filled(schema::rectJointSetItems(), seed));
    custom(*rect);
    rect->translation = DVect3(7.5, -8.5, 9.5);
    rect->fractures = {filled(schema::rectFractureItems(), seed)};
    auto* dxf = new JointSetDXF(filled(schema::dxfJointSetItems(), seed));
    custom(*dxf);
    dxf->translation = DVect3(-10.5, 11.5, 12.5);
    dxf->surface.faces.append(StlFacet(DVect3(0, 0, 0), DVect3(1, 0, 0), DVect3(0, 1, 0)));
    ModelData model;
    // The list's type is spelled out because the five pointers have different types and none could
    // be deduced. Its order has to match the order in which the pages are read below, as the sets
    // are compared by index.
    for (JointSet* s : std::initializer_list<JointSet*>{stat, dfn, fracman, rect, dxf})
        model.jointSets.push_back(s);

    DataBase db;
    ASSERT_TRUE(writtenAndParsed(model, db));
    ModelData back;
    // Five readers fill one list, each adding its own kind at the end, so the calls must stay in
    // this order for the casts below to find their sets.
    ASSERT_EQ(QStringList(), db.populateJointSetsPage(&back));
    ASSERT_EQ(QStringList(), db.populateDfnJointSetsPage(&back));
    ASSERT_EQ(QStringList(), db.populateFracmanJointSetsPage(&back));
    ASSERT_EQ(QStringList(), db.populateRectangularJointSetsPage(&back));
    ASSERT_EQ(QStringList(), db.populateDxfJointSetsPage(&back));
    ASSERT_EQ(5u, back.jointSets.size());

    const auto* s = dynamic_cast<const JointSetStat*>(back.jointSets[0]);
    ASSERT_NE(nullptr, s);
    expectSame(schema::statJointSetItems(), *stat, *s, "statistical set");
    // Compares value, deviation and law name separately, so a failure tells which part was lost.
    // The doubles are compared exactly, without a tolerance.
    const auto sameDistribution = [](const Distribution& a, const Distribution& b, const char* name) {
        EXPECT_EQ(a.val(), b.val()) << name;
        EXPECT_EQ(a.stdDev(), b.stdDev()) << name;
        EXPECT_EQ(a.distribution(), b.distribution()) << name;
    };
    sameDistribution(stat->dipAngle, s->dipAngle, "dip angle");
    sameDistribution(stat->dipDirection, s->dipDirection, "dip direction");
    sameDistribution(stat->spacing, s->spacing, "spacing");
    sameDistribution(stat->areaRatio, s->areaRatio, "area ratio");
    sameDistribution(stat->radius, s->radius, "radius");
    ASSERT_EQ(2u, s->singleJoints.size());
    for (std::size_t k = 0; k < 2; ++k)
        expectSame(schema::singleJointItems(), stat->singleJoints[k], s->singleJoints[k], "single joint");
    // A set with single joints takes the first one's aperture.
    sameDistribution(stat->singleJoints[0].aperture, s->distribution(), "aperture");
    const auto* d = dynamic_cast<const JointSetDFN*>(back.jointSets[1]);
    ASSERT_NE(nullptr, d);
    expectSame(schema::dfnJointSetItems(), *dfn, *d, "DFN set");
    EXPECT_EQ(1u, d->triangles.size());
    const auto* f = dynamic_cast<const JointSetFracman*>(back.jointSets[2]);
    ASSERT_NE(nullptr, f);
    expectSame(schema::fracmanJointSetItems(), *fracman, *f, "FracMan set");
    EXPECT_EQ(fracman->jointPropertyNames, f->jointPropertyNames);
    ASSERT_EQ(1, f->fractures.size());
    expectSame(schema::fracmanFractureItems(), fracman->fractures[0], f->fractures[0], "FracMan fracture");
    const auto* r = dynamic_cast<const JointSetRect*>(back.jointSets[3]);
    ASSERT_NE(nullptr, r);
    expectSame(schema::rectJointSetItems(), *rect, *r, "rectangular set");
    ASSERT_EQ(1, r->fractures.size());
    expectSame(schema::rectFractureItems(), rect->fractures[0], r->fractures[0], "rectangular fracture");
    const auto* x = dynamic_cast<const JointSetDXF*>(back.jointSets[4]);
    ASSERT_NE(nullptr, x);
    expectSame(schema::dxfJointSetItems(), *dxf, *x, "DXF set");
    EXPECT_EQ(1, x->surface.faces.size());

    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(writertest::readAll(QStringLiteral(":/hf/hfconfig.xml"))));
    const auto prototype = [&doc](const char* page) {
        return pageProperties(doc, QString::fromLatin1(page)).firstChildElement();
    };
    const QDomElement statPrototype = prototype("jointsets");
    QStringList missing = unnamedItems(statPrototype, schema::statJointSetItems());
    // A check between two tables: the name of each distribution item must also be found in the
    // set's own table.
    for (const schema::StatDistributionItem& d : schema::statDistributionItems())
        if (!schema::statJointSetItems().find(QLatin1String(d.name))) missing << QLatin1String(d.name);
    for (QDomElement g = statPrototype.firstChildElement(QStringLiteral("group")); !g.isNull();
         g = g.nextSiblingElement(QStringLiteral("group"))) {
        const QString name = g.attribute(QStringLiteral("name"));
        if (name == QLatin1String("single joint")) missing << unnamedItems(g, schema::singleJointItems());
        // "optional" holds two distributions.
        for (QDomElement o = g.firstChildElement(); name == QLatin1String("optional") && !o.isNull();
             o = o.nextSiblingElement())
            if (!schema::optionalDistributionItems().find(o.attribute(QStringLiteral("name"))))
                missing << o.attribute(QStringLiteral("name"));
    }
    missing << unnamedItems(prototype("DFN Joint Sets"), schema::dfnJointSetItems())
            << unnamedItems(prototype("fracman joint sets"), schema::fracmanJointSetItems())
            << unnamedItems(prototype("rectangular joint sets"), schema::rectJointSetItems())
            << unnamedItems(prototype("DXF Joint Sets"), schema::dxfJointSetItems());
    EXPECT_EQ(QStringList(), missing);
}

// Stage placements of a stage-design set through its merge file, and the
// template's placement prototype.
TEST(PageTables, aStagePlacementWithEveryItemFilledReadsBackEqual) {
    Param0StageDesign set;
    set.fileId = QStringLiteral("stages");
    int seed = 0;
    // Two placements with different numbers, so the comparison by index notices a changed order as
    // well as a lost one.
    set.boreholeStageDesign = {filled(schema::stagePlacementItems(), seed),
                               filled(schema::stagePlacementItems(), seed)};

    Workspace ws;
    ModelData model;
    ASSERT_TRUE(writertest::writeText(ws.path(QStringLiteral("hfconfig.xml")),
                                      writertest::readAll(QStringLiteral(":/hf/hfconfig.xml"))));
    HfData2File writer(&model);
    writer.setTemplatePath(ws.path(QStringLiteral("hfconfig.xml")));
    const QString path = ws.path(QStringLiteral("sd_stages.xml"));
    ASSERT_TRUE(writer.createCompletionDesignMergeFile(path, set)) << writer.errorString().toStdString();

    DataBase db;
    // The merge file is parsed by hand here, DbWriter building the tree while XmlReader reads, so
    // that a parse failure can print the reader's own message.
    DbWriter tree(&db.root);
    XmlReader reader(tree);
    ASSERT_TRUE(reader.parse(writertest::readAll(path))) << reader.errorText().toStdString();
    Param0StageDesign back;
    ASSERT_EQ(QString(), db.populateStageDesignData(&back));
    ASSERT_EQ(set.boreholeStageDesign.size(), back.boreholeStageDesign.size());
    for (int n = 0; n < set.boreholeStageDesign.size(); ++n)
        expectSame(schema::stagePlacementItems(), set.boreholeStageDesign[n], back.boreholeStageDesign[n],
                   "stage placement");

    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(writertest::readAll(QStringLiteral(":/hf/hfconfig.xml"))));
    const QDomElement properties = pageProperties(doc, QStringLiteral("parametric study setup"));
    QStringList missing;
    // Counts the prototypes found, since an empty list of misses means nothing if there was none
    // to look at. They are searched one level below the page's groups, in whichever group they
    // stand.
    int prototypes = 0;
    for (QDomElement g = properties.firstChildElement(); !g.isNull(); g = g.nextSiblingElement())
        for (QDomElement r = g.firstChildElement(QStringLiteral("group")); !r.isNull();
             r = r.nextSiblingElement(QStringLiteral("group")))
            if (r.attribute(QStringLiteral("name")) == QLatin1String("stage design group")) {
                ++prototypes;
                uncovered(r, schema::stagePlacementItems(), missing, noNested);
            }
    EXPECT_EQ(1, prototypes);
    EXPECT_EQ(QStringList(), missing);
}

namespace {

// Writes study with the shipped template and parses the file into db.
::testing::AssertionResult writeAndParseStudy(ParametricStudyData& study, DataBase& db) {
    // Must stay in scope until the end of the function: the template and the written file lie in
    // it, and the file is read back in the return statement.
    Workspace ws;
    ModelData model;
    if (!writertest::writeText(ws.path(QStringLiteral("hfconfig.xml")),
                               writertest::readAll(QStringLiteral(":/hf/hfconfig.xml"))))
        return ::testing::AssertionFailure() << "template";
    HfData2File writer(&model);
    writer.setTemplatePath(ws.path(QStringLiteral("hfconfig.xml")));
    QFile file(ws.path(QStringLiteral("out.xml")));
    // writeBd() takes a batch in each case; an empty one is passed so that the content comes from
    // the study.
    BatchSimulation batch;
    if (!writer.writeBd(&file, batch, &study))
        return ::testing::AssertionFailure() << writer.errorString().toStdString();
    return writertest::parseWritten(db, writertest::readAll(ws.path(QStringLiteral("out.xml"))));
}

// The items of the page's prototype group named group that items does not
// name.
template <class R> QStringList uncoveredSetupGroup(const char* group, const Schema<R>& items) {
    QDomDocument doc;
    // EXPECT is used because ASSERT returns without a value and can't stand in a function that
    // returns one. After a failed parse the group count below fails as well.
    EXPECT_TRUE(doc.setContent(writertest::readAll(QStringLiteral(":/hf/hfconfig.xml"))));
    QStringList missing;
    int groups = 0;
    const QDomElement properties = pageProperties(doc, QStringLiteral("parametric study setup"));
    for (QDomElement g = properties.firstChildElement(); !g.isNull(); g = g.nextSiblingElement())
        if (g.attribute(QStringLiteral("name")) == QLatin1String(group)) {
            ++groups;
            uncovered(g, items, missing, noNested);
        }
    // Exactly one group of that name has to be found; with none, the returned list would be empty
    // and look like full coverage.
    EXPECT_EQ(1, groups) << group;
    return missing;
}

} // namespace

// Varied rocks, fluids and stresses, fracture networks and the sets of the
// merge files of the parametric setup page with every item filled (each
// spread's deviation and distribution name, a stress's principal stresses,
// a network's translation), and the page's prototypes.
TEST(PageTables, variedRocksFluidsAndStressesWithEveryItemFilledReadBackEqual) {
    ParametricStudyData study;
    // A reference into study, so what is appended here is what gets written; a copy would leave
    // the study empty.
    ParametricStudySetup& setup = study.ppSetup();
    int seed = 0;
    for (int n = 0; n < 2; ++n) {
        ParamMaterial m = filled(schema::paramMaterialItems(), seed);
        // Runs on through the rock, fluid and stress of one round: 1 to 4, 5 to 7 and 8 to 13. A
        // law name such as "law 6" thus belongs to one spread of the record pair.
        int k = 0;
        // The assignment replaces the whole distribution, so it has to come after the fill. In the
        // second round (n = 1) the ucs, with k = 2, gets the deviation 0.5 + 1 + 0.25 = 1.75 and
        // the name "law 2".
        for (Distribution* d : {&m.youngs, &m.ucs, &m.tensStrength, &m.fracToughness}) {
            ++k;
            *d = Distribution(0.0, 0.5 + n + 0.125 * k, QStringLiteral("law %1").arg(k));
        }
        setup.materials.append(m);
        ParamFluid f = filled(schema::paramFluidItems(), seed);
        for (Distribution* d : {&f.viscosity, &f.flowBehaviorIndex, &f.flowConsistencyIndex}) {
            ++k;
            *d = Distribution(0.0, 2.5 + n + 0.125 * k, QStringLiteral("law %1").arg(k));
        }
        setup.fluids.append(f);
        ParamStress t = filled(schema::paramStressItems(), seed);
        // The types run against each other: the first stress has orientation 1 and roll 2, the
        // second 2 and 1. Reading one into the other would be noticed.
        t.setOrientationType(n + 1);
        t.setRollType(2 - n);
        // The six spreads take the law name of the stress itself, t.distribution, and not one
        // each. For the first of them k is 8, which gives the value 3.0 and the deviation 1.5.
        for (Distribution* d : {&t.orientationDip, &t.orientationDipDir, &t.roll, &t.sigma1, &t.sigma2, &t.sigma3}) {
            ++k;
            *d = Distribution(1.0 + 0.25 * k, 0.5 + 0.125 * k, t.distribution);
        }
        t.gradient = {0.5 + n, 1.5 + n, 2.5 + n};
        setup.stress.append(t);
        ParamDfn network = filled(schema::paramDfnItems(), seed);
        network.translation = {{-1.5 - n, 2.25 + n, 3.125}};
        setup.dfn.append(network);
        setup.param0StageDesigns.append(filled(schema::stageDesignSetItems(), seed));
        setup.param0SimSequences.append(filled(schema::sequenceSetItems(), seed));
    }
    DataBase db;
    ASSERT_TRUE(writeAndParseStudy(study, db));
    ParametricStudyData back;
    ASSERT_EQ(QStringList(), db.populateParametricStudySetup(&back.ppSetup()));
    ASSERT_EQ(2, back.ppSetup().materials.size());
    ASSERT_EQ(2, back.ppSetup().fluids.size());
    ASSERT_EQ(2, back.ppSetup().stress.size());
    ASSERT_EQ(2, back.ppSetup().dfn.size());
    ASSERT_EQ(2, back.ppSetup().param0StageDesigns.size());
    ASSERT_EQ(2, back.ppSetup().param0SimSequences.size());
    for (int n = 0; n < 2; ++n) {
        const ParamMaterial& m = back.ppSetup().materials[n];
        const ParamFluid& f = back.ppSetup().fluids[n];
        expectSame(schema::paramMaterialItems(), setup.materials[n], m, "varied rock");
        expectSame(schema::paramFluidItems(), setup.fluids[n], f, "varied fluid");
        // The table compares what its items express; the spreads are sampled here directly, by a
        // deviation for the rock and a law name for the fluid.
        EXPECT_EQ(setup.materials[n].fracToughness.stdDev(), m.fracToughness.stdDev());
        EXPECT_EQ(setup.fluids[n].flowConsistencyIndex.distribution(), f.flowConsistencyIndex.distribution());
        const ParamStress& t = back.ppSetup().stress[n];
        expectSame(schema::paramStressItems(), setup.stress[n], t, "varied stress");
        EXPECT_EQ(setup.stress[n].sigma2, t.sigma2);
        EXPECT_EQ(setup.stress[n].gradient, t.gradient);
        EXPECT_EQ(setup.stress[n].roll, t.roll);
        expectSame(schema::paramDfnItems(), setup.dfn[n], back.ppSetup().dfn[n], "fracture network");
        EXPECT_EQ(setup.dfn[n].translation, back.ppSetup().dfn[n].translation);
        expectSame(schema::stageDesignSetItems(), setup.param0StageDesigns[n], back.ppSetup().param0StageDesigns[n],
                   "stage-design set");
        expectSame(schema::sequenceSetItems(), setup.param0SimSequences[n], back.ppSetup().param0SimSequences[n],
                   "sequence set");
    }
    EXPECT_EQ(QStringList(), uncoveredSetupGroup("rock properties", schema::paramMaterialItems()));
    EXPECT_EQ(QStringList(), uncoveredSetupGroup("fluid properties", schema::paramFluidItems()));
    EXPECT_EQ(QStringList(), uncoveredSetupGroup("stress properties", schema::paramStressItems()));
    EXPECT_EQ(QStringList(), uncoveredSetupGroup("dfn properties", schema::paramDfnItems()));
    EXPECT_EQ(QStringList(),
              uncoveredSetupGroup("stage design properties for merging files", schema::stageDesignSetItems()));
    EXPECT_EQ(QStringList(),
              uncoveredSetupGroup("pumping schedule properties for merging files", schema::sequenceSetItems()));
}

// The page "parametric study output" (a post-processing record) with every
// item filled, and its template items.
TEST(PageTables, theStudyOutputPageWithEveryItemFilledReadsBackEqual) {
    ParametricStudyData study;
    // Bound to the record inside study, so that filling it changes what writeAndParseStudy()
    // writes.
    PostProcess& output = study.ppOutput().postProcess;
    int seed = 0;
    fill(schema::postProcessItems(), output, seed);

    DataBase db;
    ASSERT_TRUE(writeAndParseStudy(study, db));
    ParametricStudyData back;
    ASSERT_EQ(QStringList(), db.populateParametricStudyOutput(&back.ppOutput()));
    expectSame(schema::postProcessItems(), output, back.ppOutput().postProcess, "study output");

    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(writertest::readAll(QStringLiteral(":/hf/hfconfig.xml"))));
    EXPECT_EQ(QStringList(),
              unnamedItems(pageProperties(doc, QStringLiteral("parametric study output")), schema::postProcessItems()));
}

// The page "parametric study run" with every item filled, the page's
// clamps and truncation on the way in, and its template items.
TEST(PageTables, theStudyRunPageWithEveryItemFilledReadsBackEqual) {
    ParametricStudyData study;
    ParametricStudyRun& run = study.ppRun();
    int seed = 0;
    fill(schema::studyRunItems(), run, seed);
    // Follows the fill because a refresh interval is held between 15 and 300: a small running
    // number would come back as 15, while 200 passes unchanged.
    run.setStatusRefreshInterval(200);
    // Three different numbers, so that swapped directions are noticed.
    run.doms = {3, 2, 1};
    run.setAccMode(2);

    DataBase db;
    ASSERT_TRUE(writeAndParseStudy(study, db));
    ParametricStudyData back;
    ASSERT_EQ(QStringList(), db.populateParametricStudyRun(&back.ppRun()));
    expectSame(schema::studyRunItems(), run, back.ppRun(), "study run");
    EXPECT_EQ(200, back.ppRun().statusRefreshInterval());
    EXPECT_EQ((std::array<int32_t, 3>{3, 2, 1}), back.ppRun().doms);
    EXPECT_EQ(2, back.ppRun().accMode());

    // Each row holds the text of two items and what the run must hold after reading them. The
    // fractions 2.9 and -2.9 become 2 and -2, cut towards zero, 1e300 stops at INT32_MAX and
    // -1e300 at INT32_MIN, and the intervals 3 and 301 are drawn to 15 and 300.
    const struct {
        const char* interval;
        const char* domains;
        int32_t heldInterval;
        std::array<int32_t, 3> heldDomains;
    } clamps[] = {
        {"3", "2.9,-2.9,1e300", 15, {2, -2, INT32_MAX}},
        {"301", "-1e300,0,7", 300, {INT32_MIN, 0, 7}},
    };
    for (const auto& c : clamps) {
        ParametricStudyRun r;
        // The items are read straight through the table, without a file, because a run written out
        // could not carry such texts. A fresh run per row keeps the rows independent.
        schema::studyRunItems().read(
            r, Data(QStringLiteral("status refresh interval"), KW::Int, QString::fromLatin1(c.interval)));
        schema::studyRunItems().read(
            r, Data(QStringLiteral("domain partitioning"), KW::Vector, QString::fromLatin1(c.domains)));
        EXPECT_EQ(c.heldInterval, r.statusRefreshInterval()) << c.interval;
        EXPECT_EQ(c.heldDomains, r.doms) << c.domains;
    }

    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(writertest::readAll(QStringLiteral(":/hf/hfconfig.xml"))));
    QStringList missing;
    uncovered(pageProperties(doc, QStringLiteral("parametric study run")), schema::studyRunItems(), missing, noNested);
    EXPECT_EQ(QStringList(), missing);
}
