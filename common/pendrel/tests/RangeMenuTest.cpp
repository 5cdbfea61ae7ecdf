// The two menus of the range dialog: what they list from the kernel, the
// clicks that choose an entry, and the named ranges stored while they are
// open.

#include "brandol/GuiRangeElement.h"
#include "brandol/GuiRangeElementMenu.h"
#include "brandol/GuiRangeElementRegistry.h"
#include "brandol/GuiRangeListMenu.h"
#include "vessik/Range.h"
#include "vessik/RangeList.h"

#include "RangeKernel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <memory>

namespace {

using namespace morvel3d;

// What the tests compare of a menu entry: the item's type and the text of column 1, as column 0
// holds the icon.
struct Row {
    int type;
    QString text;
};
std::vector<Row> rows(const QTreeWidget& tree) {
    std::vector<Row> r;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        r.push_back({tree.topLevelItem(i)->type(), tree.topLevelItem(i)->text(1)});
    return r;
}
// It stands in the same namespace as Row because comparing two vectors finds it through the type
// of their elements.
bool operator==(const Row& a, const Row& b) { return a.type == b.type && a.text == b.text; }

TEST(GuiRangeElementMenuTest, ListsTheKindsThenTheNamedRangesAndChoosesByIconOrName) {
    GuiRangeElementRegistry editors(nullptr);
    testsupport::RangeKernel kernel({"Box", "Group"}, {"Stage 1", "Stage 2"});
    ProgramInAccess held(&kernel.program);
    GuiRangeElementMenu menu;
    // The type tells the two sorts apart: 0 for a kind of element, 1 for a named range, in that
    // order.
    EXPECT_EQ((std::vector<Row>{{0, "Box"}, {0, "Group"}, {1, "Stage 1"}, {1, "Stage 2"}}), rows(menu));
    EXPECT_EQ(2, menu.columnCount());
    EXPECT_FALSE(menu.topLevelItem(0)->icon(0).isNull());

    std::vector<std::pair<QString, QString>> chosen;
    QObject::connect(&menu, &GuiRangeElementMenu::selected,
                     [&chosen](const QString& n, const QString& i) { chosen.emplace_back(n, i); });
    emit menu.itemClicked(menu.topLevelItem(0), 1);       // name column: nothing
    emit menu.itemDoubleClicked(menu.topLevelItem(0), 0); // icon column: nothing
    // An entry is chosen by a single click on its icon or a double click on its name. The two
    // signals before this one mix these up and must choose nothing.
    emit menu.itemClicked(menu.topLevelItem(1), 0);
    emit menu.itemDoubleClicked(menu.topLevelItem(3), 1);
    // A kind gives its own name and an empty second text. A named range gives "Project Range" and
    // puts its name second, the same pair that GuiRange::addElement takes.
    EXPECT_EQ((std::vector<std::pair<QString, QString>>{{"Group", ""}, {"Project Range", "Stage 2"}}), chosen);

    // a range stored while the menu is open comes later, once
    kernel.named.add(static_cast<const IRange&>(Range("Stage 3")));
    // The menu does not change inside add(): the row comes with the next events, so the count is
    // still four.
    EXPECT_EQ(4, menu.topLevelItemCount());
    QCoreApplication::processEvents();
    EXPECT_EQ((std::vector<Row>{{0, "Box"}, {0, "Group"}, {1, "Stage 1"}, {1, "Stage 2"}, {1, "Stage 3"}}), rows(menu));
}

TEST(GuiRangeListMenuTest, ListsTheNamedRangesAlsoWithoutTheKernelsKinds) {
    GuiRangeElementRegistry editors(nullptr);
    testsupport::RangeKernel kernel({"Box", "Group"}, {"Stage 1", "Stage 2"}, false);
    ProgramInAccess held(&kernel.program);
    GuiRangeElementMenu elements;
    EXPECT_EQ(0, elements.topLevelItemCount()) << "no kinds: no named ranges either";
    auto named = std::make_unique<GuiRangeListMenu>();
    // Here the named ranges have type 0, not the 1 they have in the menu of elements.
    EXPECT_EQ((std::vector<Row>{{0, "Stage 1"}, {0, "Stage 2"}}), rows(*named));

    QStringList chosen;
    QObject::connect(named.get(), &GuiRangeListMenu::selected, [&chosen](const QString& n) { chosen << n; });
    emit named->itemClicked(named->topLevelItem(1), 1);
    emit named->itemDoubleClicked(named->topLevelItem(1), 0);
    emit named->itemClicked(named->topLevelItem(1), 0);
    emit named->itemDoubleClicked(named->topLevelItem(0), 1);
    EXPECT_EQ(QStringList({"Stage 2", "Stage 1"}), chosen);

    kernel.named.add(static_cast<const IRange&>(Range("Zone")));
    QCoreApplication::processEvents();
    EXPECT_EQ(3, named->topLevelItemCount());
    // Both menus are alive, but one slot is attached: the menu left without kinds does not listen.
    EXPECT_EQ(1, kernel.named.getIContainer()->getAddedSignal().size());
    named.reset();
    EXPECT_EQ(0, kernel.named.getIContainer()->getAddedSignal().size()) << "a menu that goes leaves the signal";
    // Adding a range and running the events after the menu is gone shows that no call to it is
    // left waiting.
    kernel.named.add(static_cast<const IRange&>(Range("After")));
    QCoreApplication::processEvents();

    // no program: both empty
    ProgramInAccess none(nullptr);
    GuiRangeListMenu empty;
    EXPECT_EQ(0, empty.topLevelItemCount());
}

} // namespace
