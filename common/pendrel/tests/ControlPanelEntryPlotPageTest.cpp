// The plot entry of the control panel: its sets, its caption following the
// pages, the view set following the current page, the widgets placed on
// top for a page, and the relayed requests.

#include "ControlPanelEntryPlotPage.h"
#include "ControlSetItem.h"
#include "ControlSetView.h"
#include "PlotItemMenu.h"
#include "PlotPage.h"

#include "brandol/ControlSet.h"
#include "cassel/PlotItem.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>

namespace {

using namespace morvel3d;

// Puts two plot pages, Alpha and Beta, under one control panel entry and checks how the entry
// follows them. The tests change pages, names and top widgets directly and read the result back
// from the entry, or emit a signal on its item menu and watch it come out of the entry. The
// members are built in the order they are declared, so the directory exists before the page paths
// are made from it, and the pages are destroyed before the entry that lists them.
struct Pages {
    Pages() : a(51, dir.filePath("Alpha.plt"), false), b(52, dir.filePath("Beta.plt"), false) {
        a.initialize();
        b.initialize();
        entry.addPlotPage(&a);
        entry.addPlotPage(&b);
    }
    // isHidden() asks whether the stack itself was hidden, so the answer doesn't depend on its
    // parent windows being visible.
    bool onTopShown(QWidget* w) const { return !entry.onTop()->isHidden() && entry.onTop()->currentWidget() == w; }
    QTemporaryDir dir;
    ControlPanelEntryPlotPage entry{nullptr, true};
    PlotPage a;
    PlotPage b;
};

TEST(ControlPanelEntryPlotPageTest, SetsFromTheTopAndTheCaptionFollowsThePages) {
    Pages p;
    QStringList names;
    for (ControlSet* s : p.entry.controls())
        names << s->getName();
    EXPECT_EQ(QStringList({"ItemControl", "ViewControl", "InfoControl"}), names);
    EXPECT_EQ(QStringLiteral("Plot"), p.entry.getName());

    // Activating a page is enough to change the caption; the view set is checked after
    // setCurrentPage().
    p.b.setActive(true);
    EXPECT_EQ(QStringLiteral("Beta"), p.entry.getName());
    p.entry.setCurrentPage(&p.b);
    EXPECT_EQ(p.b.getView(), p.entry.viewSet()->view());

    // renaming the page that is not current: the current one's name
    p.a.changeShortName(QStringLiteral("Gamma"));
    EXPECT_EQ(QStringLiteral("Beta"), p.entry.getName());
    p.b.changeShortName(QStringLiteral("Delta"));
    EXPECT_EQ(QStringLiteral("Delta"), p.entry.getName());

    p.entry.setCurrentPage(nullptr);
    EXPECT_EQ(nullptr, p.entry.viewSet()->view());
}

TEST(ControlPanelEntryPlotPageTest, AWidgetOnTopComesBackWithItsPage) {
    Pages p;
    p.entry.show();
    auto* first = new QLabel("range of A");
    p.entry.setCurrentPage(&p.a);
    p.entry.placeOnTopForPage(&p.a, first);
    EXPECT_TRUE(p.onTopShown(first));
    p.entry.setCurrentPage(&p.b);
    EXPECT_TRUE(p.entry.onTop()->isHidden()) << "B has none";
    p.entry.setCurrentPage(&p.a);
    EXPECT_TRUE(p.onTopShown(first)) << "A's comes back";

    // The QPointer turns null when the label is deleted, so it shows that the entry deletes a
    // replaced widget and doesn't just hide it.
    QPointer<QLabel> replaced = first;
    auto* second = new QLabel("second range of A");
    p.entry.placeOnTopForPage(&p.a, second);
    EXPECT_TRUE(replaced.isNull()) << "a second one replaces the first";
    EXPECT_EQ(second, p.entry.topWidgetFor(&p.a));

    // Deleted from outside, the widget has to be forgotten by the entry; the page changes that
    // follow would otherwise bring back a dangling pointer.
    delete second; // closed by the user
    EXPECT_EQ(nullptr, p.entry.topWidgetFor(&p.a));
    p.entry.setCurrentPage(&p.b);
    p.entry.setCurrentPage(&p.a);
    EXPECT_TRUE(p.entry.onTop()->isHidden());

    // a page that goes takes its widget along
    auto* c = new PlotPage(53, p.dir.filePath("Gone.plt"), false);
    c->initialize();
    p.entry.addPlotPage(c);
    QPointer<QLabel> third = new QLabel("range of C");
    p.entry.placeOnTopForPage(c, third);
    delete c;
    EXPECT_TRUE(third.isNull());
    EXPECT_EQ(nullptr, p.entry.topWidgetFor(c));
}

TEST(ControlPanelEntryPlotPageTest, RelaysTheRequestsOfThePlotItemSet) {
    Pages p;
    QSignalSpy box(&p.entry, &ControlPanelEntryPlotPage::addClipBox);
    std::vector<uint> types;
    QObject::connect(&p.entry, &ControlPanelEntryPlotPage::addPlotItem,
                     [&types](const PlotItem*, uint type) { types.push_back(type); });
    emit p.entry.itemSet()->menu()->clipBoxSelected();
    // The cast gives the null item the pointer type the signal expects. The item is not looked at
    // here, just the type number 7, and the clip box count has to stay at 1.
    emit p.entry.itemSet()->menu()->selected(static_cast<const PlotItem*>(nullptr), 7u);
    EXPECT_EQ(1, box.count());
    EXPECT_EQ(std::vector<uint>{7u}, types);
}

} // namespace
