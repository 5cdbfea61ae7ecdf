// The plot module's entry in the main window's control panel: the panel
// shows it from the module's initialisation, the entry follows the page
// activated last, what the panel's menu adds lands on that page and in its
// list, the list's menu removes it, a page's mouse-over lines reach the
// information set, and the panel going first (as in the main window)
// leaves the module working.

#include "ControlPanelEntryPlotPage.h"
#include "ControlSetInfo.h"
#include "ControlSetItem.h"
#include "ControlSetView.h"
#include "PlotItemList.h"
#include "PlotItemMenu.h"
#include "PlotModule.h"
#include "PlotPage.h"
#include "TextDisplay.h"

#include "brandol/ControlPanel2.h"
#include "cassel/ClipBoxList.h"
#include "cassel/CutPlaneList.h"
#include "cassel/CutPlaneObject.h"
#include "cassel/CutPlaneRegistry.h"
#include "cassel/PlotItemRegistry.h"

#include "support/StubPlotItem.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace morvel3d;

// A stub whose clones are stubs of its kind, so the module can add it.
class Clonable : public StubPlotItem {
public:
    Clonable() : StubPlotItem(QStringLiteral("Marker"), {{QStringLiteral("Points/Marker"), QString(), 0, 0}}) {}
    PlotItem* getClone(QObject* parent) const override {
        auto* item = new Clonable;
        item->setParent(parent);
        return item;
    }
};

// The program's module: cut planes offered in the menu.
class ShellModule : public PlotModule {
public:
    ShellModule() { setAllowCutPlanes(true); }
};

// A registry with the clonable prototype, the panel, then the module, in
// a fresh current directory.
class PlotPanelTest : public testing::Test {
protected:
    PlotPanelTest() : old_(QDir::currentPath()) {
        QDir::setCurrent(dir_.path());
        registry_.reset(new PlotItemRegistry);
        registry_->registerPrototype(new Clonable);
        panel_.reset(new ControlPanel2);
        module_.reset(new ShellModule);
        module_->initialize();
    }
    ~PlotPanelTest() override {
        module_->resetProject();
        module_.reset();
        delete PlotPage::base_;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        panel_.reset();
        registry_.reset();
        QDir::setCurrent(old_);
    }

    ControlSetItem* itemSet() const { return module_->getControlPanelEntry()->itemSet(); }
    PlotItemList* shownList() const { return qobject_cast<PlotItemList*>(itemSet()->listStack()->currentWidget()); }
    QStringList rows() const {
        QStringList texts;
        if (PlotItemList* list = shownList())
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                texts << list->topLevelItem(i)->text(PlotItemList::TextColumn);
        return texts;
    }
    // Double-clicks the menu's node at path ("group/name").
    bool choose(const QString& path) const {
        PlotItemMenu* menu = itemSet()->menu();
        QTreeWidgetItem* at = nullptr;
        for (const QString& part : path.split(QLatin1Char('/'))) {
            QTreeWidgetItem* next = nullptr;
            const int n = at ? at->childCount() : menu->topLevelItemCount();
            for (int i = 0; i < n && !next; ++i) {
                QTreeWidgetItem* c = at ? at->child(i) : menu->topLevelItem(i);
                if (c->text(0) == part) next = c;
            }
            if (!next) return false;
            at = next;
        }
        emit menu->itemDoubleClicked(at, 0);
        return true;
    }

    QTemporaryDir dir_;
    QString old_;
    std::unique_ptr<PlotItemRegistry> registry_;
    std::unique_ptr<ControlPanel2> panel_;
    std::unique_ptr<PlotModule> module_;
};

TEST_F(PlotPanelTest, thePanelShowsTheEntryWithItsThreeSetsAndFollowsThePageActivatedLast) {
    ControlPanelEntryPlotPage* entry = module_->getControlPanelEntry();
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(entry, panel_->currentEntry());
    EXPECT_EQ(QStringLiteral("Plot"), panel_->caption());
    for (const char* set : {"ItemControl", "ViewControl", "InfoControl"})
        EXPECT_NE(nullptr, entry->findControl(QString::fromLatin1(set))) << set;
    // the base page's list is there before any page is activated
    EXPECT_EQ(QStringList({"Legend", "Display Settings", "Global Settings"}), rows());

    PlotPage* page = module_->createPlotPage(0, QString(), false);
    ASSERT_NE(nullptr, page);
    page->setActive(true);
    EXPECT_EQ(page->getTabName(), panel_->caption());
    EXPECT_EQ(page->getView(), entry->viewSet()->view());
    EXPECT_EQ(2, itemSet()->listStack()->count());
    EXPECT_EQ(QStringLiteral("List"), itemSet()->tabs()->tabText(itemSet()->tabs()->currentIndex()));

    PlotPage::base_->setActive(true);
    EXPECT_EQ(QStringLiteral("Base"), panel_->caption());
    EXPECT_EQ(PlotPage::base_->getView(), entry->viewSet()->view());
}

TEST_F(PlotPanelTest, whatTheMenuAddsLandsOnTheCurrentPageAndInItsListAndTheListRemovesIt) {
    PlotPage* page = module_->createPlotPage(0, QString(), false);
    ASSERT_NE(nullptr, page);
    page->setActive(true);
    // the module's cut kinds, unnamed, are offered by their kinds
    const QList<QTreeWidgetItem*> groups =
        itemSet()->menu()->findItems(QStringLiteral("Cutting Planes"), Qt::MatchExactly);
    ASSERT_EQ(1, groups.size());
    QStringList kinds;
    for (int i = 0; i < groups[0]->childCount(); ++i)
        kinds << groups[0]->child(i)->text(0);
    kinds.sort();
    EXPECT_EQ(QStringList({"Octant", "Plane", "Wedge"}), kinds);

    ASSERT_TRUE(choose(QStringLiteral("Points/Marker")));
    ASSERT_TRUE(choose(QStringLiteral("Cutting Planes/Plane")));
    ASSERT_TRUE(choose(QStringLiteral("Clip Box")));
    // a group node adds nothing
    ASSERT_TRUE(choose(QStringLiteral("Points")));

    ASSERT_EQ(1, page->getPlotItemList().size());
    EXPECT_EQ(QStringLiteral("Marker"), page->getPlotItemList().get(0)->getTypeName());
    EXPECT_EQ(1, page->getCutPlaneList()->size());
    EXPECT_EQ(1, page->getClipBoxList()->size());
    EXPECT_EQ(0, PlotPage::base_->getPlotItemList().size());
    EXPECT_EQ(0, PlotPage::base_->getCutPlaneList()->size());
    const QStringList shown = rows();
    ASSERT_EQ(6, shown.size()) << shown.join(", ").toStdString();
    // the unnamed cut and clip box listed by their kinds
    EXPECT_EQ(QStringList({"Marker", "Plane", "Clip Box"}), shown.mid(0, 3));
    EXPECT_EQ(QStringList({"Legend", "Display Settings", "Global Settings"}), shown.mid(3));

    // the list's "Delete plot item" on the item's row
    PlotItemList* list = shownList();
    emit list->itemClicked(list->topLevelItem(0), PlotItemList::TextColumn);
    list->onDeletePlotItem();
    EXPECT_EQ(0, page->getPlotItemList().size());
    EXPECT_EQ(5, rows().size());
    EXPECT_FALSE(rows().contains(QStringLiteral("Marker")));
}

TEST_F(PlotPanelTest, aPagesMouseOverLinesShowInTheInformationSet) {
    PlotPage* page = module_->createPlotPage(0, QString(), false);
    ASSERT_NE(nullptr, page);
    TextDisplay* text = module_->getControlPanelEntry()->infoSet()->findChild<TextDisplay*>();
    ASSERT_NE(nullptr, text);
    const QStringList lines{QStringLiteral("Cluster 1 Pressure 2.500e+06"), QStringLiteral("Node 17")};
    emit page->mouseOverMessage(lines);
    EXPECT_EQ(lines, text->lines());
    emit PlotPage::base_->mouseOverMessage({}); // over the background
    EXPECT_TRUE(text->lines().isEmpty());
}

TEST_F(PlotPanelTest, thePanelGoingFirstLeavesTheModuleWorking) {
    panel_.reset();
    EXPECT_EQ(nullptr, module_->getControlPanelEntry());
    PlotPage* page = module_->createPlotPage(0, QString(), false);
    ASSERT_NE(nullptr, page);
    page->setActive(true);
    module_->addClipBox();
    EXPECT_EQ(1, page->getClipBoxList()->size());
    emit page->mouseOverMessage({QStringLiteral("no panel to show it")});
}

} // namespace
