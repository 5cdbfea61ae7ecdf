// Plot items and their registry: child entities and their skip flags,
// command words read and given back, save blocks, generation before
// drawing, creation from a command, plug-in libraries only from the
// program's folder, the reference text and range plot items.

#include "cassel/PlotItem.h"
#include "brandol/PlotItemAxes.h"
#include "cassel/AttLine.h"
#include "cassel/AttText.h"
#include "cassel/GuiSlot.h"
#include "cassel/Listen.h"
#include "cassel/PlotItemRegistry.h"

#include "morvel/IParse.h"

#include "support/EntityProbes.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QSignalSpy>
#include <QTextStream>

#include <memory>
#include <thread>
#include <vector>

namespace {

using testsupport::Words;

using morvel3d::AttLine;
using morvel3d::AttText;
using morvel3d::Entity;
using morvel3d::PlotItem;
using morvel3d::PlotItemRegistry;

// An item with a caption text and an edge line as child entities, that
// counts its generations.
class Item : public PlotItem {
public:
    // The base and the members exist before the body runs, so the addresses of edge_ and caption_
    // can be handed to the child list.
    explicit Item(const QString& type = QStringLiteral("Sketch"), QObject* parent = nullptr)
        : PlotItem(parent), type_(type) {
        // With nullptr as the place, the child goes to the end of the list.
        insertEntityPrivate(nullptr, &edge_);
        // Naming edge_ as the place puts the caption in front of it, so the order is caption_,
        // edge_, although the edge went in first. Tests below rely on that order, for instance for
        // which child gets a colour.
        insertEntityPrivate(&edge_, &caption_); // before the edge
    }
    QString getTypeName() const override { return type_; }
    QString getTypeNameString() const override { return type_ + QStringLiteral(" Item"); }
    QList<Entry> getTreeNames() const override { return {{QStringLiteral("Model/") + type_, "what it shows"}}; }
    // Makes an item of the same type and takes over the settings through copy(). The generation
    // counter is not a setting and starts at 0 in the clone. With a null parent the caller has to
    // delete the result.
    PlotItem* getClone(QObject* parent) const override {
        auto* c = new Item(type_, parent);
        c->copy(this);
        return c;
    }
    // Leaves the target untouched, so the tests can draw with a null render target.
    void generate(morvel3d::RenderTarget*) override { ++generated_; }

    QString type_;
    AttText caption_;
    AttLine edge_;
    int generated_ = 0;
};

// The list holds plain addresses of members and locals, so a child has to take itself out when it
// is destroyed. The counts run 2, 3, 2 and stay at 2.
TEST(EntityTest, ChildrenKeepTheirPlaceAndLeaveWhenDestroyed) {
    Item item;
    ASSERT_EQ(item.entities().size(), 2);
    EXPECT_EQ(item.entities().at(0), &item.caption_);
    EXPECT_EQ(item.entities().at(1), &item.edge_);
    {
        // The inner scope ends the life of extra while item still lives, which is the case where a
        // stale address could stay behind.
        AttText extra;
        item.insertEntityPrivate(nullptr, &extra);
        item.insertEntityPrivate(nullptr, &extra);
        EXPECT_EQ(item.entities().size(), 3) << "a child is held once";
    }
    EXPECT_EQ(item.entities().size(), 2);
    item.insertEntityPrivate(nullptr, &item);
    EXPECT_EQ(item.entities().size(), 2) << "an entity is not its own child";
}

TEST(PlotItemTest, CommandWordsReachTheChildrenAndReadBack) {
    Item item;
    // One modify() call takes words for the item and for both children in mixed order: "off" is
    // the item's, "text", "size" and "color" end in the caption, "width" in the edge.
    Words w{QStringLiteral("off text Fractures width 3 size 80 color red unknown")};
    EXPECT_TRUE(item.modify(w));
    // The first word that nobody takes stays in the parser for the caller. The call still returns
    // true because words before it were used.
    EXPECT_EQ(w.peek(), QStringLiteral("unknown"));
    EXPECT_FALSE(item.isActive());
    EXPECT_EQ(item.caption_.getText(), QStringLiteral("Fractures"));
    EXPECT_EQ(item.caption_.getSize(), 80);
    EXPECT_EQ(item.edge_.getWidth(), 3.0);
    // colour goes to the first child that takes it: the caption
    EXPECT_EQ(item.caption_.getColor(), QColor(Qt::red));
    // A keyword goes to one child and is not handed on, so the edge keeps its black.
    EXPECT_EQ(item.edge_.getColor(), QColor(Qt::black));
    // The full command starts with the type name in small letters, followed by the switches.
    EXPECT_TRUE(item.getFullCommand().startsWith(QStringLiteral("sketch off ")));

    std::unique_ptr<PlotItem> clone(item.getClone(nullptr));
    // Comparing the switches covers the children's settings too, since their words are part of the
    // item's command.
    EXPECT_EQ(clone->getCommandSwitches(), item.getCommandSwitches());
    EXPECT_FALSE(clone->isActive());
}

TEST(PlotItemTest, SkipFlagsKeepChildrenOutOfOperations) {
    struct Case {
        quint32 flags;
        bool modified, copied, listed;
    };
    // Each row sets one flag and expects just the matching operation to pass the edge by. The
    // first row, without flags, shows that all three reach it otherwise.
    const Case cases[] = {
        {0, true, true, true},
        {Entity::SkipModify, false, true, true},
        {Entity::SkipCopy, true, false, true},
        {Entity::SkipSwitches, true, true, false},
    };
    for (const Case& c : cases) {
        Item item;
        // The flag is set on the receiving item alone; the source of the copy below has none. So
        // it is the receiver's flag that decides about copying.
        item.edge_.setSkipOperation(c.flags, true);
        Words w{QStringLiteral("width 4")};
        item.modify(w);
        EXPECT_EQ(item.edge_.getWidth() == 4.0, c.modified) << c.flags;
        Item other;
        // A width other than the 4 of the command tells a copied value from a modified one. With
        // SkipCopy the edge stays at 4, with SkipModify it still becomes 7.
        other.edge_.setWidth(7);
        item.copy(&other);
        EXPECT_EQ(item.edge_.getWidth() == 7.0, c.copied) << c.flags;
        // Looks for the keyword and not its value, as the width differs between the rows by now.
        EXPECT_EQ(item.getCommandSwitches().contains(QStringLiteral("width")), c.listed) << c.flags;
    }
}

TEST(PlotItemTest, SaveBlockHoldsTheChildrenExceptThoseSkipped) {
    Item item;
    item.setActive(false);
    item.caption_.setText(QStringLiteral("kept"));
    item.edge_.setWidth(5);
    // Width 5 is set but kept out of the block, so the reader below must end with its own default.
    item.edge_.setSkipOperation(Entity::SkipSave | Entity::SkipRestore, true);
    QByteArray bytes;
    {
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        QDataStream out(&b);
        item.save(out);
        // A marker right behind the block. Reading it back intact shows that restore() takes
        // exactly the bytes that save() wrote.
        out << QStringLiteral("after");
    }
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    QDataStream in(&b);
    Item back;
    // The reader carries the same flags as the writer, so both agree on which children the block
    // holds.
    back.edge_.setSkipOperation(Entity::SkipSave | Entity::SkipRestore, true);
    // Clears the request a new item starts with; otherwise the check of getRegenerate() at the end
    // would hold without restore() doing anything.
    back.regenerateRequired(false);
    back.restore(in);
    QString after;
    in >> after;
    EXPECT_EQ(after, QStringLiteral("after"));
    EXPECT_FALSE(back.isActive());
    EXPECT_EQ(back.caption_.getText(), QStringLiteral("kept"));
    // 1.0 is the width of a new line: the 5 of the saved item was not carried over.
    EXPECT_EQ(back.edge_.getWidth(), 1.0);
    EXPECT_TRUE(back.getRegenerate()) << "restored settings call for new geometry";
}

TEST(PlotItemTest, GeneratesOnceBeforeDrawingAfterEachRequest) {
    Item item;
    // The spy is attached after construction, so it counts just the signals that follow.
    QSignalSpy render(&item, &PlotItem::renderRequired);
    // A new item starts out needing geometry: the first drawing generates it and the second reuses
    // it.
    item.render(nullptr, false, 1);
    item.render(nullptr, false, 1);
    EXPECT_EQ(item.generated_, 1);
    item.regenerateRequired();
    // Two requests before a drawing give two signals but a single generation, as the request is a
    // flag and not a count.
    item.regenerateRequired();
    EXPECT_EQ(render.count(), 2);
    item.render(nullptr, false, 1);
    EXPECT_EQ(item.generated_, 2);
    // A change to the caption alters what is drawn but does not ask for geometry, so the count
    // stays at 2.
    item.caption_.setText(QStringLiteral("display only"));
    item.render(nullptr, false, 1);
    EXPECT_EQ(item.generated_, 2);
}

TEST(PlotItemRegistryTest, CreatesItemsFromTheCommandsKeywords) {
    PlotItemRegistry registry;
    EXPECT_TRUE(registry.registerPlotItem(new Item(QStringLiteral("Sketch")), QString(), {}));
    // The name given here replaces the type's own display name in nameOf(); the empty name above
    // falls back to "Sketch Item".
    EXPECT_TRUE(registry.registerPlotItem(new Item(QStringLiteral("ScaleBox")), QStringLiteral("Box"),
                                          {QStringLiteral("Frame/Box"), QString(), 1, 2}));
    // Type names are compared without regard to case, because command keywords are. "SKETCH"
    // therefore counts as registered already.
    EXPECT_FALSE(registry.registerPlotItem(new Item(QStringLiteral("SKETCH")), QString(), {}));
    EXPECT_EQ(registry.nameOf(registry.prototypes().at(0)), QStringLiteral("Sketch Item"));
    EXPECT_EQ(registry.nameOf(registry.prototypes().at(1)), QStringLiteral("Box"));
    EXPECT_EQ(registry.entryOf(registry.prototypes().at(1)).order, 2);

    // the PLOT command's add loop: an item, its words, the next item
    Words w{QStringLiteral("add scalebox off sket text Here nothing")};
    // Skips "add", which the PLOT command would have read itself, so that parsing starts at
    // "scalebox".
    w.setPosition(1);
    QObject owner;
    QList<PlotItem*> made;
    // Traced: "scalebox" makes an item that takes "off" and refuses "sket"; "sket" is accepted as
    // short for "sketch" and that item takes "text Here"; "nothing" names no item, so the result
    // is null and the loop ends with the word unread.
    while (PlotItem* p = registry.createFromParse(w, &owner)) {
        // Repeats until the item takes nothing more. A refused word must stay unread, since it may
        // be the next item's keyword.
        while (p->modify(w)) {
        }
        made << p;
    }
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(made[0]->getTypeName(), QStringLiteral("ScaleBox"));
    EXPECT_FALSE(made[0]->isActive());
    EXPECT_EQ(made[1]->getTypeName(), QStringLiteral("Sketch"));
    // The cast holds because every prototype registered above is an Item.
    EXPECT_EQ(static_cast<Item*>(made[1])->caption_.getText(), QStringLiteral("Here"));
    EXPECT_EQ(made[1]->parent(), &owner);
    EXPECT_EQ(w.peek(), QStringLiteral("nothing"));

    QString text;
    QTextStream out(&text);
    registry.exportWhatsThis(out);
    // The help lists keyword and type string, then each tree path with its description. Sketch,
    // registered first, comes first.
    EXPECT_TRUE(text.startsWith(QStringLiteral("sketch: Sketch Item\n  Model/Sketch - what it shows\n")));
    // The heading uses the type's own string, not the name "Box" given at registration.
    EXPECT_TRUE(text.contains(QStringLiteral("scalebox: ScaleBox Item\n")));
}

// The global registry is the newest alive, whatever order the registries
// go in; with none of them left it is the one that was global before.
TEST(PlotItemRegistryTest, DestroyingARegistryPutsBackTheOneBeforeIt) {
    // May be null or a registry made elsewhere in the process; the test compares against it and
    // does not assume either.
    PlotItemRegistry* const before = PlotItemRegistry::global_;
    // All six orders of destroying three registries. For {1, 2, 0} the global one goes from 2 to
    // 2, then to 0, then to the one before the test.
    const std::vector<std::vector<int>> orders = {{2, 1, 0}, {0, 1, 2}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {0, 2, 1}};
    for (const std::vector<int>& order : orders) {
        SCOPED_TRACE(testing::PrintToString(order));
        std::vector<std::unique_ptr<PlotItemRegistry>> made;
        for (int i = 0; i < 3; ++i) {
            made.push_back(std::make_unique<PlotItemRegistry>());
            EXPECT_EQ(made.back().get(), PlotItemRegistry::global_);
        }
        for (int gone : order) {
            made[gone].reset();
            // Starts from the earlier registry and lets each survivor overwrite it in order of
            // creation, which leaves the newest alive.
            PlotItemRegistry* newest = before;
            for (const auto& r : made)
                if (r) newest = r.get();
            EXPECT_EQ(newest, PlotItemRegistry::global_) << "after " << gone;
        }
    }
    EXPECT_EQ(before, PlotItemRegistry::global_);
}

TEST(PlotItemRegistryTest, RangePlotItemsAreKeptByTheRangesTypeCode) {
    PlotItemRegistry registry;
    // QPointer turns null when its object is deleted, which makes the registry's deletion of a
    // replaced item visible here.
    QPointer<PlotItem> first = new Item(QStringLiteral("Sphere"));
    registry.registerRangePlotItem(7, first);
    EXPECT_EQ(registry.getRangePlotItem(7), first.data());
    EXPECT_EQ(registry.getRangePlotItem(8), nullptr);
    // Replacing deletes the old item, so the registry has to notice that old and new are the same;
    // otherwise it would keep a dangling pointer.
    registry.registerRangePlotItem(7, first);
    EXPECT_FALSE(first.isNull()) << "registering the same item again keeps it";
    registry.registerRangePlotItem(7, new Item(QStringLiteral("Box")));
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(registry.getRangePlotItem(7)->getTypeName(), QStringLiteral("Box"));
}

TEST(PlotItemRegistryTest, LibrariesLoadOnlyFromTheProgramsFolder) {
    PlotItemRegistry registry;
    // An absolute path is refused for its form, so no file needs to exist there.
    const QString outside = QDir::tempPath() + QStringLiteral("/libTestPlotItems.so");
    struct Case {
        QString library;
        const char* reason;
    };
    // loadPlotItem() returns an empty string on success and a reason otherwise. The backslash row
    // shows that both separators are understood: one step down and two up end above the folder.
    const Case refused[] = {
        {outside, "is not a name in the program's folder"},
        {QStringLiteral("../libTestPlotItems.so"), "lies outside the program's folder"},
        {QStringLiteral("plotitems\\..\\..\\libTestPlotItems.so"), "lies outside the program's folder"},
        {QStringLiteral("plotitems/libNothing.so"), "was not found"},
        {QString(), "is not a name in the program's folder"},
    };
    for (const Case& c : refused)
        EXPECT_TRUE(registry.loadPlotItem(c.library, 0).contains(QLatin1String(c.reason)))
            << c.library.toStdString() << ": " << registry.loadPlotItem(c.library, 0).toStdString();
    // A refused library leaves no prototype behind.
    EXPECT_TRUE(registry.prototypes().isEmpty());

    // The second argument picks the type within the library; type 1 is PluginItem1. The backslash
    // is accepted on a path that stays inside the folder.
    EXPECT_EQ(registry.loadPlotItem(QStringLiteral("plotitems\\libTestPlotItems.so"), 1), QString());
    ASSERT_EQ(registry.prototypes().size(), 1);
    EXPECT_EQ(registry.prototypes().at(0)->getTypeName(), QStringLiteral("PluginItem1"));
    // A library that loads but lacks the type is an error too, and the text names the type.
    EXPECT_TRUE(registry.loadPlotItem(QStringLiteral("plotitems/libTestPlotItems.so"), 5).contains("type 5"));

    // the folder's libraries with all their types; type 1 is there already
    const QStringList lines = registry.loadAllPlotItems(QStringLiteral("plotitems"));
    EXPECT_EQ(lines, QStringList{QStringLiteral("IlibTestPlotItems.so")});
    // One type was loaded by hand before, so the folder adds just PluginItem0. Types already
    // present are not doubled.
    EXPECT_EQ(registry.prototypes().size(), 2);
    EXPECT_NE(registry.find(QStringLiteral("PluginItem0")), nullptr);
    const QStringList again = registry.loadAllPlotItems(QStringLiteral("plotitems"));
    ASSERT_EQ(again.size(), 1);
    // The second pass finds nothing new to register and reports that as a warning.
    EXPECT_TRUE(again.at(0).startsWith(QLatin1Char('W')));
    EXPECT_TRUE(registry.loadAllPlotItems(QStringLiteral("..")).at(0).startsWith(QStringLiteral("W\"..\" lies")));
}

TEST(PlotItemAxesTest, ArrowsTurnWithTheAzimuthAndKeepTheirSettings) {
    morvel3d::DI2Axes axes;
    struct Case {
        double azimuth;
        DVect3 x, y;
    };
    // A positive azimuth turns clockwise seen from above: x goes to (cos a, -sin a, 0) and y to
    // (sin a, cos a, 0). For 90 that gives (0, -1, 0) and (1, 0, 0).
    const Case cases[] = {{0, {1, 0, 0}, {0, 1, 0}},
                          {90, {0, -1, 0}, {1, 0, 0}},
                          {180, {-1, 0, 0}, {0, -1, 0}},
                          {-90, {0, 1, 0}, {-1, 0, 0}}};
    for (const Case& c : cases) {
        axes.setAzimuth(c.azimuth);
        EXPECT_NEAR((axes.direction(0) - c.x).mag(), 0.0, 1e-12) << c.azimuth;
        EXPECT_NEAR((axes.direction(1) - c.y).mag(), 0.0, 1e-12) << c.azimuth;
        // The turn is about z, so this direction is compared exactly and needs no tolerance.
        EXPECT_EQ(axes.direction(2), DVect3(0, 0, 1));
    }
    EXPECT_EQ(axes.label(1), QStringLiteral("Y"));
    axes.setToCompass();
    EXPECT_EQ((QStringList{axes.label(0), axes.label(1), axes.label(2)}), (QStringList{"E", "N", "Up"}));

    PlotItemRegistry registry;
    registry.registerPlotItem(new morvel3d::PlotItemAxes, QString(), {});
    // After "yaxis" the words "color black width 3" go to that axis line. "size" is no line
    // keyword, so it ends the group and sets the size of the axes; "zaxis off" switches off one
    // line and not the item.
    Words w{QStringLiteral("axes off yaxis color black width 3 size 2.5 zaxis off")};
    std::unique_ptr<PlotItem> item(registry.createFromParse(w, nullptr));
    ASSERT_NE(item, nullptr);
    while (item->modify(w)) {
    }
    EXPECT_TRUE(w.atEnd());
    auto* a = static_cast<morvel3d::PlotItemAxes*>(item.get());
    EXPECT_FALSE(a->isActive());
    EXPECT_EQ(a->getAxes()->getAxisLine(1)->getColor(), QColor(Qt::black));
    EXPECT_EQ(a->getAxes()->getAxisLine(1)->getWidth(), 3.0);
    EXPECT_FALSE(a->getAxes()->getAxisLine(2)->getBool());
    EXPECT_EQ(a->getAxes()->getSize(), 2.5);
    const DCube extent = a->getExtent();
    // The axes stand at the origin, so the upper corner is the size in all three directions. The z
    // axis counts although its line is off.
    EXPECT_EQ(extent.upper(), DVect3(2.5, 2.5, 2.5));
    // "size" belongs to the axes and not to a line, so "xaxis" is left without a setting and
    // modify() throws instead of returning false.
    Words noLine{QStringLiteral("xaxis size 3")};
    try {
        a->modify(noLine);
        ADD_FAILURE() << "an axis keyword without its line's keywords";
    } catch (const morvel::ParseError& e) {
        EXPECT_EQ(e.code(), 2);
    }

    // Position and caption are changed after the command, so that the saved block holds more than
    // the words above set.
    a->getAxes()->setPosition({1, 2, 3});
    a->setCaption(true);
    QByteArray bytes;
    {
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        QDataStream out(&b);
        a->save(out);
    }
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    QDataStream in(&b);
    morvel3d::PlotItemAxes back;
    back.restore(in);
    EXPECT_EQ(back.getCommandSwitches(), a->getCommandSwitches());
    EXPECT_EQ(back.getAxes()->getPosition(), DVect3(1, 2, 3));
    EXPECT_TRUE(back.getCaption());
    // A stream that ran short or met bad data would have left another status.
    EXPECT_EQ(in.status(), QDataStream::Ok);
}

// The process's listener: the framework application's, or one of the
// test's own.
class ListenTest : public ::testing::Test {
protected:
    // Makes a listener only if the process has none; own_ then removes it with the fixture, so it
    // does not reach into the next test. The tests use listen_ in both cases.
    void SetUp() override {
        if (!morvel3d::Listen::global_) own_ = std::make_unique<morvel3d::Listen>();
        listen_ = morvel3d::Listen::global_;
    }
    std::unique_ptr<morvel3d::Listen> own_;
    morvel3d::Listen* listen_ = nullptr;
};

TEST_F(ListenTest, NoticesRegenerateTheItemsInterestedInTheirType) {
    Item item;
    // Drawing uses up the request of a new item, so a later one can come only from a notice.
    item.render(nullptr, false, 1);
    item.interestedIn(5);
    item.interestedIn(9);
    struct Case {
        quint32 notice, forget;
        bool regenerates;
    };
    // The rows run in order on one item and build on each other: 5 is forgotten in the third row,
    // so the same notice that worked in the first has no effect in the fourth. The last row drops
    // all that is left.
    const Case cases[] = {
        {5, 0, true}, {6, 0, false}, {9, 5, true}, {5, 0, false}, {9, morvel3d::Listen::allNotices, false},
    };
    for (const Case& c : cases) {
        if (c.forget) item.notInterestedIn(c.forget);
        listen_->notice(c.notice, 0, nullptr);
        EXPECT_EQ(item.getRegenerate(), c.regenerates) << c.notice << " after forgetting " << c.forget;
        // Clears the request again, so that the next row does not see this one's result.
        item.render(nullptr, false, 1);
    }
    {
        // Registers its interest and is destroyed without withdrawing it; the notice after the
        // scope must not use its address.
        Item gone;
        gone.interestedIn(5);
    }
    listen_->notice(5, 0, nullptr); // the destroyed item is not reached
}

TEST_F(ListenTest, NoticesFromAnotherThreadArriveOnTheListenersThread) {
    Item item;
    item.render(nullptr, false, 1);
    item.interestedIn(3);
    QSignalSpy cycles(listen_, &morvel3d::Listen::cycleCompleted);
    // Both calls are made away from the thread that owns the item, as a running calculation would
    // make them.
    std::thread kernel([this] {
        listen_->notice(3, 42, nullptr);
        listen_->relayCycleCompleted(1200);
    });
    // Waiting for the thread first makes the next checks certain: the notice has been sent and
    // still has not been handled.
    kernel.join();
    EXPECT_FALSE(item.getRegenerate()) << "not on the kernel's thread";
    // The calls were queued for this thread, and handling its events delivers them: the item is
    // marked and the signal emitted once with 1200.
    QCoreApplication::processEvents();
    EXPECT_TRUE(item.getRegenerate());
    ASSERT_EQ(cycles.count(), 1);
    EXPECT_EQ(cycles.at(0).at(0).toULongLong(), 1200u);
    item.notInterestedIn(morvel3d::Listen::allNotices);
}

TEST(GuiSlotTest, DetachesEveryConnectionOnceAndAllAtTheEnd) {
    // Declared before the slot because the detach functions write to it, the last of them while
    // the slot is being destroyed.
    QStringList detached;
    // The three variables serve as distinct addresses; their values are not used.
    const int a = 0, b = 0, c = 0;
    {
        morvel3d::GuiSlot slot;
        slot.attachNotice(&a, [&] { detached << "a"; });
        slot.attachNotice(&b, [&] { detached << "b"; });
        // The same key again: the first connection's detach function runs at once, before the slot
        // holds the new one.
        slot.attachNotice(&a, [&] { detached << "a2"; });
        EXPECT_EQ(detached, QStringList{"a"}) << "a second attachment replaces the first";
        EXPECT_TRUE(slot.removeNotice(&b));
        EXPECT_FALSE(slot.removeNotice(&b));
        slot.attachNotice(&c, [&] { detached << "c"; });
        // Left are a, with its second function, and c.
        EXPECT_EQ(slot.noticeCount(), 2);
    }
    // The end of the scope detaches the two remaining ones, the last attached first: c, then a2.
    // Neither "a" nor "b" appears twice.
    EXPECT_EQ(detached, (QStringList{"a", "b", "c", "a2"}));
}

} // namespace
