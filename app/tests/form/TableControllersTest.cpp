// The table controllers of the model-input form: rows built from the model's
// records, the selection, and deleting, cloning and moving records, each
// keeping the table rows and the model's list in step.

#include "DepletionDomainGuiItem.h"
#include "EditWellGeometryItem.h"
#include "HfBoreholeGuiItem.h"
#include "HistoryGuiItem.h"
#include "JointsetGuiItem.h"
#include "SeamGuiItem.h"
#include "SimSequenceItem.h"
#include "TwoColumnTableReader.h"

#include "OkAnswer.h"
#include "TableCells.h"

#include "model/JointSetStat.h"
#include "model/ModelData.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

namespace ml = morvellattice;

namespace {

template <class Item> struct Bound {
    explicit Bound(ml::ModelData* model, bool fieldUnits = false) : item(model, fieldUnits, nullptr) {
        item.setupTable(&view);
        item.populate();
    }
    QTableView view;
    Item item;
};

ml::History history(const char* name) {
    ml::History h;
    h.name = QString::fromLatin1(name);
    return h;
}

TEST(TableControllers, deleteRemovesTheSelectedRowsFromTheBottomUp) {
    ml::ModelData model;
    for (const char* name : {"h0", "h1", "h2", "h3", "h4", "h5"})
        model.histories.push_back(history(name));
    Bound<HistoryGuiItem> table(&model);
    ASSERT_EQ(6, table.view.model()->rowCount());
    selectRows(table.view, {2, 5});
    EXPECT_EQ((QList<int>{2, 5}), table.item.selectedRows());
    table.item.deleteRows();
    ASSERT_EQ(4u, model.histories.size());
    const char* const kept[] = {"h0", "h1", "h3", "h4"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(QLatin1String(kept[i]), model.histories[size_t(i)].name);
        EXPECT_EQ(model.histories[size_t(i)].label(&model, model.histories[size_t(i)].location, false),
                  cellText(table.view, i, 0));
    }
}

TEST(TableControllers, aSelectionOfSomeColumnsSelectsNoRow) {
    ml::ModelData model;
    model.boreholes.resize(3);
    Bound<HfBoreholeGuiItem> table(&model);
    table.view.selectionModel()->select(
        QItemSelection(table.view.model()->index(1, 0), table.view.model()->index(1, 2)), QItemSelectionModel::Select);
    EXPECT_TRUE(table.item.selectedRows().isEmpty());
    table.item.deleteRows();
    table.item.cloneRows();
    EXPECT_EQ(3u, model.boreholes.size());
}

TEST(TableControllers, clearAndRefreshKeepTheHeader) {
    ml::ModelData model;
    model.boreholes.resize(2);
    Bound<HfBoreholeGuiItem> table(&model);
    table.item.clearRows();
    EXPECT_EQ(0, table.view.model()->rowCount());
    EXPECT_EQ(QStringLiteral("Injec Rate"), table.view.model()->headerData(4, Qt::Horizontal).toString());
    model.boreholes.clear();
    table.item.refresh();
    EXPECT_EQ(0, table.view.model()->rowCount());
    EXPECT_EQ(5, table.view.model()->columnCount());
}

// A column is never narrower than its title ("Injec Rate", "Segments"),
// whatever the header's font.
TEST(TableControllers, columnsAreAsWideAsTheirTitles) {
    ml::ModelData model;
    model.boreholes.resize(1);
    for (const int points : {0, 16}) {
        QTableView view;
        if (points > 0) {
            QFont font = view.horizontalHeader()->font();
            font.setPointSize(points);
            view.horizontalHeader()->setFont(font);
        }
        HfBoreholeGuiItem item(&model, false, nullptr);
        item.setupTable(&view);
        const QHeaderView* header = view.horizontalHeader();
        for (int column = 0; column < view.model()->columnCount(); ++column)
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column))
                << points << " pt: " << view.model()->headerData(column, Qt::Horizontal).toString().toStdString();
    }
}

TEST(TableControllers, rowsShowTheRecordsAsStored) {
    ml::ModelData model;
    ml::HfBorehole borehole;
    borehole.name = QStringLiteral("W1");
    borehole.segments.resize(3);
    borehole.radius = 0.1;
    borehole.pipingRate = 2;
    borehole.injectionRate = 0.05;
    model.boreholes.push_back(borehole);
    Bound<HfBoreholeGuiItem> boreholes(&model);
    const char* const boreholeCells[] = {"W1", "3", "0.100", "2.00000", "0.05000"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(QLatin1String(boreholeCells[c]), cellText(boreholes.view, 0, c));

    auto* closed = new ml::Seam;
    closed->setSeamType(ml::Seam::ClosedVolume);
    closed->setShape(2);
    closed->setOrigin(DVect3(0.000012345, 1500.0, -2.5));
    auto* plane = new ml::Seam;
    plane->setShape(5);
    model.seams.push_back(closed);
    model.seams.push_back(plane);
    Bound<SeamGuiItem> seams(&model, true);
    EXPECT_EQ(QStringLiteral("Closed volume seam, Triangular"), cellText(seams.view, 0, 2));
    EXPECT_EQ(QStringLiteral("Infinite plane seam, "), cellText(seams.view, 1, 2));
    EXPECT_EQ(QStringLiteral("1.2345e-05"), cellText(seams.view, 0, 3));
    EXPECT_EQ(QStringLiteral("1500"), cellText(seams.view, 0, 4));
    EXPECT_EQ(QStringLiteral("East(ft)"), seams.view.model()->headerData(3, Qt::Horizontal).toString());
    EXPECT_FALSE(seams.view.model()->index(0, 0).flags() & Qt::ItemIsEditable);
}

// A seam that a history accumulates its stimulated area on cannot go.
TEST(TableControllers, seamUsedByALayerHistoryStays) {
    for (const bool byLayer : {true, false}) {
        SCOPED_TRACE(byLayer);
        ml::ModelData model;
        for (int i = 0; i < 5; ++i) {
            auto* seam = new ml::Seam;
            seam->setMaterial("rock" + std::to_string(i));
            model.seams.push_back(seam);
        }
        model.histories = {history("a"), history("b"), history("sheared")};
        model.histories[2].type = ml::History::StimulatedAreaShear;
        model.histories[2].stimulatedAreaLayer = 1;
        model.histories[2].accumulateByLayer = byLayer;
        Bound<SeamGuiItem> table(&model);
        selectRows(table.view, {1, 4});
        QString text;
        const auto answer = answerOk(text);
        table.item.deleteRows();
        if (byLayer) {
            EXPECT_EQ(QStringLiteral("Seam (2-rock1)  is used in history (3-sheared)\nYou must delete/change the "
                                     "history record before deleting seam records"),
                      text);
            EXPECT_EQ(5u, model.seams.size());
            EXPECT_EQ(5, table.view.model()->rowCount());
        } else {
            EXPECT_TRUE(text.isEmpty());
            EXPECT_EQ(3u, model.seams.size());
            EXPECT_EQ(3, table.view.model()->rowCount());
            EXPECT_EQ("rock2", model.seams[1]->material());
        }
    }
}

TEST(TableControllers, clonesTakeNewIdentifiersFromTheBottomUp) {
    ml::ModelData model;
    for (int i = 0; i < 3; ++i) {
        auto* seam = new ml::Seam;
        seam->setLabel(QStringLiteral("s%1").arg(i));
        seam->setSeamId(i + 1);
        model.seams.push_back(seam);
    }
    model.seamIdCounter = 3;
    Bound<SeamGuiItem> table(&model);
    selectRows(table.view, {0, 2});
    table.item.cloneRows();
    ASSERT_EQ(5u, model.seams.size());
    EXPECT_EQ(QStringLiteral("s2"), model.seams[3]->label());
    EXPECT_EQ(4, model.seams[3]->seamId());
    EXPECT_EQ(QStringLiteral("s0"), model.seams[4]->label());
    EXPECT_EQ(5, model.seams[4]->seamId());
    EXPECT_EQ(QStringLiteral("s0"), cellText(table.view, 4, 0));
}

TEST(TableControllers, depletionCloneIsNamedByItsPosition) {
    ml::ModelData model;
    model.depletionSpecifications.resize(2);
    model.depletionSpecifications[0].name = QStringLiteral("north");
    model.depletionSpecifications[0].pressureDrop = 1.5;
    Bound<DepletionSpecGuiItem> table(&model);
    EXPECT_EQ(QStringLiteral("1.500"), cellText(table.view, 0, 8));
    selectRows(table.view, {0});
    table.item.cloneRows();
    ASSERT_EQ(3u, model.depletionSpecifications.size());
    EXPECT_EQ(QStringLiteral("3"), model.depletionSpecifications[2].name);
    EXPECT_EQ(1.5, model.depletionSpecifications[2].pressureDrop);
}

TEST(TableControllers, deletedJointSetLeavesTheClusters) {
    ml::ModelData model;
    for (int id : {6, 7}) {
        auto* set = new ml::JointSetStat;
        set->itemId = id;
        model.jointSets.push_back(set);
    }
    model.boreholes.resize(1);
    model.boreholes[0].segments.resize(2);
    for (ml::Segment& segment : model.boreholes[0].segments) {
        segment.clusters.resize(1);
        segment.clusters[0].jointSetIncludeList = {3, 7};
    }
    Bound<JointsetGuiItem> table(&model);
    selectRows(table.view, {1});
    table.item.deleteRows();
    ASSERT_EQ(1u, model.jointSets.size());
    EXPECT_EQ(6, model.jointSets[0]->itemId);
    for (const ml::Segment& segment : model.boreholes[0].segments)
        EXPECT_EQ((std::set<uint32_t>{3}), segment.clusters[0].jointSetIncludeList);
}

TEST(TableControllers, sequencesMoveOneRowAtATime) {
    ml::ModelData model;
    for (const char* name : {"a", "b", "c"}) {
        ml::SimSequence sequence;
        sequence.name = QString::fromLatin1(name);
        model.simSequences.push_back(sequence);
    }
    QPushButton up, down;
    up.setEnabled(false);
    SimSequenceItem item(&model, false, nullptr);
    QTableView view;
    item.setMoveButtons(&up, &down);
    item.setupTable(&view);
    item.populate();
    EXPECT_TRUE(up.isEnabled());
    EXPECT_EQ(QStringLiteral("a-"), cellText(view, 0, 0));

    selectRows(view, {2});
    item.moveUp();
    const auto names = [&] {
        QStringList n;
        for (const ml::SimSequence& s : model.simSequences)
            n << s.name;
        for (int r = 0; r < view.model()->rowCount(); ++r)
            EXPECT_EQ(n[r] + QLatin1Char('-'), cellText(view, r, 0));
        return n.join(QString());
    };
    EXPECT_EQ(QStringLiteral("acb"), names());
    view.selectionModel()->clearSelection();
    selectRows(view, {0});
    item.moveDown();
    EXPECT_EQ(QStringLiteral("cab"), names());
    EXPECT_EQ((QList<int>{1}), item.selectedRows());

    view.selectionModel()->clearSelection();
    QString text;
    const auto answer = answerOk(text);
    item.moveDown();
    EXPECT_EQ(QStringLiteral("Please select a 'Simulation Sequence' item to move down"), text);

    selectRows(view, {0, 1, 2});
    item.deleteRows();
    EXPECT_TRUE(model.simSequences.isEmpty());
    EXPECT_FALSE(up.isEnabled());
    EXPECT_FALSE(down.isEnabled());
}

TEST(TableControllers, trajectoryRowsAreKeyedByName) {
    ml::ModelData model;
    model.wellGeometries["W1"].name = "W1";
    model.wellGeometries["W1"].radius = 0.1;
    model.wellGeometries["W2"].name = "W2";
    Bound<EditWellGeometryItem> table(&model);
    EXPECT_EQ(QStringLiteral("0.10000"), cellText(table.view, 0, 1));
    selectRows(table.view, {1});
    table.item.cloneRows();
    ASSERT_EQ(3u, model.wellGeometries.size());
    const QString clone = cellText(table.view, 2, 0);
    EXPECT_TRUE(clone.startsWith(QStringLiteral("W2-"))) << clone.toStdString();
    EXPECT_TRUE(clone.endsWith(QStringLiteral("-clone"))) << clone.toStdString();
    EXPECT_EQ(1u, model.wellGeometries.count(clone.toStdString()));
    table.view.selectionModel()->clearSelection();
    selectRows(table.view, {0});
    table.item.deleteRows();
    EXPECT_EQ(0u, model.wellGeometries.count("W1"));
    EXPECT_EQ(2, table.view.model()->rowCount());
}

TEST(TwoColumnTableReader, readsSortsAndDropsRepeatedKeys) {
    struct Case {
        const char* content;
        int columns;
        std::vector<DVect3> rows;
        const char* report; // after the file name
    };
    const char* const sorted =
        "'.\nNumber of records stored on table %2\nsecond column was sorted in ascending order\n";
    const Case cases[] = {
        {"", 2, {}, "0|0|"},
        {"; comment\n\n;another\n", 2, {}, "0|0|"},
        {"3 30\r\n1\t10\r\n2   20\r\n", 2, {{1, 10, 0}, {2, 20, 0}, {3, 30, 0}}, "3|3|"},
        {"5 2\n7 2\n", 2, {{5, 2, 0}}, "2|1|Duplicate value on second column = (2) record will be skipped"},
        {"1.5,2.5\n", 2, {{0, 0, 0}}, "1|1|"},
        {"1e3 0.5 9\n", 2, {{1000, 0.5, 0}}, "1|1|"},
        {"1e3 0.5 9\n", 3, {{1000, 0.5, 9}}, "1|1|"},
        {" ;x\n   \n", 2, {{0, 0, 0}}, "2|1|Duplicate value on second column = (0) record will be skipped"},
        {"4 two\n", 2, {{4, 0, 0}}, "1|1|"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const QString path = dir.filePath(QStringLiteral("table.dat"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        std::vector<DVect3> table{{9, 9, 9}};
        QString text;
        const auto answer = answerOk(text);
        TwoColumnTableReader::readFile(nullptr, table, path, 1, c.columns);
        ASSERT_EQ(c.rows.size(), table.size());
        for (size_t i = 0; i < table.size(); ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(c.rows[i][k], table[i][k]);
        const QStringList report = QString::fromLatin1(c.report).split(QLatin1Char('|'));
        EXPECT_EQ(QStringLiteral("Read %1 lines from file '").arg(report[0]) + path +
                      QString::fromLatin1(sorted).arg(report[1]) + report[2],
                  text);
    }
}

TEST(TwoColumnTableReader, anUnreadableFileKeepsTheTable) {
    std::vector<DVect3> table{{1, 2, 0}};
    QString text;
    const auto answer = answerOk(text);
    TwoColumnTableReader::readFile(nullptr, table, QStringLiteral("/nonexistent/table.dat"), 1, 2);
    EXPECT_EQ(QStringLiteral("Error opening file '/nonexistent/table.dat'"), text);
    EXPECT_EQ(1u, table.size());
}

TEST(TwoColumnTableReader, tableCellsInExponentFormat) {
    QTableView view;
    auto* items = new QStandardItemModel(0, 2, &view);
    view.setModel(items);
    fillTableFromRows({{1000, 0.5, 7}}, &view, 2);
    ASSERT_EQ(1, items->rowCount());
    EXPECT_EQ(QStringLiteral("1.000000000e+03"), items->item(0, 0)->text());
    EXPECT_EQ(QStringLiteral("5.000000000e-01"), items->item(0, 1)->text());
    EXPECT_FALSE(items->item(0, 0)->flags() & Qt::ItemIsEditable);
}

} // namespace
