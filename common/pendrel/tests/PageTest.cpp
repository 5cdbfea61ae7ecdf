// The page base: its title and modified flag with their notices, its
// activation, and a page destroyed before its dock, which the dock then
// no longer reaches.

#include "support/QtPrinters.h"

#include "brandol/MorvelDockWidget.h"
#include "brandol/Page.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>

namespace {

using morvel3d::MorvelDockWidget;
using morvel3d::Page;

TEST(Page, titleAndModifiedFlagAreAnnouncedWhenTheyChange) {
    Page page(true);
    EXPECT_TRUE(page.isDefaultPage());
    EXPECT_TRUE(page.canBeActive());
    EXPECT_FALSE(page.canSave());
    QSignalSpy titles(&page, &Page::titleChanged), modified(&page, &Page::modifiedChanged),
        activated(&page, &Page::hasBeenActivated);
    page.setPageTitle("Model State");
    page.setPageTitle("Model State");
    EXPECT_EQ("Model State", page.getPageTitle());
    EXPECT_EQ("Model State", page.getMenuName());
    page.setModified(true);
    page.setModified(true);
    EXPECT_EQ("Model State*", page.getMenuName());
    page.setModified(false);
    EXPECT_EQ((QList<QVariant>{true}), modified.takeFirst());
    EXPECT_EQ((QList<QVariant>{false}), modified.takeFirst());
    EXPECT_TRUE(modified.isEmpty());
    EXPECT_EQ(3, titles.count()); // the title, then each change of the flag
    page.setActive(false);
    page.setActive(true);
    ASSERT_EQ(1, activated.count());
    EXPECT_EQ(static_cast<morvel3d::IPage*>(&page), activated[0][0].value<morvel3d::IPage*>());
}

TEST(Page, aPageDestroyedBeforeItsDockIsReleasedFromIt) {
    auto* page = new Page(false);
    page->setPageTitle("Edit run.dat");
    auto* dock = new MorvelDockWidget(page);
    EXPECT_EQ(dock, page->getDock());
    dock->activate(false);
    EXPECT_EQ(dock, MorvelDockWidget::getActive());
    delete page;
    EXPECT_EQ(nullptr, dock->getPage());
    EXPECT_EQ(nullptr, MorvelDockWidget::getActive());
    dock->activate(true); // nothing left to activate
    dock->getAction()->trigger();
    delete dock;

    // the usual order: the dock takes its page with it
    auto* other = new MorvelDockWidget(new Page(false));
    delete other;
    EXPECT_FALSE(MorvelDockWidget::getList().contains(other));
}

} // namespace
