// The Information and Plot Items control sets: the text display's height,
// the pull-down captions, the tab area following the selection, the
// attribute panels per page, and the sets' blocks and settings.

#include "ControlSetInfo.h"
#include "ControlSetItem.h"
#include "GlobalPlotPageProperties.h"
#include "PlotItemAttributes.h"
#include "PlotItemList.h"
#include "PlotItemMenu.h"
#include "PlotPage.h"
#include "PullDownCaption.h"
#include "TextDisplay.h"

#include "brandol/UpDownButton.h"
#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/PlotItem.h"
#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QDataStream>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using namespace morvel3d;

TEST(TextDisplayTest, GrowsToTheLongestTextAndNeverShrinks) {
    TextDisplay d;
    const int line = d.fontMetrics().lineSpacing();
    // An empty display already asks for four lines. Its width hint of 0 leaves the width to the
    // layout.
    EXPECT_EQ(QSize(0, 4 * line), d.sizeHint());
    d.setLines({"a", "b", "c", "d", "e", "f"});
    EXPECT_EQ(6 * line, d.sizeHint().height());
    d.setLines({"a", "b"});
    // The height hint keeps the largest number of lines seen so far, 4, then 6, then still 6 for
    // two lines, so the panel does not jump with each new text. The lines themselves are replaced.
    EXPECT_EQ(6 * line, d.sizeHint().height());
    EXPECT_EQ(QStringList({"a", "b"}), d.lines());

    // the lines are drawn from the top, one under the other
    d.resize(120, 6 * line);
    d.setLines({"WWWW", "WWWW"});
    QImage image(d.size(), QImage::Format_RGB32);
    d.render(&image);
    // A row has ink when one of its pixels differs from the top right corner, which stands for the
    // background. The text must therefore leave that corner free.
    auto inked = [&image](int y) {
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(image.width() - 1, 0)) return true;
        return false;
    };
    // Counts the rows where ink starts below a blank row: blank, ink, ink, blank, ink gives 2. Row
    // 0 is compared with itself and so never counts as a start.
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        rows += inked(y) && !inked(y - 1 < 0 ? 0 : y - 1) ? 1 : 0;
    EXPECT_EQ(2, rows) << "two separate bands of text";
    EXPECT_FALSE(inked(3 * line)) << "nothing below the second line";
}

TEST(PullDownCaptionTest, HidesTheControlledWidgetAndTurnsWithThePanel) {
    QWidget controlled;
    // A widget that was never shown already counts as hidden. Showing it first makes the next
    // check prove that the caption's constructor hid it.
    controlled.show();
    PullDownCaption hidden(&controlled, "View", true, nullptr, true);
    EXPECT_TRUE(controlled.isHidden());
    EXPECT_TRUE(hidden.upDownButton()->isChecked());
    QSignalSpy changed(&hidden, &PullDownCaption::hiddenChanged);
    hidden.setHidden(true);
    EXPECT_EQ(0, changed.count()) << "the state it has";
    // Clicking the checked button unchecks it, which shows the widget and sends a single signal
    // carrying the new state, false.
    hidden.upDownButton()->click();
    EXPECT_FALSE(controlled.isHidden());
    EXPECT_FALSE(hidden.isControlledHidden());
    // An assertion, as the next line reads the first signal and needs it to be there.
    ASSERT_EQ(1, changed.count());
    EXPECT_FALSE(changed.at(0).at(0).toBool());

    QSignalSpy close(&hidden, &PullDownCaption::closeButtonPressed);
    ASSERT_NE(nullptr, hidden.closeButton());
    EXPECT_EQ(QStringLiteral("Close controls"), hidden.closeButton()->toolTip());
    hidden.closeButton()->click();
    EXPECT_EQ(1, close.count());
    EXPECT_EQ(0, hidden.layout()->indexOf(hidden.closeButton()));

    PullDownCaption plain(nullptr, "", false, nullptr, false);
    EXPECT_EQ(nullptr, plain.closeButton());
    // Without a close button a spacer 24 pixels wide takes its place at the front of the layout.
    ASSERT_NE(nullptr, plain.layout()->itemAt(0)->spacerItem());
    EXPECT_EQ(24, plain.layout()->itemAt(0)->spacerItem()->sizeHint().width());

    // The caption runs across the panel: a vertical panel gives it a horizontal layout and the
    // other way round. When it runs vertically, its label puts a line break after each letter, the
    // last one included.
    struct Case {
        QBoxLayout::Direction panel, caption;
        QString label;
    };
    const Case cases[] = {
        {QBoxLayout::BottomToTop, QBoxLayout::RightToLeft, "View"},
        {QBoxLayout::TopToBottom, QBoxLayout::LeftToRight, "View"},
        {QBoxLayout::RightToLeft, QBoxLayout::BottomToTop, "V\ni\ne\nw\n"},
        {QBoxLayout::LeftToRight, QBoxLayout::TopToBottom, "V\ni\ne\nw\n"},
    };
    for (const Case& c : cases) {
        hidden.setDirection(c.panel);
        EXPECT_EQ(c.caption, static_cast<QBoxLayout*>(hidden.layout())->direction()) << c.panel;
        EXPECT_EQ(c.label, hidden.label()->text()) << c.panel;
    }
}

TEST(ControlSetInfoTest, ShowsTheLinesAndItsCaptionTurnsWithThePanel) {
    ControlSetInfo set(nullptr, "PlotModule");
    EXPECT_EQ(QStringLiteral("InfoControl"), set.getName());
    EXPECT_EQ(QStringLiteral("Information"), set.getTitle());
    EXPECT_FALSE(set.getIcon().pixmap(16, QIcon::Normal, QIcon::On).isNull());
    set.displayInfo({"Node 12", "x 1.5"});
    EXPECT_EQ(QStringList({"Node 12", "x 1.5"}), set.textDisplay()->lines());
    set.setDirection(QBoxLayout::LeftToRight);
    // The set hands its direction to its content as it is, while the caption turns it by a
    // quarter.
    EXPECT_EQ(QBoxLayout::LeftToRight, set.contentLayout()->direction());
    EXPECT_EQ(QBoxLayout::TopToBottom, static_cast<QBoxLayout*>(set.caption()->layout())->direction());
    EXPECT_TRUE(set.caption()->label()->text().startsWith("I\nn\nf\no\n"));

    set.show();
    // Checked beforehand, so that the unchecked action and the hidden set can only come from the
    // close button.
    set.getAction()->setChecked(true);
    set.caption()->closeButton()->click();
    EXPECT_FALSE(set.getAction()->isChecked());
    EXPECT_TRUE(set.isHidden());
}

// An item whose attribute widget rebuilds the panel from its own button.
class Item : public PlotItem {
public:
    QString getTypeName() const override { return "Marker"; }
    QString getTypeNameString() const override { return "Marker"; }
    QList<Entry> getTreeNames() const override { return {}; }
    PlotItem* getClone(QObject*) const override { return nullptr; }
    // Builds a new widget on each call, as a child of the panel's content, and remembers the
    // latest in shown.
    AWList addControls(QWidget* parent) override {
        auto* w = new AttributeWidget("Size", parent);
        shown = w;
        QToolButton* b = w->addButtonTool(QString());
        // The panel is rebuilt while the button is still handling its own click. Deleting the old
        // widget at once would destroy the button under the running call, so the panel has to put
        // that off.
        QObject::connect(b, &QToolButton::clicked, [this] {
            if (panel) panel->displayPlotItemAttributes(this);
        });
        return {};
    }
    // Null until the test sets it; a click before that rebuilds nothing.
    PlotItemAttributes* panel = nullptr;
    // Turns null by itself when the widget is deleted, which is how the test sees the moment of
    // deletion.
    QPointer<AttributeWidget> shown;
};

// Members end in reverse order, so both pages go while the set still exists, and the set must let
// go of their lists and panels. The global properties come first and outlive everything else here.
struct SetFixture {
    SetFixture() : first(41, "First.plt", false), second(42, "Second.plt", false) {
        first.initialize();
        second.initialize();
        item = new Item;
        // The item is on the page before the set gets to know the page, so the list has to pick up
        // items that are already there.
        first.addItem(item);
        set.addPlotPage(&first);
        set.addPlotPage(&second);
    }
    // The index is the order in which the pages were added; list i and panel i belong to the same
    // page.
    PlotItemList* list(int i) const { return qobject_cast<PlotItemList*>(set.listStack()->widget(i)); }
    PlotItemAttributes* panel(int i) const {
        return qobject_cast<PlotItemAttributes*>(set.attributeStack()->widget(i));
    }
    QStringList shownTitles(int i) const {
        QStringList titles;
        // Only direct children count, so a widget nested in another or already taken out of the
        // content is not listed.
        for (auto* w :
             panel(i)->box()->content()->findChildren<AttributeWidget*>(QString(), Qt::FindDirectChildrenOnly))
            titles << w->title();
        return titles;
    }
    GlobalPlotPageProperties global{nullptr, false};
    ControlSetItem set{nullptr, "PlotModule", true};
    PlotPage first;
    PlotPage second;
    Item* item;
};

TEST(ControlSetItemTest, TheTabAreaFollowsTheSelectionAndThePanelShowsItsWidgets) {
    SetFixture f;
    ASSERT_EQ(2, f.set.listStack()->count());
    ASSERT_EQ(2, f.set.attributeStack()->count());
    EXPECT_EQ(f.set.menu(), f.set.tabs()->currentWidget());
    EXPECT_EQ(QStringLiteral("Attributes"), f.set.tabs()->tabText(0));
    EXPECT_EQ(QStringLiteral("List"), f.set.tabs()->tabText(1));
    EXPECT_EQ(1000, f.set.stretch());

    // The first row belongs to the page's only item. Selecting it must switch the tab from the
    // menu to the attributes and fill the panel.
    f.list(0)->topLevelItem(0)->setSelected(true);
    EXPECT_EQ(f.set.attributeStack(), f.set.tabs()->currentWidget());
    EXPECT_EQ(QStringList{"Size"}, f.shownTitles(0));

    // the widget's own button rebuilds the panel: it goes later, not at once
    f.item->panel = f.panel(0);
    QPointer<AttributeWidget> old = f.item->shown;
    qobject_cast<QToolButton*>(old->toolAt(0))->click();
    EXPECT_FALSE(old.isNull());
    // The old widget is still alive here, yet "Size" appears once: the rebuild has already taken
    // it out of the content's children and left only its deletion for later.
    EXPECT_EQ(QStringList{"Size"}, f.shownTitles(0));
    EXPECT_NE(old, f.item->shown);
    // No event loop runs in the test, so the deferred deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());

    f.list(0)->clearSelection();
    EXPECT_EQ(f.set.menu(), f.set.tabs()->currentWidget());
    EXPECT_TRUE(f.shownTitles(0).isEmpty());

    // "Global Settings": the global properties' widgets, without a page
    QTreeWidgetItem* global = f.list(1)->topLevelItem(f.list(1)->topLevelItemCount() - 1);
    // The last row is recognised by its type, not by its caption, before it is selected.
    ASSERT_EQ(int(PlotItemList::GlobalRow), global->type());
    global->setSelected(true);
    QStringList expected;
    {
        // The expected titles come from the global properties themselves, filled into a throwaway
        // parent, so the test need not repeat the list of widgets. The parent deletes them at the
        // end of the block.
        QWidget probe;
        f.global.addControls(&probe, false);
        for (auto* w : probe.findChildren<AttributeWidget*>(QString(), Qt::FindDirectChildrenOnly))
            expected << w->title();
    }
    // Two empty lists would also compare equal, so the expected one must hold something.
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(expected, f.shownTitles(1));
}

TEST(ControlSetItemTest, PagesBringTheirListAndPanelForwardAndTakeThemAlong) {
    auto f = std::make_unique<SetFixture>();
    // Made on the heap, unlike the fixture's pages, so that it can end while the set is still in
    // use.
    auto* third = new PlotPage(43, "Third.plt", false);
    third->initialize();
    f->set.addPlotPage(third);
    f->second.setActive(true);
    EXPECT_EQ(f->list(1), f->set.listStack()->currentWidget());
    EXPECT_EQ(f->panel(1), f->set.attributeStack()->currentWidget());
    // Going back to the first page shows that list and panel follow each activation, not just the
    // first one or the order of adding.
    f->first.setActive(true);
    EXPECT_EQ(f->list(0), f->set.listStack()->currentWidget());
    EXPECT_EQ(f->panel(0), f->set.attributeStack()->currentWidget());

    // hiding the tab area gives the set no stretch, showing it 1000
    f->set.tabCaption()->setHidden(true);
    EXPECT_EQ(0, f->set.stretch());
    f->set.tabCaption()->setHidden(false);
    EXPECT_EQ(1000, f->set.stretch());

    // Held in guarded pointers before the page goes, since afterwards index 2 of the stacks leads
    // nowhere.
    QPointer<PlotItemList> list = f->list(2);
    QPointer<PlotItemAttributes> panel = f->panel(2);
    delete third;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(list.isNull());
    EXPECT_TRUE(panel.isNull());
    EXPECT_EQ(2, f->set.listStack()->count());
}

// Saves the set's own block alone, without a container around it, through the virtual save.
QByteArray savedSet(const ControlSet& set) {
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    QDataStream out(&b);
    set.save(out);
    return bytes;
}

TEST(ControlSetItemTest, BlocksAndSettingsKeepEachCaptionsState) {
    QTemporaryDir dir;
    struct Case {
        bool list, menu;
    };
    // Each caption is hidden alone once, so two states stored in swapped order would be caught;
    // both hidden alone would not show that.
    for (const Case& c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        ControlSetItem set(nullptr, "PlotModule", false);
        set.listCaption()->setHidden(c.list);
        set.tabCaption()->setHidden(c.menu);
        const QByteArray bytes = savedSet(set);
        ControlSetItem back(nullptr, "PlotModule", false);
        QBuffer b;
        b.setData(bytes);
        b.open(QIODevice::ReadOnly);
        QDataStream in(&b);
        back.restore(in);
        EXPECT_EQ(c.list, back.listCaption()->isControlledHidden());
        EXPECT_EQ(c.menu, back.tabCaption()->isControlledHidden());

        // All three passes share one file. The second must overwrite the stored list = true with
        // false, so saving has to write the false states too.
        QSettings settings(dir.filePath("sets.ini"), QSettings::IniFormat);
        set.saveSettings(settings);
        EXPECT_EQ(c.list, settings.value("PlotModule/ItemControl/list").toBool());
        EXPECT_EQ(c.menu, settings.value("PlotModule/ItemControl/menu").toBool());
        ControlSetItem loaded(nullptr, "PlotModule", false);
        loaded.loadSettings(settings);
        EXPECT_EQ(c.list, loaded.listCaption()->isControlledHidden());
        EXPECT_EQ(c.menu, loaded.tabCaption()->isControlledHidden());
    }

    ControlSetInfo info(nullptr, "PlotModule");
    // Hidden here so the stored state is true; this block is also the one handed to the wrong set
    // below.
    info.caption()->setHidden(true);
    const QByteArray bytes = savedSet(info);
    ControlSetInfo back(nullptr, "PlotModule");
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    QDataStream in(&b);
    back.restore(in);
    EXPECT_TRUE(back.caption()->isControlledHidden());

    // another set's block is refused and changes nothing
    ControlSetItem other(nullptr, "PlotModule", false);
    QBuffer wrong;
    wrong.setData(bytes);
    wrong.open(QIODevice::ReadOnly);
    QDataStream wrongIn(&wrong);
    EXPECT_THROW(other.restore(wrongIn), Exception);
    // The refused block holds a hidden caption. Had any of it been applied before the throw, the
    // list caption could now be hidden.
    EXPECT_FALSE(other.listCaption()->isControlledHidden());
}

} // namespace
