// The layout of a plot page (the legend beside or over the scene, the
// titles' band above it) and its display command.

#include "support/EntityProbes.h"
#include "support/QtPrinters.h"

#include "Legend.h"
#include "PlotPage.h"
#include "PlotPageProperties.h"

#include "brandol/DisplayProperties.h"

#include "cassel/ClipBox.h"
#include "cassel/ClipBoxList.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QMenu>

#include <QTemporaryDir>
#include <memory>

namespace {

using morvel3d::Legend;
using morvel3d::PlotPage;

// x1, y1, x2, y2 of a rectangle with y up.
struct Box {
    // The corners are inclusive, as in QRect: a width of 1000 starting at 0 ends at 999. With y
    // up, the rectangle's top() is its lower edge on the screen.
    int x1, y1, x2, y2;
};
Box boxOf(const QRect& r) { return {r.left(), r.top(), r.right(), r.bottom()}; }
bool operator==(const Box& a, const Box& b) { return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2; }
// Lets a failed comparison print the four numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.x1 << ", " << b.y1 << ", " << b.x2 << ", " << b.y2 << ")";
}

TEST(PlotPageLayout, theLegendTakesItsSideOrFloatsOverTheScene) {
    struct Case {
        const char* what;
        int placement;
        bool show;
        Box legend, port;
    };
    // Placement and size are percentages of the 1000 x 600 window. A width of 25 gives 250 pixels,
    // 0 to 249 on the left. Floating at 10, 20 with size 30 x 40 starts at 100, 120 and spans 300
    // x 240, so it ends at 399, 359. A hidden legend gets the rectangle of the whole port.
    const Case cases[] = {
        {"left", Legend::Left, true, {0, 0, 249, 599}, {249, 0, 999, 599}},
        {"right", Legend::Right, true, {750, 0, 999, 599}, {0, 0, 749, 599}},
        {"floating", Legend::Floating, true, {100, 120, 399, 359}, {0, 0, 999, 599}},
        {"hidden", Legend::Left, false, {0, 0, 999, 599}, {0, 0, 999, 599}},
        {"unknown placement: stays floating", 7, true, {100, 120, 349, 359}, {0, 0, 999, 599}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlotPage page(20, "Layout.plt", false);
        Legend* legend = page.getLegend();
        ASSERT_NE(nullptr, legend);
        // Gives a known placement first, so that the unknown value 7 set further down has
        // something to leave in place.
        legend->setPlacement(Legend::Floating);
        legend->setHeight(40);
        legend->setWidth(c.placement == Legend::Floating ? 30 : 25);
        legend->setX(10);
        legend->setY(20);
        legend->setPlacement(c.placement);
        legend->setShow(c.show);
        // The extents are computed from the window size, so it has to be set before
        // calcPortExtent().
        page.setWindowSize(QSize(1000, 600));
        page.calcPortExtent();
        EXPECT_EQ(c.legend, boxOf(legend->getExtentRect()));
        EXPECT_EQ(c.port, boxOf(page.port()));
    }
}

TEST(PlotPageLayout, titlesTakeABandAtTheTopOfThePort) {
    struct Case {
        const char* what;
        bool job, view;
    };
    const Case cases[] = {{"job title", true, false}, {"view title", false, true}, {"both", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlotPage page(21, "Titles.plt", false);
        // Without the legend the titles are the one thing that cuts into the port.
        page.setLegendShown(false);
        auto* p = page.getProperties();
        p->getJobTitle()->setBool(c.job);
        p->getViewTitle()->setBool(c.view);
        p->getViewTitle()->setText(QString()); // on but empty: the band stays
        page.setWindowSize(QSize(800, 500));
        page.calcPortExtent();
        // The fonts are asked for at 800, the width of the window, so that these metrics match the
        // ones the layout uses.
        const QFontMetrics job(p->getJobTitle()->getFont(800)), view(p->getViewTitle()->getFont(800));
        int band = 0;
        // A title takes its line spacing and a quarter of its height, and a title on its own gets
        // a second quarter. With spacing 20 and height 18 the integer quarter is 4, so one title
        // needs 28 and two such titles 48.
        if (c.job) band += job.lineSpacing() + job.height() / 4 + (c.view ? 0 : job.height() / 4);
        if (c.view) band += view.lineSpacing() + view.height() / 4 + (c.job ? 0 : view.height() / 4);
        EXPECT_EQ((Box{0, 499 - band, 799, 499}), boxOf(page.getTitleRect()));
        EXPECT_EQ((Box{0, 0, 799, 499 - band}), boxOf(page.port()));
        EXPECT_EQ(boxOf(page.port()), boxOf(page.getLegend()->getExtentRect())); // hidden: the final port
    }
}

TEST(PlotPageLayout, displayCommandTakesDisplayKeywordsAndTheName) {
    QTemporaryDir dir;
    PlotPage page(22, dir.filePath("Named.plt"), false);
    page.initialize();
    // One call to modify() takes one keyword with its value, so the first reads "movieactive on",
    // the second "name Renamed", and the third meets "bogus" and returns false.
    testsupport::Words words("movieactive on name Renamed bogus");
    EXPECT_TRUE(page.modify(words));
    EXPECT_TRUE(page.getProperties()->getMovie());
    EXPECT_TRUE(page.modify(words));
    EXPECT_EQ("Renamed", page.getShortName());
    EXPECT_FALSE(page.modify(words));

    // The base page refuses the name keyword and stays "Base", even though the same words rename
    // an ordinary page.
    PlotPage base(23, QString(), true);
    testsupport::Words name("name Other");
    EXPECT_FALSE(base.modify(name));
    EXPECT_EQ("Base", base.getShortName());
    const QStringList help = page.getHelp();
    EXPECT_TRUE(help.contains("[3] Name /string/"));
    EXPECT_TRUE(help.first().startsWith("[WHERE] (display)"));
}

TEST(PlotPageLayout, addingAClipBoxMarksThePageChanged) {
    PlotPage page(24, "Boxes.plt", false);
    page.initialize();
    // The flag has to be clear before the box is added, or the check after it would prove nothing.
    EXPECT_FALSE(page.getModified());
    page.addClipBox(new morvel3d::ClipBox);
    EXPECT_TRUE(page.getModified());
    EXPECT_EQ(1, page.getClipBoxList()->size());
    page.setLegendShown(false);
    EXPECT_FALSE(page.getLegendShown());
}

} // namespace

namespace {

TEST(PlotPageMenu, offersTheModulesActionsThenThePagesOwn) {
    // Declared before the page so that it outlives both the page and the menu, whose picking entry
    // works on it.
    morvel3d::GlobalDisplayProperties global(nullptr, false);
    PlotPage page(25, "Menu.plt", false);
    QAction close("Close Plot");
    // The slot runs inside the signal, so the list is filled by the time the page goes on building
    // the menu. The menu does not own the close action, which lives on the stack.
    QObject::connect(&page, &PlotPage::requestActionList, [&](QList<QAction*>* list) { *list << &close; });
    // The caller owns the returned menu and has to delete it.
    std::unique_ptr<QMenu> menu(page.buildContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ((QStringList{"Close Plot", "-", "-", "Rename...", "Picking", "Sketch Mode", "-", "System Info"}), texts);
    // Index 4 counts the separators: the close action, two separators and "Rename..." come before
    // it.
    QAction* picking = menu->actions()[4];
    // The entry and the global property must follow each other both ways: checking the entry sets
    // the property, and clearing the property unchecks the entry.
    picking->setChecked(true);
    EXPECT_TRUE(global.getPickingRender());
    global.setPickingRender(false);
    EXPECT_FALSE(picking->isChecked());
}

} // namespace
