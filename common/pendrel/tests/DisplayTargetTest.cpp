// What a display draws besides its plot items: the range-element editors'
// registry, the range dialog's display target with its range plot item and
// object-number window, stacks of targets, and the display passing its
// mouse events to the interactive target before the view.

#include "brandol/Display.h"
#include "brandol/DisplayTargetRange.h"
#include "brandol/DisplayTargetStack.h"
#include "brandol/GuiRangeElement.h"
#include "brandol/GuiRangeElementRegistry.h"
#include "cassel/GuiRange.h"
#include "cassel/Listen.h"
#include "cassel/PlotItemRange.h"
#include "cassel/PlotItemRegistry.h"
#include "support/PlanTarget.h"
#include "vessik/IRangeElement.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using morvel3d::DisplayTarget;
using morvel3d::DisplayTargetRange;
using morvel3d::DisplayTargetStack;
using morvel3d::GuiRange;
using morvel3d::GuiRangeElement;
using morvel3d::GuiRangeElementRegistry;
using morvel3d::IRangeElement;
using morvel3d::PickObject;

class Element : public IRangeElement {
public:
    explicit Element(QString name) : name_(std::move(name)) {}
    QString getName() const override { return name_; }
    bool getNot() const override { return false; }
    void setNot(bool) override {}
    IRangeElement* create() const override { return new Element(name_); }
    void copy(const IRangeElement*) override {}
    // Valid only for instances made with new, such as those from create. The tests below hold
    // theirs on the stack, which must not reach this call.
    void destroy() override { delete this; }
    bool contains(const morvel::IThing*) const override { return true; }

private:
    QString name_;
};

// An editor of its own kind; nullFactory makes create give nothing.
class OwnEditor : public GuiRangeElement {
public:
    // A prototype is built with a null element and no parent; an editor in use gets both.
    OwnEditor(IRangeElement* e, QObject* parent, bool nullFactory = false)
        : GuiRangeElement(e, parent), nullFactory_(nullFactory) {}
    // Neither nullFactory nor types is handed on: an editor made here has an empty interest list
    // and a working create of its own.
    GuiRangeElement* create(IRangeElement* e, QObject* parent) const override {
        return nullFactory_ ? nullptr : new OwnEditor(e, parent);
    }
    QList<quint32> getInterestedIn() const override { return types; }
    QString getColorTitle() const override { return QStringLiteral("By depth"); }
    // Uses the picked index as the label, so a test can tell that the label came from this editor:
    // index 9 gives "9".
    QString getColorLabel(const PickObject& p) const override { return QString::number(p.index); }
    QList<quint32> types;

private:
    bool nullFactory_;
};

// Covers lookup, ownership and the fallback of the editor registry. A registered name is served by
// its prototype's create, an unregistered one gets an editor of another class.
TEST(GuiRangeElementRegistryTest, FindsPrototypesByNameAndMakesTheEditors) {
    // Held by pointer so that the registry can end before the test does and the global pointer can
    // be checked afterwards.
    auto registry = std::make_unique<GuiRangeElementRegistry>();
    // Constructing a registry is enough to publish it as the global one.
    EXPECT_EQ(registry.get(), GuiRangeElementRegistry::global_);
    // Created without a parent; registering hands them to the registry, whose destruction then
    // frees them as QObject children. They must therefore not be deleted here.
    auto* first = new OwnEditor(nullptr, nullptr);
    auto* second = new OwnEditor(nullptr, nullptr);
    registry->registerElement(first, "Depth");
    registry->registerElement(second, "Depth");
    registry->registerElement(nullptr, "Empty");
    registry->registerElement(new OwnEditor(nullptr, nullptr, true), "Broken");
    EXPECT_EQ(second, registry->find("Depth")) << "the later prototype of a name";
    EXPECT_EQ(registry.get(), first->parent()) << "a replaced prototype stays a child";
    // A null prototype and a name that was never registered look the same to the caller of find.
    EXPECT_EQ(nullptr, registry->find("Empty"));
    EXPECT_EQ(nullptr, registry->find("Never"));

    struct Case {
        const char* name;
        bool made;
        bool own;
    };
    // "Depth" is made by its prototype. "Box" has no prototype and still gets an editor, though
    // not an OwnEditor. "Broken" has a prototype whose create returns null, and that null is
    // passed on instead of falling back as for "Box".
    const Case cases[] = {{"Depth", true, true}, {"Box", true, false}, {"Broken", false, false}};
    QObject owner;
    for (const Case& c : cases) {
        Element element(c.name);
        GuiRangeElement* editor = registry->createGuiRangeElement(&element, &owner);
        ASSERT_EQ(c.made, editor != nullptr) << c.name;
        if (!editor) continue;
        EXPECT_EQ(c.own, dynamic_cast<OwnEditor*>(editor) != nullptr) << c.name;
        EXPECT_EQ(&element, editor->getElement()) << c.name;
        // The given parent owns the editor, so nothing is deleted by hand in this loop.
        EXPECT_EQ(&owner, editor->parent()) << c.name;
    }
    EXPECT_EQ(nullptr, registry->createGuiRangeElement(nullptr, &owner));
    registry.reset();
    EXPECT_EQ(nullptr, GuiRangeElementRegistry::global_) << "no dangling registry";
}

// A range plot item that draws `objects` numbered objects and writes down
// the calls that reach it.
class RangeItem : public morvel3d::PlotItemRange {
public:
    using PlotItemRange::PlotItemRange;
    QString getTypeName() const override { return QStringLiteral("RangeItem"); }
    QString getTypeNameString() const override { return getTypeName(); }
    // Only the type is carried over; a clone starts with three objects and an empty call list.
    PlotItem* getClone(QObject* parent) const override { return new RangeItem(parent, getType()); }
    void initialize(morvel3d::RenderTarget*) override { calls << QStringLiteral("initialize"); }
    void reset(morvel3d::RenderTarget*) override { calls << QStringLiteral("reset"); }
    DCube getExtent() const override { return DCube(DVect3(0, 0, 0), DVect3(1, 2, 3)); }
    // Draws nothing and returns the next free object number, which is how a caller learns how many
    // numbers were used: 10 in, 13 out.
    unsigned render(morvel3d::RenderTarget*, bool, unsigned first) override { return first + objects; }
    // The argument counts from the item's own first object, not from the start of the whole
    // display.
    PickObject getPickObject(unsigned own) const override {
        PickObject p;
        p.index = own; // object 0 stands for nothing
        // The method is const while the source pointer is not, hence the cast.
        p.source = const_cast<RangeItem*>(this);
        return p;
    }
    // Answers true for any number, so a false result from the display target means that the query
    // was stopped before the item.
    bool query(morvel3d::RenderTarget*, const QPoint&, unsigned own, bool) override {
        calls << QStringLiteral("query %1").arg(own);
        return true;
    }
    unsigned objects = 3;
    QStringList calls;
};

// Ties the registered item to the range in Registered. A default range has type 0 and finds no
// item.
constexpr quint32 rangeType = 7;

// Sets up what a range display target relies on: the notice list, the registry with one range plot
// item, and a range of the matching type. Tests create it before their target, so that the target
// finds the registry and is destroyed first.
struct Registered {
    Registered() {
        auto* item = new RangeItem;
        plotItems.registerRangePlotItem(rangeType, item);
        range.setType(rangeType);
    }
    // Members are constructed in this order and destroyed in reverse, and all of them exist before
    // the constructor body registers the item.
    morvel3d::Listen listen;
    morvel3d::PlotItemRegistry plotItems;
    GuiRange range;
};

// The cast is unchecked and holds only for a target over a range of rangeType, because RangeItem
// is the one item class registered here.
RangeItem* itemOf(const DisplayTargetRange& t) { return static_cast<RangeItem*>(t.getPlotItem()); }

TEST(DisplayTargetRangeTest, WithoutARangeItemItDrawsNothingAndColoursUniformly) {
    // The registry does hold an item, so the missing plot item below is due to the range and not
    // to an empty registry.
    Registered kernel;
    GuiRange other; // type 0: no range item
    // A range of unregistered type and no range at all must behave alike. The cast on nullptr is
    // needed because the list's element type cannot be deduced from a mix of GuiRange* and
    // nullptr.
    for (GuiRange* range : {&other, static_cast<GuiRange*>(nullptr)}) {
        DisplayTargetRange target(range, QVariant());
        PlanTarget plan;
        EXPECT_EQ(nullptr, target.getPlotItem());
        EXPECT_TRUE(target.getUsePlotItem());
        EXPECT_FALSE(target.isExclusive()) << "usePlotItem is on, but there is nothing to draw";
        // Getting back the number passed in means that no object numbers were used up, so whatever
        // draws next continues at 5.
        EXPECT_EQ(5u, target.render(&plan, false, 5));
        EXPECT_TRUE(target.getExtent().isEmpty());
        EXPECT_TRUE(target.getPickObjects({1, 2}).isEmpty());
        EXPECT_FALSE(target.query(&plan, QPoint(), 0, true));
        EXPECT_EQ(QStringLiteral("Uniform"), target.getColorTitle());
        EXPECT_EQ(QString(), target.getColorLabel(PickObject()));
    }
}

// Follows the item from creation through switching it off and on again. The order matters: the
// forwarding checks for initialize, reset, render and extent run while the item is off, then
// drawing is checked once it is on.
TEST(DisplayTargetRangeTest, ItsRangeItemDrawsInPlaceOfTheViewWhileExclusive) {
    Registered kernel;
    DisplayTargetRange target(&kernel.range, QVariant(42));
    RangeItem* item = itemOf(target);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(&target, item->parent());
    EXPECT_EQ(42, item->getRangePlotItemData().toInt());
    EXPECT_EQ(&kernel.range, item->getRange());
    // With no element selected the target's own title is "Uniform"; seeing it through the item
    // shows that the item asks the target.
    EXPECT_EQ(QStringLiteral("Uniform"), item->colorTitle()) << "the target is the item's render filter";
    EXPECT_TRUE(target.isExclusive());

    QSignalSpy use(&target, &DisplayTargetRange::usePlotItemChanged);
    target.setUsePlotItem(true);
    EXPECT_EQ(0, use.count()) << "already on";
    target.setUsePlotItem(false);
    ASSERT_EQ(1, use.count());
    EXPECT_FALSE(use.at(0).at(0).toBool());
    EXPECT_FALSE(target.isExclusive());

    PlanTarget plan;
    target.initialize(&plan);
    target.reset(&plan);
    EXPECT_EQ(QStringList{"reset"}, item->calls) << "reset reaches the item without usePlotItem, initialize not";
    // Switched off, the item is skipped: 4 comes back as 4, where drawing its three objects would
    // give 7.
    EXPECT_EQ(4u, target.render(&plan, false, 4));
    EXPECT_TRUE(target.getExtent().isEmpty());

    // Attached before the switch goes on, so the count of 1 below also shows that switching on
    // sends no redraw request of its own.
    QSignalSpy render(&target, &DisplayTarget::renderRequired);
    target.setUsePlotItem(true);
    item->renderRequired();
    EXPECT_EQ(1, render.count()) << "the item's redraw requests pass on";
    EXPECT_EQ(DVect3(1, 2, 3), target.getExtent().upper());
    EXPECT_EQ(13u, target.render(&plan, false, 10));
    // Rendering fixes the item's number window, with the end exclusive: starting at 10 with three
    // objects it holds 10, 11 and 12, and 13 belongs to whatever is drawn next.
    EXPECT_EQ(10u, item->getFirstObjectNumber());
    EXPECT_EQ(13u, item->getEndObjectNumber());
}

TEST(DisplayTargetRangeTest, ObjectNumbersReachTheItemOnlyInsideItsWindow) {
    Registered kernel;
    DisplayTargetRange target(&kernel.range, QVariant());
    RangeItem* item = itemOf(target);
    PlanTarget plan;
    // Must come before any query or pick, since it is the rendering that sets the window which
    // numbers are tested against.
    target.render(&plan, false, 10); // objects 10, 11, 12

    struct Case {
        unsigned number;
        bool reaches;
    };
    // Takes the numbers just outside and just inside both ends of the window.
    for (const Case& c : {Case{9, false}, Case{10, true}, Case{12, true}, Case{13, false}}) {
        // Emptied each round, so that an empty list proves the item was not asked.
        item->calls.clear();
        EXPECT_EQ(c.reaches, target.query(&plan, QPoint(), c.number, true)) << c.number;
        // The item sees its own numbering, the display's number less the window start: 12 arrives
        // as 2.
        EXPECT_EQ(c.reaches ? QStringList{QStringLiteral("query %1").arg(c.number - 10)} : QStringList(), item->calls)
            << c.number;
    }
    // Request order is kept. 12 becomes 2 and stays, 10 becomes 0 and is dropped, 13 lies past the
    // end, and 11 becomes 1.
    const QVector<PickObject> picked = target.getPickObjects({12, 10, 13, 11});
    ASSERT_EQ(2, picked.size()) << "the item's object 0 and numbers outside its window are dropped";
    EXPECT_EQ(2u, picked[0].index);
    EXPECT_EQ(1u, picked[1].index);
    target.setUsePlotItem(false);
    EXPECT_TRUE(target.getPickObjects({11}).isEmpty()) << "only while exclusive";
}

// Selecting an element changes three things at once: the colouring, the notices for which the plot
// item is registered, and the interactive target.
TEST(DisplayTargetRangeTest, TheSelectedElementColoursAndTakesTheItemsNoticeInterests) {
    Registered kernel;
    DisplayTargetRange target(&kernel.range, QVariant());
    RangeItem* item = itemOf(target);
    Element e("Depth");
    OwnEditor first(&e, nullptr), second(&e, nullptr);
    first.types = {1, 2};
    second.types = {3};

    struct Step {
        OwnEditor* element;
        QList<quint32> interested;
        QString title;
    };
    // Each step starts from the state the previous one left. Going to second must withdraw types 1
    // and 2 as well as add 3, and going to null must withdraw 3.
    const Step steps[] = {{&first, {1, 2}, "By depth"}, {&second, {3}, "By depth"}, {nullptr, {}, "Uniform"}};
    for (const Step& s : steps) {
        // Lowers the flag first; otherwise one left set by the previous step would satisfy the
        // check.
        item->colorUpdateRequired(false);
        target.setGuiRangeElement(s.element);
        EXPECT_TRUE(item->getColorUpdateRequired()) << s.title.toStdString() << ": also for no element";
        // Tests all three types at every step, so an interest left behind by the earlier element
        // shows up.
        for (quint32 type : {1u, 2u, 3u})
            EXPECT_EQ(s.interested.contains(type), kernel.listen.isInterested(item, type)) << type;
        EXPECT_EQ(s.title, target.getColorTitle());
        EXPECT_EQ(s.element, target.getInteractiveTarget());
    }
    PickObject p;
    p.index = 9;
    target.setGuiRangeElement(&first);
    EXPECT_EQ(QStringLiteral("9"), target.getColorLabel(p));
    {
        // Destroyed at the end of this block while still selected, so the checks after it would
        // touch freed memory if the target kept a plain pointer.
        OwnEditor gone(&e, nullptr);
        target.setGuiRangeElement(&gone);
    }
    EXPECT_EQ(QStringLiteral("Uniform"), target.getColorTitle()) << "a destroyed element counts as none";
    EXPECT_EQ(nullptr, target.getInteractiveTarget());
}

// A target of fixed extent and answers that writes down what reaches it.
class Probe : public DisplayTarget {
public:
    // The log is shared by several probes, which makes the order of calls across them visible. It
    // is not owned and has to outlive the probe.
    Probe(QString name, bool exclusive, QStringList* log) : name_(std::move(name)), exclusive_(exclusive), log_(log) {}
    bool isExclusive() const override { return exclusive_; }
    void initialize(morvel3d::RenderTarget*) override {}
    void reset(morvel3d::RenderTarget*) override {}
    void regenerateRequired() override { *log_ << name_ + " regenerate"; }
    // Set by the test and not reset by generate.
    bool getRegenerate() const override { return regenerate; }
    void generate(morvel3d::RenderTarget*) override { *log_ << name_ + " generate"; }
    DCube getExtent() const override { return extent; }
    DCube getModelExtent() const override { return extent; }
    // Uses two object numbers per call, enough to tell chained numbering from numbering that
    // restarts for each target.
    unsigned render(morvel3d::RenderTarget*, bool, unsigned first) override {
        *log_ << name_ + " render";
        return first + 2;
    }
    unsigned renderDevice(QPainter&, morvel3d::RenderTarget*, unsigned n) override { return n; }
    void renderCaption(QPainter&, morvel3d::LegendBase*) override { *log_ << name_ + " caption"; }
    morvel3d::InteractiveTarget* getInteractiveTarget() override { return interactive; }
    bool getInterestedIn(unsigned, const quint64&) override { return false; }
    QVector<PickObject> getPickObjects(const QList<unsigned>&) override { return {}; }
    bool getObjectPosition(morvel3d::RenderTarget*, const QPoint&, unsigned, DVect3*) override { return false; }
    bool getSurfacePosition(morvel3d::RenderTarget*, const QPoint&, unsigned, DVect3*) override { return false; }
    bool query(morvel3d::RenderTarget*, const QPoint&, unsigned, bool) override { return false; }
    bool regenerate = false;
    DCube extent;
    morvel3d::InteractiveTarget* interactive = nullptr;

private:
    QString name_;
    bool exclusive_;
    QStringList* log_;
};

// Stubs out the parts that the stack test does not look at. The walk itself, in render, generate,
// getExtent, regenerateRequired and getInteractiveTarget, is inherited, so the test exercises
// DisplayTargetStack.
class Stack : public DisplayTargetStack {
public:
    void initialize(morvel3d::RenderTarget*) override {}
    void reset(morvel3d::RenderTarget*) override {}
    DCube getModelExtent() const override { return getExtent(); }
    unsigned renderDevice(QPainter&, morvel3d::RenderTarget*, unsigned n) override { return n; }
    bool getInterestedIn(unsigned, const quint64&) override { return false; }
    QVector<PickObject> getPickObjects(const QList<unsigned>&) override { return {}; }
    bool getObjectPosition(morvel3d::RenderTarget*, const QPoint&, unsigned, DVect3*) override { return false; }
    bool getSurfacePosition(morvel3d::RenderTarget*, const QPoint&, unsigned, DVect3*) override { return false; }
    bool query(morvel3d::RenderTarget*, const QPoint&, unsigned, bool) override { return false; }
};

TEST(DisplayTargetStackTest, PassesRequestsFromTheTopDownToTheFirstExclusiveTarget) {
    QStringList log;
    Stack stack;
    PlanTarget plan;
    EXPECT_FALSE(stack.isExclusive());
    EXPECT_TRUE(stack.getExtent().isEmpty());
    // An empty stack uses no numbers and gives 6 back; popping it yields null.
    EXPECT_EQ(6u, stack.render(&plan, false, 6));
    EXPECT_EQ(nullptr, stack.pop());

    Probe bottom("bottom", false, &log), exclusive("exclusive", true, &log), top("top", false, &log);
    // Larger than the other two extents together, so including it by mistake would change both
    // corners checked below.
    bottom.extent = DCube(DVect3(-5, -5, -5), DVect3(5, 5, 5));
    exclusive.extent = DCube(DVect3(0, 0, 0), DVect3(1, 1, 1));
    top.extent = DCube(DVect3(0, -2, 0), DVect3(3, 0, 1));
    stack.push(&bottom);
    stack.push(&exclusive);
    // A null target is not stored, as the target counts further down confirm.
    stack.push(nullptr);
    stack.push(&top);
    // One exclusive target is enough, even with a non-exclusive one above it.
    EXPECT_TRUE(stack.isExclusive());
    // Two targets are walked and each uses two numbers: 6 + 2 = 8. Passing the result on from one
    // to the next would give 10.
    EXPECT_EQ(8u, stack.render(&plan, false, 6)) << "each walked target from the same number";
    stack.regenerateRequired();
    EXPECT_EQ((QStringList{"top render", "exclusive render", "top regenerate", "exclusive regenerate"}), log);
    // Union of top and exclusive: the lower y is the smaller of -2 and 0, the upper x the larger
    // of 3 and 1, the upper y the larger of 0 and 1.
    const DCube extent = stack.getExtent();
    EXPECT_EQ(DVect3(0, -2, 0), extent.lower());
    EXPECT_EQ(DVect3(3, 1, 1), extent.upper()) << "the bottom target lies below the exclusive one";

    log.clear();
    // Top is walked too but does not ask for regeneration, so generate leaves it out and the log
    // holds one entry.
    exclusive.regenerate = true;
    EXPECT_TRUE(stack.getRegenerate());
    stack.generate(&plan);
    EXPECT_EQ(QStringList{"exclusive generate"}, log);

    EXPECT_EQ(nullptr, stack.getInteractiveTarget());
    class Tool : public morvel3d::InteractiveTarget {
    } lowTool, topTool;
    // Top offers no tool yet, so the search goes on to the next target down; once top has one, it
    // wins.
    exclusive.interactive = &lowTool;
    EXPECT_EQ(&lowTool, stack.getInteractiveTarget());
    top.interactive = &topTool;
    EXPECT_EQ(&topTool, stack.getInteractiveTarget());

    // Gives back the topmost target without destroying it; the test still owns it on the stack.
    EXPECT_EQ(&top, stack.pop());
    {
        Probe gone("gone", true, &log);
        stack.push(&gone);
        // The three are gone, exclusive and bottom; neither the null nor the popped top counts.
        EXPECT_EQ(3, stack.targets().size());
    }
    EXPECT_EQ((QList<DisplayTarget*>{&exclusive, &bottom}), stack.targets()) << "a destroyed target leaves";
}

// Moves in the box from (10, 10) to (100, 60) of the widget (mode 1).
class Handle : public QObject, public morvel3d::InteractiveTarget {
public:
    // QRect takes a width and height in pixels, so 91 from 10 ends at 100 and 51 from 10 ends at
    // 60, both included. Mode 0 means the point is off the handle.
    int getModeFromPosition(morvel3d::RenderTarget*, const QPoint& p) override {
        return QRect(10, 10, 91, 51).contains(p) ? 1 : 0;
    }
    void interactiveMove(morvel3d::RenderTarget*) override { offsets << getOffset(); }
    QList<QPoint> offsets;
};

// Sends a single move between press and release, so a drag adds at most one offset to a handle.
void drag(QWidget* w, QPoint from, QPoint to) {
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Delivered at once, before the release, with the left button marked as held; the handler has
    // finished when the call returns.
    QApplication::sendEvent(w, &move);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to);
}

TEST(DisplayEventsTest, TheInteractiveTargetTakesTheMouseBeforeTheView) {
    morvel3d::Display display;
    // Large enough for both the handle's box and the point (200, 200) beside it to lie inside the
    // widget.
    display.resize(400, 300);
    Handle page, element;
    const DVect3 start = display.getView()->getRotation();

    display.setInteractiveTarget(&page);
    EXPECT_NE(nullptr, display.currentInteractiveTarget());
    drag(&display, QPoint(20, 20), QPoint(50, 40));
    // The offset counts y upwards while widget coordinates count it downwards: from (20, 20) to
    // (50, 40) is 30 right and 20 down, hence (30, -20).
    EXPECT_EQ((QList<QPoint>{QPoint(30, -20)}), page.offsets) << "a drag on the target's handle moves it";
    EXPECT_EQ(start, display.getView()->getRotation()) << "and not the view";

    drag(&display, QPoint(200, 200), QPoint(260, 200));
    EXPECT_EQ(1, page.offsets.size()) << "off the handle";
    EXPECT_NE(start, display.getView()->getRotation()) << "the view turns";

    // the display target's interactive target comes first
    QStringList log;
    Probe ranged("range", true, &log);
    // Both handles accept (20, 20), so the page's unchanged count below shows precedence and not a
    // missed hit.
    ranged.interactive = &element;
    display.setDisplayTarget(&ranged);
    EXPECT_EQ(&ranged, display.getDisplayTarget());
    drag(&display, QPoint(20, 20), QPoint(25, 20));
    EXPECT_EQ((QList<QPoint>{QPoint(5, 0)}), element.offsets);
    EXPECT_EQ(1, page.offsets.size());

    {
        Probe gone("gone", false, &log);
        display.setDisplayTarget(&gone);
    }
    EXPECT_EQ(nullptr, display.getDisplayTarget()) << "a destroyed target counts as none";
    drag(&display, QPoint(20, 20), QPoint(20, 30));
    EXPECT_EQ(2, page.offsets.size()) << "back to the page's own target";
}

} // namespace
