// The page base: its title and modified flag with their notices, its
// activation, and a page destroyed before its dock, which the dock then
// no longer reaches; the main window's relays of file notices and the
// project page's tabs.

#include "support/QtPrinters.h"

#include "brandol/FileListModel.h"
#include "brandol/MainWindow.h"
#include "brandol/MorvelDockWidget.h"
#include "brandol/Page.h"
#include "brandol/ProjectPage.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>
#include <QTabWidget>

namespace {

using morvel3d::MorvelDockWidget;
using morvel3d::Page;

// Exercises pages, docks, the main window and the project page through their public calls and
// signals, with signal spies recording what is announced. A page reports changes of its title and
// modified flag, a dock and its page refer to each other and must let go when either dies, and the
// main window passes file notices on as signals of its own. The active dock, the dock list, the
// main window and the project page are reachable through static members, so the objects of one
// test must be gone before the next.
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
    // The star appears only in the menu name, which is why a change of the flag also counts as a
    // title change below.
    EXPECT_EQ("Model State*", page.getMenuName());
    page.setModified(false);
    // Taking entries off the front checks their order. Three calls gave two signals, as the
    // repeated true changed nothing.
    EXPECT_EQ((QList<QVariant>{true}), modified.takeFirst());
    EXPECT_EQ((QList<QVariant>{false}), modified.takeFirst());
    EXPECT_TRUE(modified.isEmpty());
    EXPECT_EQ(3, titles.count()); // the title, then each change of the flag
    // The page is not active yet, so this call must stay silent; the single activation counted
    // comes from the next line.
    page.setActive(false);
    page.setActive(true);
    ASSERT_EQ(1, activated.count());
    // The signal carries the interface pointer, which with several base classes can differ in
    // address from the Page pointer, hence the cast before comparing.
    EXPECT_EQ(static_cast<morvel3d::IPage*>(&page), activated[0][0].value<morvel3d::IPage*>());
}

TEST(Page, aPageDestroyedBeforeItsDockIsReleasedFromIt) {
    auto* page = new Page(false);
    page->setPageTitle("Edit run.dat");
    auto* dock = new MorvelDockWidget(page);
    EXPECT_EQ(dock, page->getDock());
    dock->activate(false);
    EXPECT_EQ(dock, MorvelDockWidget::getActive());
    // Deleting the page first has to clear both the dock's pointer and the static active dock, or
    // the calls below would reach a destroyed page.
    delete page;
    EXPECT_EQ(nullptr, dock->getPage());
    EXPECT_EQ(nullptr, MorvelDockWidget::getActive());
    dock->activate(true); // nothing left to activate
    // The action belongs to the dock's side and outlives the page, so a user could still trigger
    // it; with no page it must do nothing.
    dock->getAction()->trigger();
    delete dock;

    // the usual order: the dock takes its page with it
    auto* other = new MorvelDockWidget(new Page(false));
    delete other;
    // The deleted pointer is only compared as an address and never followed.
    EXPECT_FALSE(MorvelDockWidget::getList().contains(other));
}

// What a page tells about its file, with the arguments the pages give.
class Notices : public QObject {
    Q_OBJECT

signals:
    // Connections by name compare signatures as text at run time. Changing a parameter type here
    // therefore still compiles and shows up only as a failed connect below.
    void saveNotice(const QString& path, const QString& module);
    void renameNotice(const QString& oldPath, const QString& newPath, const QString& module);
    void closeNotice(const QString& path, const QString& module, const QVariant& data);
};

TEST(MainWindow, relaysTheFileNoticesOfPagesAndModules) {
    morvel3d::MainWindow window;
    EXPECT_EQ(&window, morvel3d::MainWindow::global_);
    Notices page;
    // connected by name, as pages and modules connect them
    ASSERT_TRUE(QObject::connect(&page, SIGNAL(saveNotice(const QString&, const QString&)), &window,
                                 SLOT(sendFileOpenedSignal(const QString&, const QString&))));
    ASSERT_TRUE(QObject::connect(&page, SIGNAL(renameNotice(const QString&, const QString&, const QString&)), &window,
                                 SLOT(sendFileRenamedSignal(const QString&, const QString&, const QString&))));
    ASSERT_TRUE(QObject::connect(&page, SIGNAL(closeNotice(const QString&, const QString&, const QVariant&)), &window,
                                 SLOT(sendFileClosedSignal(const QString&, const QString&, const QVariant&))));
    QSignalSpy opened(&window, &morvel3d::MainWindow::fileOpened), renamed(&window, &morvel3d::MainWindow::fileRenamed),
        closed(&window, &morvel3d::MainWindow::fileClosed), modified(&window, &morvel3d::MainWindow::fileModified);
    emit page.saveNotice("/p/run.dat", "Edit");
    emit page.renameNotice("/p/run.dat", "/p/run2.dat", "Edit");
    emit page.closeNotice("/p/run2.dat", "Edit", 7);
    // Called directly, since Notices has no signal for a modified file.
    window.sendFileModifiedSignal("/p/a.sav", "Save");
    ASSERT_EQ(1, opened.count());
    // The save notice has two arguments and the opened signal three, so the third arrives as an
    // invalid QVariant.
    EXPECT_EQ((QList<QVariant>{"/p/run.dat", "Edit", QVariant()}), opened[0]);
    ASSERT_EQ(1, renamed.count());
    EXPECT_EQ((QList<QVariant>{"/p/run.dat", "/p/run2.dat", "Edit"}), renamed[0]);
    ASSERT_EQ(1, closed.count());
    EXPECT_EQ(7, closed[0][2].toInt());
    ASSERT_EQ(1, modified.count());
    EXPECT_EQ("Save", modified[0][1].toString());
}

TEST(ProjectPage, holdsTheModulesListsAsTabs) {
    morvel3d::ProjectPage page;
    EXPECT_EQ(&page, morvel3d::ProjectPage::global_);
    morvel3d::FileListModel files("Data Files");
    EXPECT_EQ(0, page.addTab(files.getView(), "Data Files"));
    // A null widget is refused with -1 and adds no tab, so the count below stays at 1.
    EXPECT_EQ(-1, page.addTab(nullptr, "Nothing"));
    ASSERT_EQ(1, page.tabs()->count());
    EXPECT_EQ("Data Files", page.tabs()->tabText(0));
    // The title also becomes the widget's object name, by which it can be found again.
    EXPECT_EQ("Data Files", page.tabs()->widget(0)->objectName());
    EXPECT_TRUE(page.isAncestorOf(page.tabs()->widget(0)));
}

} // namespace

#include "PageTest.moc"
