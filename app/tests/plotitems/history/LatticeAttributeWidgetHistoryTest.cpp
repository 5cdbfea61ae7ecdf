// The history selection widget: which histories of the description a
// chart's HistoryType lists, under which text, and the ID a row's plus
// button gives.

#include "HistoryTestSupport.h"

#include "plotitems/history/LatticeAttributeWidgetHistory.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

using morvellattice::History;
using morvellattice::HistoryType;
using morvellattice::LatticeAttributeWidgetHistory;

namespace {

struct Row {
    quint64 id;
    QString text;
    bool operator==(const Row& o) const { return id == o.id && text == o.text; }
};

std::vector<Row> rowsOf(const LatticeAttributeWidgetHistory& w) {
    std::vector<Row> rows;
    for (int i = 0; i < w.contentCount(); ++i) {
        auto* row = qobject_cast<morvel3d::AttributeWidget*>(w.contentAt(i));
        rows.push_back({row->value().toULongLong(), row->findChild<QLineEdit*>()->text()});
    }
    return rows;
}

} // namespace

TEST(LatticeAttributeWidgetHistory, listsTheHistoriesOfItsTypeUnderTheirLabels) {
    historytest::Description d;
    d.model.histories = {historytest::history(History::FluidPressure, "p1"),
                         historytest::history(History::ClusterPressure, "cp", "1-1-1"),
                         historytest::history(History::FluidPressure, "p3"),
                         historytest::history(History::StageVolume, "volume of S2", "1-1-2", "S2"),
                         historytest::history(History::TotalVolume, "total")};
    struct Case {
        HistoryType type;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {morvellattice::HtFluidPressure, {{1, "p1"}, {3, "p3"}}},
        {morvellattice::HtClusterPressure, {{2, "W1-S1-1-1"}}},
        // a stage history is listed under its stage, whatever its name
        {morvellattice::HtStageVolume, {{4, "S2"}}},
        {morvellattice::HtClusterTemperature, {}},
        {morvellattice::HtNone34, {}},
        {morvellattice::HtNone46, {}},
        {HistoryType(58), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        QWidget parent;
        LatticeAttributeWidgetHistory w(&parent, c.type);
        EXPECT_EQ("Histories", w.title());
        EXPECT_TRUE(rowsOf(w) == c.rows);
    }
    // a press of a row's button gives its ID
    QWidget parent;
    LatticeAttributeWidgetHistory w(&parent, morvellattice::HtFluidPressure);
    qRegisterMetaType<quintptr>("quintptr");
    QSignalSpy selected(&w, &morvel3d::AttributeWidgetSelection::selected);
    w.contentAt(1)->findChild<QToolButton*>()->click();
    ASSERT_EQ(1, selected.count());
    EXPECT_EQ(quintptr(3), selected.at(0).at(0).value<quintptr>());
    // the list is made again on demand, not on a change of the description
    d.model.histories.clear();
    EXPECT_EQ(2u, rowsOf(w).size());
    w.regenerateList(morvellattice::HtFluidPressure);
    EXPECT_TRUE(rowsOf(w).empty());
}

TEST(LatticeAttributeWidgetHistory, listsNothingWithoutADescription) {
    historytest::Description d;
    d.model.histories = {historytest::history(History::FluidPressure, "p1")};
    d.kernel->setModelData(nullptr);
    QWidget parent;
    LatticeAttributeWidgetHistory w(&parent, morvellattice::HtFluidPressure);
    EXPECT_TRUE(rowsOf(w).empty());
}
