// The GUI side of ranges: GuiRange making elements through the program's
// element kinds and named ranges and announcing its changes, the range
// plot item's base with its render filter, and the generic element editor.

#include "brandol/GuiRangeElement.h"
#include "cassel/GuiRange.h"
#include "cassel/GuiSlot.h"
#include "cassel/IRenderFilter.h"
#include "cassel/PickObject.h"
#include "cassel/PlotItemRange.h"
#include "support/FakeProgram.h"
#include "support/RangeKernel.h"
#include "vessik/IContainer.h"
#include "vessik/IRangeElement.h"
#include "vessik/RangeElementRegistry.h"
#include "vessik/RangeList.h"
#include "worrin/Thing.h"

#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using morvel3d::GuiRange;
using morvel3d::IRangeElement;

// A thing that is nothing but a type code, so a test can decide which elements take it in.
class Tagged : public morvel::Thing {
public:
    explicit Tagged(uint32_t tag) : tag_(tag) {}
    uint32_t getType() const override { return tag_; }

private:
    uint32_t tag_;
};

// Things of one type code.
class TypeElement : public IRangeElement {
public:
    QString getName() const override { return QStringLiteral("Type"); }
    bool getNot() const override { return not_; }
    void setNot(bool on) override { not_ = on; }
    IRangeElement* create() const override { return new TypeElement; }
    void copy(const IRangeElement* other) override {
        // The assignment carries both the type and the negation; null or an element of another
        // class changes nothing.
        if (const auto* t = dynamic_cast<const TypeElement*>(other)) *this = *t;
    }
    void destroy() override { delete this; }
    // The negation is not applied here: that is left to the range that holds the element. The
    // thing is used without a check, so the range has to deal with null before it asks.
    bool contains(const morvel::IThing* thing) const override { return thing->getType() == type; }
    uint32_t type = 1;
    bool not_ = false;
};

struct Kernel : testsupport::RangeKernel {
    Kernel() { kinds.add(new TypeElement); }
};

TEST(GuiRange, makesTheElementsTheProgramOffersAndAnnouncesThem) {
    Kernel kernel;
    struct Case {
        const char* what;
        bool withProgram;
        const char* name;
        int index;
    };
    // An index of -1 means that no element was made. Both ways of asking, by kind and by named
    // range, need a program that is reachable.
    const Case cases[] = {
        {"a kind of the registry", true, "Type", 0},
        {"a named range", true, "Project Range", 0},
        {"a kind nobody offers", true, "Box", -1},
        {"no program", false, "Type", -1},
        {"no program, a named range", false, "Project Range", -1},
    };
    for (const Case& c : cases) {
        // The access lasts for one pass of the loop, so a case without a program does not see the
        // one of the case before.
        std::unique_ptr<ProgramInAccess> held(c.withProgram ? new ProgramInAccess(&kernel.program) : nullptr);
        GuiRange range;
        QSignalSpy list(&range, &GuiRange::elementListChanged);
        QSignalSpy added(&range, &GuiRange::elementChanged);
        EXPECT_EQ(c.index, range.addElement(c.name, "Zone")) << c.what;
        if (c.index < 0) {
            EXPECT_EQ(0, range.getNumberOfElements()) << c.what;
            // A refused element must leave no trace: one signal of either sort would have a
            // listener redraw for nothing.
            EXPECT_EQ(0, list.count() + added.count()) << c.what;
            continue;
        }
        ASSERT_EQ(1, list.count()) << c.what;
        // The list signal carries the new number of elements, here 1, while the other signal
        // carries the element itself.
        EXPECT_EQ(1, list.at(0).at(0).toInt());
        ASSERT_EQ(1, added.count()) << c.what;
        EXPECT_EQ(range.getIRangeElement(0), added.at(0).at(0).value<IRangeElement*>());
        EXPECT_EQ(c.name, range.getIRangeElement(0)->getName());
    }
}

TEST(GuiRange, testsThingsThroughItsElementsAndTheNamedRanges) {
    Kernel kernel;
    ProgramInAccess held(&kernel.program);
    morvel3d::Range zone("Zone");
    auto* three = new TypeElement;
    // The type is set before the range is stored, so "Zone" stands for things of type 3.
    three->type = 3;
    zone.addElement(three);
    kernel.named.add(zone);

    GuiRange range;
    const Tagged one(1), two(2), tre(3);
    // A range without elements takes in everything, even null. Once it has elements, null is out.
    EXPECT_TRUE(range.isIn(nullptr));
    EXPECT_TRUE(range.isIn(&two));
    ASSERT_EQ(0, range.addElement("Type", QString()));
    // The stored range is called "Zone", so the lookup ignores case.
    ASSERT_EQ(1, range.addElement("Project Range", "zone"));
    EXPECT_FALSE(range.isIn(nullptr));
    // As a union, type 1 passes by the first element and type 3 by the named range; type 2 matches
    // neither.
    EXPECT_TRUE(range.isIn(&one));
    EXPECT_FALSE(range.isIn(&two));
    EXPECT_TRUE(range.isIn(&tre));
    // As an intersection nothing can pass, since a thing would need type 1 and type 3 at once.
    range.setUnion(false);
    EXPECT_FALSE(range.isIn(&one));
    EXPECT_FALSE(range.isIn(&tre));
    // Negated, the first element means "not type 1". Type 3 passes that and is in "Zone", so it is
    // in again.
    range.getIRangeElement(0)->setNot(true);
    EXPECT_TRUE(range.isIn(&tre));
    // Removing index 1 leaves one element at index 0, so a second call with 1 is out of range and
    // reports false. What remains is "not type 1", which takes in type 2 and keeps out type 1.
    EXPECT_TRUE(range.removeElement(1));
    EXPECT_FALSE(range.removeElement(1));
    EXPECT_TRUE(range.isIn(&two));
    EXPECT_FALSE(range.isIn(&one));
}

TEST(GuiRange, aCopyIsIndependentAndRestoringItAnnouncesTheRange) {
    Kernel kernel;
    ProgramInAccess held(&kernel.program);
    GuiRange range;
    range.setType(7);
    range.setName("Edited");
    range.addElement("Type", QString());
    // The backup gets elements of its own and no parent. Were the elements shared, the setNot
    // below would show up in it as well.
    const GuiRange backup(range);
    EXPECT_EQ(nullptr, backup.parent());
    range.addElement("Type", QString());
    range.setUnion(false);
    range.getIRangeElement(0)->setNot(true);
    EXPECT_EQ(1, backup.getNumberOfElements());
    EXPECT_FALSE(backup.getIRangeElement(0)->getNot());

    QSignalSpy name(&range, &GuiRange::nameChanged);
    QSignalSpy join(&range, &GuiRange::unionChanged);
    QSignalSpy list(&range, &GuiRange::elementListChanged);
    // This gives the assignment a type to put back; the name is left alone, and its signal has to
    // come all the same.
    range.setType(0);
    range = backup;
    EXPECT_EQ(7u, range.getType());
    EXPECT_EQ("Edited", range.getName());
    EXPECT_TRUE(range.getUnion());
    ASSERT_EQ(1, range.getNumberOfElements());
    EXPECT_FALSE(range.getIRangeElement(0)->getNot());
    // Assigning makes new elements again, so the backup can be used more than once, and element
    // pointers taken from the range before are no longer its elements.
    EXPECT_NE(backup.getIRangeElement(0), range.getIRangeElement(0));
    // Assignment announces the name, the union and the list once each whether or not they differ:
    // the name was "Edited" before and after. The setters below stay silent when nothing changes.
    EXPECT_EQ(1, name.count());
    EXPECT_EQ(1, join.count());
    ASSERT_EQ(1, list.count());
    EXPECT_EQ(1, list.at(0).at(0).toInt());

    // the setters announce only a change
    range.setName("Edited");
    range.setUnion(true);
    EXPECT_EQ(1, name.count());
    EXPECT_EQ(1, join.count());
    range.setName("Other");
    EXPECT_EQ(2, name.count());
    EXPECT_EQ("Other", name.at(1).at(0).toString());
}

class RangeItem : public morvel3d::PlotItemRange {
public:
    using PlotItemRange::PlotItemRange;
    QString getTypeName() const override { return QStringLiteral("RangeItem"); }
    QString getTypeNameString() const override { return QStringLiteral("Range item"); }
    PlotItem* getClone(QObject* parent) const override {
        auto* item = new RangeItem(parent, getType());
        // The type goes in through the constructor; copy() brings over the filter, the data and
        // the range, which the clone is checked for later.
        item->copy(this);
        return item;
    }
};

struct Filter : morvel3d::IRenderFilter {
    QString getColorTitle() const override { return QStringLiteral("Depth"); }
    // The label shows the index of the pick, so a test can tell that its own pick reached the
    // filter.
    QString getColorLabel(const morvel3d::PickObject& pick) const override { return QString::number(pick.index); }
};

TEST(PlotItemRange, colorsThroughItsFilterAndRedrawsWhenTheRangeChanges) {
    RangeItem item(nullptr, 5);
    EXPECT_TRUE(item.usesRange());
    // With no filter set, the title falls back to "Uniform" and the label is empty.
    EXPECT_EQ("Uniform", item.colorTitle());
    EXPECT_EQ(QString(), item.colorLabel(morvel3d::PickObject()));
    Filter filter;
    item.setRenderFilter(&filter);
    item.setRangePlotItemData(QVariant(QStringLiteral("shape")));
    morvel3d::PickObject pick;
    pick.index = 12;
    EXPECT_EQ("Depth", item.colorTitle());
    EXPECT_EQ("12", item.colorLabel(pick));

    // Both flags are cleared first, so that what setRange raises can be told from the item's
    // initial state.
    item.scanRequired(false);
    item.colorUpdateRequired(false);
    QSignalSpy redraw(&item, &morvel3d::Entity::renderRequired);
    GuiRange range;
    item.setRange(&range);
    // Another range changes which things are shown, so a new scan is due; the colours are not
    // marked.
    EXPECT_TRUE(item.getScanRequired());
    EXPECT_FALSE(item.getColorUpdateRequired());
    EXPECT_EQ(1, redraw.count());
    // Setting the range it already has must not cause another redraw.
    item.setRange(&range);
    EXPECT_EQ(1, redraw.count());
    item.colorUpdateRequired(true);
    EXPECT_EQ(2, redraw.count());

    // The clone points at the same range and filter as the item, so both have to outlive it. It is
    // declared last here and therefore goes first.
    std::unique_ptr<morvel3d::PlotItem> clone(item.getClone(nullptr));
    auto* copy = static_cast<RangeItem*>(clone.get());
    EXPECT_EQ(QVariant(QStringLiteral("shape")), copy->getRangePlotItemData());
    EXPECT_EQ("Depth", copy->colorTitle());
    EXPECT_EQ(&range, copy->getRange());
}

TEST(GuiRangeElement, theGenericEditorNamesItsElementAndPutsBackABackup) {
    TypeElement element;
    QObject owner;
    // A prototype has no element, so its name is empty. It serves to make editors through
    // create().
    morvel3d::GuiRangeElement prototype(nullptr, nullptr);
    EXPECT_EQ(QString(), prototype.getName());
    // The new editor belongs to owner, which deletes it. The element stays with the test and is
    // declared first, so it is still there when the editor goes.
    morvel3d::GuiRangeElement* editor = prototype.create(&element, &owner);
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(&owner, editor->parent());
    EXPECT_EQ(&element, editor->getElement());
    EXPECT_EQ("Type", editor->getName());
    EXPECT_EQ("Type", editor->getColorTitle());
    EXPECT_FALSE(editor->usesDefaultButton());
    EXPECT_TRUE(editor->getInterestedIn().isEmpty());

    // Elements end through destroy(), not through a delete by the interface's pointer, so the
    // backup needs this deleter.
    std::unique_ptr<IRangeElement, void (*)(IRangeElement*)> backup(element.create(),
                                                                    [](IRangeElement* e) { e->destroy(); });
    backup->copy(&element);
    element.type = 9;
    element.setNot(true);
    QSignalSpy modified(editor, &morvel3d::GuiRangeElement::elementModified);
    // The values are written back into the element being edited, which keeps its address, so
    // others that hold it see type 1 and no negation. One signal reports it.
    editor->copy(backup.get());
    EXPECT_EQ(1u, element.type);
    EXPECT_FALSE(element.getNot());
    EXPECT_EQ(1, modified.count());
    // Null is ignored, and no change is announced.
    editor->copy(nullptr);
    EXPECT_EQ(1, modified.count());

    QWidget page;
    // The layout has to be on the page first, because the editor adds its label to the layout it
    // finds there.
    auto* layout = new QVBoxLayout(&page);
    editor->addControls(&page);
    ASSERT_EQ(1, layout->count());
    auto* label = qobject_cast<QLabel*>(layout->itemAt(0)->widget());
    ASSERT_NE(nullptr, label);
    EXPECT_EQ("Type", label->text());
}

} // namespace

namespace {

// A named-range menu's part that listens to the project's list: it takes
// the name of each range added, and is dropped from the signal when it goes.
class NamedRangeMenu : public morvel3d::GuiSlot {
public:
    explicit NamedRangeMenu(morvel::IContainer* list) {
        using Slot = morvel::AutoSlot1<NamedRangeMenu, const morvel::IThing*, const morvel::IContainer*>;
        // The slot object is handed over by unique_ptr, so the base class owns it and can detach
        // it when the menu is destroyed.
        attachSlot(list->getAddedSignal(), std::make_unique<Slot>(this, &NamedRangeMenu::onRangeElementAdded),
                   QStringLiteral("AutoSlot1"));
    }
    void onRangeElementAdded(const morvel::IThing* thing) {
        // A thing that is no range converts to null and is passed over. The cast fits because the
        // code asked for belongs to the same type.
        if (const auto* r = static_cast<const morvel3d::IRange*>(thing->convertToType(morvel3d::IRange::typeCode)))
            names << r->getName();
    }
    QStringList names;
};

TEST(GuiSlot, aListenerOfTheRangeListIsDetachedWhenItGoesAndOutlivesTheList) {
    auto list = std::make_unique<morvel3d::RangeList>();
    morvel::IContainer* container = list->getIContainer();
    {
        // First order of destruction: the menu goes while the list lives, and must take its slot
        // out of the signal.
        NamedRangeMenu menu(container);
        EXPECT_EQ(1, container->getAddedSignal().size());
        // The cast selects the overload that takes a reference; further down a pointer is added.
        // The name is there as soon as add() returns, so the slot is called directly, without an
        // event loop.
        list->add(static_cast<const morvel3d::IRange&>(morvel3d::Range("Zone")));
        EXPECT_EQ(QStringList{"Zone"}, menu.names);
    }
    EXPECT_EQ(0, container->getAddedSignal().size()) << "the menu's slot left with it";
    // A slot left behind would be called here, for a menu that is already gone.
    list->add(new morvel3d::Range("Later"));

    auto menu = std::make_unique<NamedRangeMenu>(container);
    // Second order: the list and its signal go first. The menu is told of it once, which is how it
    // knows that nothing is left to detach from.
    list.reset();
    EXPECT_EQ(1, menu->noticeCount());
    menu.reset(); // the list went first: detaching does nothing
}

} // namespace
