// The menu of what can be added to a page: the tree of the registered
// prototypes by their entries' paths and sort keys, the cut-plane types
// and the clip box, registrations after construction, double clicks.

#include "PlotItemMenu.h"

#include "cassel/CutPlaneObject.h"
#include "cassel/CutPlaneRegistry.h"
#include "cassel/PlotItem.h"
#include "cassel/PlotItemRegistry.h"

#include "support/HalfSpace.h"
#include "support/StubPlotItem.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>

namespace {

using namespace morvel3d;

// Checks the tree that PlotItemMenu builds from the global plot-item and cut-plane registries.
// Registries puts fresh ones in place for a test, StubPlotItem prototypes and Cut types are
// registered in them, and the menu is then constructed on top. It has to be declared before the
// menu, so that the menu is destroyed first. The tests read the tree as text through outline or by
// path through node, then register more prototypes or emit double clicks and look at the outcome.
class Cut : public CutPlaneObject {
public:
    // One class serves for several cut types: "Plane" becomes the name and the type name, and
    // "plane" the keyword.
    explicit Cut(const QString& type) : CutPlaneObject(new testsupport::HalfSpace), type_(type) { setName(type); }
    QString getTypeName() const override { return type_; }
    QString getKeyword() const override { return type_.toLower(); }
    CutPlaneObject* clone(QObject*) const override { return new Cut(type_); }
    QString type_;
};

// Registries of the test's own for its scope; the process's come back.
struct Registries {
    // The process's pointers are saved in the initialiser list, before the body creates the
    // registries that take their place.
    explicit Registries(bool withCuts) : items(PlotItemRegistry::global_), cuts(CutPlaneRegistry::global_) {
        plotItems = new PlotItemRegistry;
        cutPlanes = withCuts ? new CutPlaneRegistry : nullptr;
        // Cleared explicitly, or the menu would find the process's cut-plane registry instead of
        // none.
        if (!withCuts) CutPlaneRegistry::global_ = nullptr;
    }
    // The saved pointers are put back last, so they hold whatever the deletions do to the globals.
    ~Registries() {
        delete plotItems;
        delete cutPlanes;
        PlotItemRegistry::global_ = items;
        CutPlaneRegistry::global_ = cuts;
    }
    // The first two are the saved globals and are not deleted here. The other two belong to the
    // test; cutPlanes is null when made without cuts, so only a test with cuts may add to it.
    PlotItemRegistry* items;
    CutPlaneRegistry* cuts;
    PlotItemRegistry* plotItems;
    CutPlaneRegistry* cutPlanes;
};

// The tree as lines: indentation by depth, text, sort key.
QStringList outline(const QTreeWidget& tree) {
    QStringList lines;
    // A std::function, because the lambda has to call itself. Parents come before their children,
    // so the lines follow the order on display: Pressure inside Fluid becomes "  Pressure [D
    // 0Pressure]".
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* node, int depth) {
        lines << QString(2 * depth, QLatin1Char(' ')) + node->text(0) + QStringLiteral(" [") + node->text(1) +
                     QStringLiteral("]");
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        walk(tree.topLevelItem(i), 0);
    return lines;
}

// Follows the path one level at a time by the text of column 0, taking the first match. It returns
// null as soon as a part is missing, which tests also use to show that a row is absent.
QTreeWidgetItem* node(const QTreeWidget& tree, const QString& path) {
    const QStringList parts = path.split('/');
    QTreeWidgetItem* at = nullptr;
    for (const QString& part : parts) {
        QTreeWidgetItem* next = nullptr;
        const int n = at ? at->childCount() : tree.topLevelItemCount();
        for (int i = 0; i < n && !next; ++i) {
            QTreeWidgetItem* c = at ? at->child(i) : tree.topLevelItem(i);
            if (c->text(0) == part) next = c;
        }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

TEST(PlotItemMenuTest, EntriesSortByPrefixOrderAsTextAndName) {
    Registries r(true);
    // The last two entries have no usable name in their paths and must add no row.
    r.plotItems->registerPrototype(new StubPlotItem("Fluid", {{"Fluid/Pressure", "fluid pressure", 3, 0},
                                                              {"Fluid/Aperture", "apertures", 4, 0},
                                                              {"//", "no path", 0, 0},
                                                              {"", "no path", 0, 0}}));
    r.plotItems->registerPrototype(new StubPlotItem("Axes", {{"Axes", "the axes", 0, 2}}));
    // The key is a prefix letter, a space, the order number and the name, compared as text. Order
    // 10 therefore comes before order 2, since "C 10Grid" is less than "C 2Axes".
    r.plotItems->registerPrototype(new StubPlotItem("Grid", {{"Grid", "the grid", 0, 10}}));
    r.cutPlanes->add(new Cut("Plane"));
    PlotItemMenu menu(nullptr, true);
    EXPECT_EQ(QStringList({"Grid [C 10Grid]", "Axes [C 2Axes]", "Fluid [D 0Fluid]", "  Aperture [D 0Aperture]",
                           "  Pressure [D 0Pressure]", "Cutting Planes [A 0Cutting Planes]", "  Plane [A 0Plane]",
                           "Clip Box [B 0Clip Box]"}),
              outline(menu))
        << "cut planes and clip box follow until the next registration";
    EXPECT_TRUE(menu.isColumnHidden(1));

    QTreeWidgetItem* pressure = node(menu, "Fluid/Pressure");
    ASSERT_NE(nullptr, pressure);
    // The row keeps the prototype's type name and the entry's type number, which together say what
    // to create. Kind 0 marks a plot item and 1 a cut plane.
    EXPECT_EQ(QStringLiteral("Fluid"), pressure->data(0, PlotItemMenu::nameRole).toString());
    EXPECT_EQ(3u, pressure->data(0, PlotItemMenu::typeRole).toUInt());
    EXPECT_EQ(0, pressure->data(0, PlotItemMenu::kindRole).toInt());
    EXPECT_EQ(QStringLiteral("fluid pressure"), pressure->toolTip(0));
    EXPECT_EQ(QStringLiteral("fluid pressure"), pressure->whatsThis(0));
    EXPECT_EQ(Qt::ItemIsEnabled, pressure->flags());
    EXPECT_EQ(QColor(Qt::green).darker(200), node(menu, "Cutting Planes/Plane")->foreground(0).color());
    EXPECT_EQ(1, node(menu, "Cutting Planes/Plane")->data(0, PlotItemMenu::kindRole).toInt());

    // a later registration joins a group, which keeps its first key, and
    // sorts the whole tree
    r.plotItems->registerPrototype(
        new StubPlotItem("Joint", {{"Fluid/Joints", "joints", 1, 7}, {"Axes", "again", 5, 1}}));
    EXPECT_EQ(QStringList({"Cutting Planes [A 0Cutting Planes]", "  Plane [A 0Plane]", "Clip Box [B 0Clip Box]",
                           "Grid [C 10Grid]", "Axes [C 2Axes]", "Fluid [D 0Fluid]", "  Aperture [D 0Aperture]",
                           "  Pressure [D 0Pressure]", "  Joints [D 7Joints]"}),
              outline(menu));
    EXPECT_EQ(QStringLiteral("Joint"), node(menu, "Axes")->data(0, PlotItemMenu::nameRole).toString())
        << "an existing leaf is overwritten";
}

TEST(PlotItemMenuTest, CutPlanesAndClipBoxNeedARegisteredCutType) {
    struct Case {
        bool registry, withType, allow;
        bool planes, box;
    };
    // The clip box needs a registered cut type but ignores the allow flag; the cutting planes need
    // both. The second case, with allow off, is the one that tells them apart.
    const Case cases[] = {
        {true, true, true, true, true},
        {true, true, false, false, true},
        {true, false, true, false, false},
        {false, false, true, false, false},
    };
    for (const Case& c : cases) {
        // New registries for each case, so a type added in one cannot show up in the next.
        Registries r(c.registry);
        if (c.withType) r.cutPlanes->add(new Cut("Wedge"));
        PlotItemMenu menu(nullptr, c.allow);
        EXPECT_EQ(c.planes, node(menu, "Cutting Planes") != nullptr) << c.registry << c.withType << c.allow;
        EXPECT_EQ(c.box, node(menu, "Clip Box") != nullptr) << c.registry << c.withType << c.allow;
    }
    {
        // no plot-item registry: nothing at all
        const Registries r(true);
        r.cutPlanes->add(new Cut("Wedge"));
        PlotItemRegistry* kept = PlotItemRegistry::global_;
        // With this pointer null the menu stays empty, even though a cut type is registered and
        // allowed.
        PlotItemRegistry::global_ = nullptr;
        PlotItemMenu menu(nullptr, true);
        EXPECT_EQ(0, menu.topLevelItemCount());
        // Put back before menu and r are destroyed at the end of the block.
        PlotItemRegistry::global_ = kept;
    }
}

TEST(PlotItemMenuTest, DoubleClicksAskForThePrototypeTheCutOrTheClipBox) {
    Registries r(true);
    r.plotItems->registerPrototype(new StubPlotItem("Fluid", {{"Fluid/Pressure", "", 3, 0}}));
    r.cutPlanes->add(new Cut("Plane"));
    r.cutPlanes->add(new Cut("Octant"));
    PlotItemMenu menu(nullptr, true);
    // All three signals write to one list, so the final comparison also covers their order and any
    // extra signal.
    std::vector<QString> asked;
    QObject::connect(
        &menu, qOverload<const PlotItem*, uint>(&PlotItemMenu::selected),
        [&asked](const PlotItem* pi, uint type) { asked.push_back(pi->getTypeName() + QString::number(type)); });
    QObject::connect(&menu, qOverload<const CutPlaneObject*>(&PlotItemMenu::selected),
                     [&asked](const CutPlaneObject* cp) { asked.push_back(cp->getTypeName()); });
    QObject::connect(&menu, &PlotItemMenu::clipBoxSelected, [&asked] { asked.push_back("box"); });
    // Five rows are double-clicked but only three requests follow, as the groups Fluid and Cutting
    // Planes ask for nothing. "Fluid3" is the prototype's type name followed by the entry's type
    // 3.
    for (const char* path : {"Fluid", "Fluid/Pressure", "Cutting Planes", "Cutting Planes/Octant", "Clip Box"})
        emit menu.itemDoubleClicked(node(menu, path), 0);
    EXPECT_EQ(std::vector<QString>({"Fluid3", "Octant", "box"}), asked);
}

} // namespace
