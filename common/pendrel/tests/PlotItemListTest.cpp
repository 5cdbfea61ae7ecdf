// The list of what a plot page shows: its rows and their order, the icon
// clicks, the selection and the page's interactive target, the menus and
// the row they act on, rebuilding and renaming.

#include "PlotItemList.h"
#include "Legend.h"
#include "PlotPage.h"

#include "cassel/ClipBox.h"
#include "cassel/ClipBoxList.h"
#include "cassel/CutPlaneList.h"
#include "cassel/CutPlaneObject.h"
#include "cassel/GuiRange.h"
#include "cassel/PlotItem.h"

#include "support/HalfSpace.h"
#include "support/StubPlotItem.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

using namespace morvel3d;

// Runs a PlotItemList against a real PlotPage and compares its rows, icons, signals and menus with
// what the page holds. Fixture fills the page first and creates the list last, so the list has to
// pick up contents that already exist. Tests address rows by index: items, cut planes, clip boxes,
// then the fixed rows, so an added clip box moves the fixed rows down by one. Input arrives as
// mouse and context-menu events on the viewport or as direct slot calls, and results are read from
// signal spies, the page's interactive target and the row last clicked.
class Half : public CutPlaneObject {
public:
    // The starting normal differs from the (0, 1, 1) set in the selection test, so that call is a
    // real edit.
    Half() : CutPlaneObject(new testsupport::HalfSpace) { setNormal(0, {0, 0, 1}); }
    QString getTypeName() const override { return QStringLiteral("Plane"); }
    QString getKeyword() const override { return QStringLiteral("plane"); }
    CutPlaneObject* clone(QObject*) const override { return new Half; }
};

// QIcon has no equality operator, so icons are compared as pixels, both sides rendered at the same
// size. A null icon gives a null image.
QImage iconImage(const QIcon& icon) { return icon.pixmap(16, 16).toImage(); }
QImage resourceImage(const char* name) { return iconImage(QIcon(QString::fromLatin1(name))); }

// A page with two items (the first drawing through a range) and a cut
// plane, and its list shown.
struct Fixture {
    Fixture() : page(31, QStringLiteral("Listed.plt"), false) {
        page.initialize();
        contour = new StubPlotItem(QStringLiteral("Contour"), {}, true, QStringLiteral("Contour Item"));
        springs = new StubPlotItem(QStringLiteral("Springs"), {}, false, QStringLiteral("Springs Item"));
        page.addItem(contour);
        page.addItem(springs);
        plane = new Half;
        plane->setName(QStringLiteral("Plane 1"));
        page.addCutPlane(plane);
        // QSignalSpy can only record arguments whose types the meta-object system knows, so the
        // pointer types are registered before a spy is made.
        qRegisterMetaType<PlotItem*>();
        qRegisterMetaType<PlotPage*>();
        qRegisterMetaType<CutPlaneObject*>();
        qRegisterMetaType<ClipBox*>();
        list = new PlotItemList(nullptr, &page);
        // The clicks need laid-out rows, and the height leaves empty space below them for the
        // context-menu test.
        list->resize(300, 400);
        list->show();
    }
    // The destructor body runs before the members are destroyed, so the list goes while its page
    // still exists.
    ~Fixture() { delete list; }
    QTreeWidgetItem* row(int i) const { return list->topLevelItem(i); }
    // A point three pixels into the column at the row's mid-height, in viewport coordinates as
    // mouseClick on the viewport expects. Column 0 holds the on/off icon, 1 the range icon and 2
    // the text.
    QPoint at(int i, int column) const {
        const QRect r = list->visualItemRect(row(i));
        return QPoint(list->columnViewportPosition(column) + 3, r.center().y());
    }
    void click(int i, int column) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at(i, column));
    }
    InteractiveTarget* target() const { return page.getInteractiveTarget(); }

    PlotPage page;
    StubPlotItem* contour;
    StubPlotItem* springs;
    Half* plane;
    PlotItemList* list;
};

TEST(PlotItemListTest, RowsFollowTheItemsPlanesBoxesThenTheFixedRows) {
    Fixture f;
    // A null object stands for a fixed row, and an invalid colour, written {}, means the colour is
    // not compared.
    struct Row {
        int type;
        QString text;
        const void* object;
        QColor colour;
    };
    const QColor object = QColor(Qt::green).darker(200), fixed = QColor(Qt::blue);
    // The count is asserted first so that row(i) is not null in the loop. A failed ASSERT leaves
    // only this lambda; the test itself goes on.
    auto check = [&f](const std::vector<Row>& rows) {
        ASSERT_EQ(int(rows.size()), f.list->topLevelItemCount());
        for (int i = 0; i < int(rows.size()); ++i) {
            QTreeWidgetItem* r = f.row(i);
            EXPECT_EQ(rows[i].type, r->type()) << i;
            EXPECT_EQ(rows[i].text, r->text(PlotItemList::TextColumn)) << i;
            // A row keeps the address of its object as an integer under Qt::UserRole; for the
            // fixed rows that is 0.
            EXPECT_EQ(quint64(quintptr(rows[i].object)),
                      r->data(PlotItemList::ObjectColumn, Qt::UserRole).toULongLong())
                << i;
            if (rows[i].colour.isValid()) {
                EXPECT_EQ(rows[i].colour, r->foreground(PlotItemList::TextColumn).color()) << i;
            }
            // The flags must match exactly, so a row that became editable, checkable or draggable
            // would fail here.
            EXPECT_EQ(Qt::ItemIsSelectable | Qt::ItemIsEnabled, r->flags()) << i;
        }
    };
    // The type numbers do not give the order: the legend, type 5, stands above the display
    // settings, type 4.
    check({{1, "Contour Item", f.contour, {}},
           {1, "Springs Item", f.springs, {}},
           {2, "Plane 1", f.plane, object},
           {5, "Legend", nullptr, fixed},
           {4, "Display Settings", nullptr, fixed},
           {6, "Global Settings", nullptr, fixed}});
    EXPECT_EQ(3, f.list->columnCount());

    // icons: on/off for items and the legend, the range icon only for the
    // item drawing through a range
    const QImage shown = resourceImage(":/Icons/show_normal_16x16.png");
    // Without this check, a missing resource would give a null image that equals the null image of
    // a row without an icon.
    EXPECT_FALSE(shown.isNull());
    EXPECT_EQ(shown, iconImage(f.row(0)->icon(0)));
    EXPECT_EQ(resourceImage(":/Icons/range_normal_16x16.png"), iconImage(f.row(0)->icon(1)));
    EXPECT_TRUE(f.row(1)->icon(1).isNull());
    EXPECT_TRUE(f.row(2)->icon(0).isNull());
    EXPECT_EQ(f.page.getLegendShown() ? shown : resourceImage(":/Icons/hide_normal_16x16.png"),
              iconImage(f.row(3)->icon(0)));

    // The box goes in after the planes as row 3, which moves the legend from row 3 to row 4.
    auto* box = new ClipBox;
    box->setName(QStringLiteral("Box 1"));
    f.page.addClipBox(box);
    check({{1, "Contour Item", f.contour, {}},
           {1, "Springs Item", f.springs, {}},
           {2, "Plane 1", f.plane, object},
           {3, "Box 1", box, object},
           {5, "Legend", nullptr, fixed},
           {4, "Display Settings", nullptr, fixed},
           {6, "Global Settings", nullptr, fixed}});
    EXPECT_TRUE(f.row(3)->isSelected()) << "a new clip box is selected";

    // renaming changes that row only
    f.plane->setName(QStringLiteral("Fault cut"));
    EXPECT_EQ(QStringLiteral("Fault cut"), f.row(2)->text(2));
    EXPECT_EQ(QStringLiteral("Box 1"), f.row(3)->text(2));

    const int r = f.list->sizeHintForRow(0);
    // Seven rows plus half a row, in integer division: a row height of 17 gives 7 * 17 + 8 = 127.
    // The width of -1 states no preference.
    EXPECT_EQ(QSize(-1, 7 * r + r / 2), f.list->sizeHint());
}

TEST(PlotItemListTest, IconClicksSwitchItemsAndTheLegendAndAskForTheRange) {
    Fixture f;
    QSignalSpy edit(f.list, &PlotItemList::editPlotItemRange);
    const QImage hidden = resourceImage(":/Icons/hide_normal_16x16.png");
    f.click(0, 0);
    EXPECT_FALSE(f.contour->isActive());
    EXPECT_EQ(hidden, iconImage(f.row(0)->icon(0)));
    f.click(0, 0);
    EXPECT_TRUE(f.contour->isActive());

    f.click(1, 1); // no range: nothing
    f.click(0, 2); // the text: nothing
    EXPECT_EQ(0, edit.count());
    f.click(0, 1);
    ASSERT_EQ(1, edit.count());
    EXPECT_EQ(f.contour, edit.at(0).at(0).value<PlotItem*>());

    // a range without elements keeps the plain range icon
    f.contour->setRange(new GuiRange(f.contour));
    // The test emits the page's signal itself to make the list look at the ranges again.
    emit f.page.plotitemsRangeChanged();
    EXPECT_EQ(resourceImage(":/Icons/range_normal_16x16.png"), iconImage(f.row(0)->icon(1)));

    const bool legend = f.page.getLegendShown();
    f.click(3, 0);
    EXPECT_NE(legend, f.page.getLegendShown());
    EXPECT_EQ(legend ? hidden : resourceImage(":/Icons/show_normal_16x16.png"), iconImage(f.row(3)->icon(0)));
    // A click on the legend's text must not switch it back, so the state still differs from the
    // one at the start.
    f.click(3, 2);
    EXPECT_NE(legend, f.page.getLegendShown());
}

TEST(PlotItemListTest, SelectionAnnouncesTheRowAndSetsThePagesTarget) {
    Fixture f;
    QSignalSpy item(f.list, &PlotItemList::plotItemSelected);
    QSignalSpy plane(f.list, &PlotItemList::cutPlaneSelected);
    QSignalSpy legend(f.list, &PlotItemList::legendSelected);
    QSignalSpy display(f.list, &PlotItemList::displaySelected);
    QSignalSpy global(f.list, &PlotItemList::globalDisplaySelected);
    QSignalSpy nothing(f.list, &PlotItemList::nothingSelected);

    // Column 2 is clicked throughout, so the selection changes without an icon switching something
    // as well.
    f.click(1, 2);
    ASSERT_EQ(1, item.count());
    EXPECT_EQ(f.springs, item.at(0).at(0).value<PlotItem*>());
    // The cast gives both sides the same pointer type and adjusts the address if InteractiveTarget
    // is not the first base.
    EXPECT_EQ(static_cast<InteractiveTarget*>(f.springs), f.target());
    f.click(2, 2);
    EXPECT_EQ(1, plane.count());
    EXPECT_EQ(static_cast<InteractiveTarget*>(f.plane), f.target());
    f.click(3, 2);
    ASSERT_EQ(1, legend.count());
    EXPECT_EQ(&f.page, legend.at(0).at(0).value<PlotPage*>());
    EXPECT_EQ(static_cast<InteractiveTarget*>(f.page.getLegend()), f.target());
    f.click(4, 2);
    EXPECT_EQ(1, display.count());
    // The display settings have no target of their own, so selecting them must clear the one the
    // legend left.
    EXPECT_EQ(nullptr, f.target());
    f.click(5, 2);
    EXPECT_EQ(1, global.count());

    // an edit of the selected plane rebuilds the list and keeps it selected
    f.click(2, 2);
    // Counted before the edit because a rebuild replaces the rows: announcing the passing loss of
    // selection would raise this count and drop the page's target.
    const int nothingBefore = nothing.count();
    f.plane->setNormal(0, {0, 1, 1});
    EXPECT_TRUE(f.row(2)->isSelected());
    EXPECT_EQ(nothingBefore, nothing.count());
    EXPECT_EQ(static_cast<InteractiveTarget*>(f.plane), f.target());

    f.list->clearSelection();
    EXPECT_EQ(nothingBefore + 1, nothing.count());
    EXPECT_EQ(nullptr, f.target());

    // the selected plane deleted elsewhere: nothing is selected
    f.click(2, 2);
    // The plane is deleted through the page's list, not through this widget. The count rises by
    // exactly one more, as the click just before selects a row and announces no empty selection.
    f.page.getCutPlaneList()->deletePlane(f.plane);
    EXPECT_EQ(nothingBefore + 2, nothing.count());
    EXPECT_EQ(nullptr, f.target());
}

// Takes over the menu and deletes it. A null menu and a menu without actions both give an empty
// list.
QStringList texts(QMenu* menu) {
    QStringList t;
    if (!menu) return t;
    for (QAction* a : menu->actions())
        t << a->text();
    delete menu;
    return t;
}

TEST(PlotItemListTest, MenusOfEachKindOfRow) {
    Fixture f;
    f.page.addClipBox(new ClipBox);
    // Inactive, so that row 1 offers to activate; having no range, it also lacks the range entry
    // that row 0 shows.
    f.springs->setActive(false);
    struct Case {
        int row;
        QStringList menu;
    };
    const Case cases[] = {
        {0, {"Deactivate plot item", "Edit range", "Delete plot item"}},
        {1, {"Activate plot item", "Delete plot item"}},
        {2, {"Delete cut plane"}},
        {3, {"Delete clip box"}},
        {4, {}},
        {5, {}},
        {6, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.menu, texts(f.list->buildMenu(f.row(c.row)))) << c.row;
}

// The texts of the menu a right click at point opens (closed at once);
// empty when none opens.
QStringList menuAt(PlotItemList* list, QPoint point) {
    QStringList seen;
    // A menu run modally would block sendEvent, so the reader that closes it is queued beforehand
    // and fires inside the menu's own event loop.
    QTimer::singleShot(0, [&seen] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                seen << a->text();
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, list->viewport()->mapToGlobal(point));
    QApplication::sendEvent(list->viewport(), &event);
    // The lambda holds a reference to seen, so it must have run before this function returns.
    QApplication::processEvents(); // the timer when no menu ran it
    return seen;
}

TEST(PlotItemListTest, TheMenuActsOnTheRowUnderTheMouse) {
    Fixture f;
    // Row 0 is clicked first so that a menu for row 2 proves the list follows the mouse and not
    // the earlier click.
    f.click(0, 2);
    EXPECT_EQ(QStringList{"Delete cut plane"}, menuAt(f.list, f.at(2, 2)));
    EXPECT_EQ(f.row(2), f.list->clickedRow());
    EXPECT_TRUE(menuAt(f.list, QPoint(5, f.list->viewport()->height() - 3)).isEmpty()) << "below the rows";
    EXPECT_TRUE(menuAt(f.list, f.at(3, 2)).isEmpty()) << "the legend has no menu";

    // delete through the menu's slot: the row clicked, the item gone
    f.click(1, 2);
    // QPointer turns null when the object is destroyed, which separates leaving the page from
    // being deleted.
    QPointer<StubPlotItem> springs = f.springs;
    f.list->onDeletePlotItem();
    EXPECT_EQ(5, f.list->topLevelItemCount());
    EXPECT_EQ(nullptr, f.list->clickedRow());
    EXPECT_EQ(-1, f.page.getPlotItemList().indexOf(springs));
    EXPECT_FALSE(springs.isNull()) << "deleted once control returns to the event loop";
    // Delivers pending deleteLater requests at once, as no event loop is running in the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(springs.isNull());
    f.list->onDeletePlotItem(); // no clicked row: nothing
    EXPECT_EQ(5, f.list->topLevelItemCount());

    // One click serves both slots: switching the item off must leave the clicked row in place for
    // onEditRange.
    f.click(0, 2);
    f.list->onActivatePlotItem();
    EXPECT_FALSE(f.contour->isActive());
    QSignalSpy edit(f.list, &PlotItemList::editPlotItemRange);
    f.list->onEditRange();
    EXPECT_EQ(1, edit.count());
}

TEST(PlotItemListTest, RebuildForgetsTheClickedRowAndAGonePageEmptiesTheList) {
    // Allocated on the heap, unlike the Fixture's page, because here the page has to go before its
    // list.
    auto* page = new PlotPage(32, QStringLiteral("Gone.plt"), false);
    page->initialize();
    QPointer<PlotItemList> list = new PlotItemList(nullptr, page);
    list->topLevelItem(0)->setSelected(true);
    // The list was never shown, so the click is given as a signal instead of a mouse event at some
    // position.
    emit list->itemClicked(list->topLevelItem(0), 2);
    ASSERT_NE(nullptr, list->clickedRow());
    list->regenerate();
    EXPECT_EQ(nullptr, list->clickedRow());
    delete page;
    // The list's own deletion is still only posted at this point, so it must cope with a call
    // after its page has gone.
    list->regenerate();
    EXPECT_EQ(0, list->topLevelItemCount());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list.isNull()) << "the list goes with its page";
}

} // namespace
