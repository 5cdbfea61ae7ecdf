// The kernel's ranges: membership of union and intersection with negated
// elements, deep copies, named ranges and their loops, the list of named
// ranges and the element kinds.

#include "gorsk/Exception.h"
#include "vessik/IContainer.h"
#include "vessik/RangeElementNamed.h"
#include "vessik/RangeElementRegistry.h"
#include "vessik/RangeList.h"
#include "worrin/Thing.h"

#include <gtest/gtest.h>

#include <QList>

#include <functional>
#include <vector>

namespace {

using morvel3d::IRangeElement;
using morvel3d::Range;
using morvel3d::RangeElementNamed;
using morvel3d::RangeList;

// A thing that is nothing but a place on the x axis, enough to ask a range about membership.
class Point : public morvel::Thing {
public:
    explicit Point(double x) : x_(x) {}
    DVect3 getLocation() const override { return DVect3(x_, 0.0, 0.0); }

private:
    double x_;
};

// Things with x in [from, to].
class Slab : public IRangeElement {
public:
    // Both ends belong to the slab, so Slab(3, 3) holds x = 3 alone and a default one holds x = 0
    // alone.
    Slab(double from = 0.0, double to = 0.0, bool negated = false) : from_(from), to_(to), not_(negated) {}
    QString getName() const override { return QStringLiteral("Slab"); }
    bool getNot() const override { return not_; }
    void setNot(bool on) override { not_ = on; }
    // Gives an element with the default bounds, not a copy of this one; copy() is what carries the
    // bounds over.
    IRangeElement* create() const override { return new Slab; }
    // Takes over the bounds and the negation together. An element of another kind, or null, fails
    // the cast and leaves this one as it was.
    void copy(const IRangeElement* other) override {
        if (const auto* s = dynamic_cast<const Slab*>(other)) *this = *s;
    }
    // Valid only for elements made with new; the pointer is dead afterwards.
    void destroy() override { delete this; }
    // Answers for the bounds alone and ignores not_. Turning the answer of a negated element is
    // left to the range, so doing it here as well would turn it twice.
    bool contains(const morvel::IThing* thing) const override {
        const double x = thing->getLocation().x();
        return x >= from_ && x <= to_;
    }
    double to() const { return to_; }

private:
    double from_, to_;
    bool not_;
};

// Asks the range about x = 0, 1, 2 and 3 and returns the answers in that order, so that a whole
// membership compares as one value.
std::vector<bool> membership(const Range& range) {
    std::vector<bool> in;
    for (double x : {0.0, 1.0, 2.0, 3.0})
        in.push_back(range.isIn(Point(x).getIThing()));
    return in;
}

TEST(Range, holdsTheUnionOrIntersectionOfItsElementsWithNegatedOnesTurned) {
    struct Case {
        const char* what;
        bool unionOf;
        std::vector<Slab> elements;
        std::vector<bool> in; // x = 0, 1, 2, 3
    };
    // For the intersection with a negated one, Slab(0, 2) gives yes, yes, yes, no and the turned
    // Slab(1, 1) gives yes, no, yes, yes; both hold at 0 and 2 only. A negated element is turned
    // first and combined afterwards.
    const std::vector<Case> cases = {
        {"no elements hold every thing", true, {}, {true, true, true, true}},
        {"no elements, intersection", false, {}, {true, true, true, true}},
        {"one slab", true, {Slab(1, 2)}, {false, true, true, false}},
        {"one negated slab", true, {Slab(1, 2, true)}, {true, false, false, true}},
        {"union of two", true, {Slab(0, 1), Slab(3, 3)}, {true, true, false, true}},
        {"intersection of two", false, {Slab(0, 2), Slab(1, 3)}, {false, true, true, false}},
        {"intersection with a negated one", false, {Slab(0, 2), Slab(1, 1, true)}, {true, false, true, false}},
        {"union with a negated one", true, {Slab(0, 0), Slab(0, 2, true)}, {true, false, false, true}},
    };
    for (const Case& c : cases) {
        Range range("r");
        range.setUnion(c.unionOf);
        // The range gets a heap copy of each slab, since the ones in the table are const and
        // belong to it.
        for (const Slab& s : c.elements)
            range.addElement(new Slab(s));
        EXPECT_EQ(c.in, membership(range)) << c.what;
    }
}

TEST(Range, copiesItsElementsAndDropsThoseItHeld) {
    Range a("a");
    a.setUnion(false);
    a.addElement(new Slab(0, 1));
    a.addElement(new Slab(1, 2, true));
    Range b("b");
    b.addElement(new Slab(3, 3));
    // b holds one element of its own and must end up with the two of a, not three, along with the
    // name and the intersection setting.
    b = a;
    ASSERT_EQ(2, b.getNumberOfElements());
    EXPECT_EQ("a", b.getName());
    EXPECT_FALSE(b.getUnion());
    // Different addresses show that the elements were copied. Removing one from a then leaves b
    // with both of its own.
    EXPECT_NE(a.getElement(0), b.getElement(0));
    EXPECT_TRUE(b.getElement(1)->getNot());
    EXPECT_TRUE(a.removeElement(0));
    EXPECT_EQ(2, b.getNumberOfElements());
    EXPECT_EQ(membership(Range(b)), membership(b));
    // With two elements the valid indexes are 0 and 1, so 2 and -1 lie just outside on either side
    // and nothing is removed.
    EXPECT_FALSE(b.removeElement(2));
    EXPECT_FALSE(b.removeElement(-1));
    // A null element is refused with -1 in place of an index.
    EXPECT_EQ(-1, b.addElement(nullptr));
    EXPECT_EQ(nullptr, b.getElement(5));
}

TEST(Range, namedElementsFollowTheListAndALoopIsRecursive) {
    // Declared before the ranges that refer to it: a named element keeps a pointer to the list,
    // which therefore has to outlive them.
    RangeList list;
    Range low("Low");
    low.addElement(new Slab(0, 1));
    list.add(low);

    Range r("r");
    // The element holds a name, not a range. "low" finds "Low", so the case of letters does not
    // matter.
    r.addElement(new RangeElementNamed(&list, "low"));
    EXPECT_EQ((std::vector<bool>{true, true, false, false}), membership(r));
    EXPECT_FALSE(r.isRecursive());

    // replacing "Low" changes r at once
    Range wider("LOW");
    wider.addElement(new Slab(0, 2));
    // "LOW" counts as the same name as "Low" and replaces it, so the count stays at 1. r was not
    // touched, yet it now holds x = 2 as well, because the name is looked up at each question.
    list.add(wider);
    EXPECT_EQ(1, list.rangeCount());
    EXPECT_EQ((std::vector<bool>{true, true, true, false}), membership(r));

    // a name the list does not hold contains nothing (negated: every thing)
    Range missing("m");
    missing.addElement(new RangeElementNamed(&list, "none"));
    EXPECT_EQ((std::vector<bool>{false, false, false, false}), membership(missing));
    missing.getElement(0)->setNot(true);
    EXPECT_EQ((std::vector<bool>{true, true, true, true}), membership(missing));

    struct Case {
        const char* name;
        const char* refersTo;
        bool recursive;
    };
    // A range is recursive when following names leads back to its own name, even if it is not in
    // the list itself, as with "x" to "x". A range without a name cannot be led back to, and a
    // name not in the list ends the chain.
    for (const Case& c : {Case{"low", "Low", true}, Case{"x", "x", true}, Case{"x", "low", false},
                          Case{"", "low", false}, Case{"x", "none", false}}) {
        Range t(c.name);
        t.addElement(new RangeElementNamed(&list, c.refersTo));
        EXPECT_EQ(c.recursive, t.isRecursive()) << c.name << " -> " << c.refersTo;
    }

    // A -> B stored, then B -> A would close a loop: refused, list kept
    Range a("A");
    a.addElement(new RangeElementNamed(&list, "B"));
    // Accepted although it names "B": the list holds no such range yet, so the chain from A ends
    // there.
    list.add(a);
    Range b("B");
    b.addElement(new RangeElementNamed(&list, "A"));
    // The test goes through the list: b names A, the stored A names B, and that is the name of b.
    EXPECT_TRUE(b.isRecursive());
    EXPECT_THROW(list.add(b), Exception);
    EXPECT_EQ(QStringList({"LOW", "A"}), list.getAllNames());
    // a loop put in place without the test contains nothing, without end
    list.add(new Range(b));
    EXPECT_EQ((std::vector<bool>{false, false, false, false}), membership(a));
}

TEST(RangeList, storesCopiesByNameAndRefusesWhatItCannotStore) {
    RangeList list;
    int told = 0;
    // Counts the notices of the list, to show below that a refused range causes none.
    list.attach([&] { ++told; });
    Range r("Zone");
    r.addElement(new Slab(0, 0));
    // The pointer returned is to the copy inside the list, not to r.
    morvel3d::IRange* stored = list.add(static_cast<const morvel3d::IRange&>(r));
    ASSERT_NE(nullptr, stored);
    EXPECT_NE(&r, stored);
    EXPECT_EQ(1, stored->getNumberOfElements());
    EXPECT_EQ(stored, list.findRangeWithName("zone"));
    // The second argument asks for the exact case, so "zone" no longer finds "Zone".
    EXPECT_EQ(nullptr, list.findRangeWithName("zone", true));
    EXPECT_EQ(1, told);
    // A range without a name cannot be stored, and told stays at 1 afterwards.
    EXPECT_THROW(list.add(Range()), Exception);
    EXPECT_EQ(1, told);
    EXPECT_EQ(QStringList({"Zone"}), list.getAllNames());
    list.clear();
    EXPECT_EQ(0, list.rangeCount());
    EXPECT_EQ(2, told);
}

// Writes down "+name" or "-name" ("-" alone for a cleared list) of the
// ranges the list's signals carry, and that they come from the list.
class Recorder : public morvel::IContainer::ThingSlot {
public:
    // Keeps the pointers as given, so the sign, the log and the container must live as long as
    // signals can arrive.
    Recorder(const char* sign, QStringList* log, const morvel::IContainer* from)
        : sign_(sign), log_(log), from_(from) {}
    // The thing is turned into a range by its type code. A null thing, which stands for a cleared
    // list, writes the bare sign.
    void call(const morvel::IThing* thing, const morvel::IContainer* container) override {
        EXPECT_EQ(from_, container);
        const auto* range =
            thing ? static_cast<const morvel3d::IRange*>(thing->convertToType(morvel3d::IRange::typeCode)) : nullptr;
        *log_ << QString::fromLatin1(sign_) + (range ? range->getName() : QString());
    }

private:
    const char* sign_;
    QStringList* log_;
    const morvel::IContainer* from_;
};

TEST(RangeList, itsContainerSignalsCarryEachRangeAddedAndRemoved) {
    RangeList list;
    QStringList log;
    morvel::IContainer* container = list.getIContainer();
    Recorder added("+", &log, container), removed("-", &log, container);
    container->getAddedSignal().attach(&added, "Recorder");
    container->getRemovedSignal().attach(&removed, "Recorder");
    EXPECT_EQ(QStringLiteral("Recorder"), container->getAddedSignal().nameOf(&added));

    list.add(static_cast<const morvel3d::IRange&>(Range("Zone")));
    // Differs from the stored name in case only, so it replaces that range: "-Zone" is logged,
    // then "+zone".
    list.add(static_cast<const morvel3d::IRange&>(Range("zone")));
    list.add(new Range("Fault"));
    EXPECT_THROW(list.add(Range()), Exception);
    // The first range is now "zone", which logs "-zone". "Fault" is still held when clear() runs,
    // yet clearing logs a single "-" and no name.
    list.remove(list.first(), true);
    list.clear();
    EXPECT_EQ((QStringList{"+Zone", "-Zone", "+zone", "+Fault", "-zone", "-"}), log)
        << "a replaced range goes before its copy comes; nothing for a refused one";

    EXPECT_EQ(nullptr, Range("Zone").convertToType(0)) << "a range is nothing else";
    log.clear();
    // The result tells whether the slot was attached, so the second call gives false. The range
    // added afterwards leaves the log empty.
    EXPECT_TRUE(container->getAddedSignal().detach(&added));
    EXPECT_FALSE(container->getAddedSignal().detach(&added));
    list.add(new Range("Late"));
    EXPECT_TRUE(log.isEmpty());
}

TEST(Signal2, aSlotDetachedWhileTheSignalIsRaisedIsNotCalledAndADetacherOutlivesItsSignal) {
    // Notes the first argument and then runs onCall, which lets a slot change the signal in the
    // middle of a raise.
    struct Slot : morvel::ISlot2<int, int> {
        void call(int a, int) override {
            calls << a;
            if (onCall) onCall();
        }
        QList<int> calls;
        std::function<void()> onCall;
    } first, second;
    std::function<void()> late;
    {
        morvel::Signal2<int, int> signal;
        signal.attach(&first, "first");
        // attach returns a function that detaches the slot again. The first slot was attached
        // earlier and is called earlier, so the second is gone before its turn in the very same
        // raise.
        first.onCall = signal.attach(&second, "second"); // the first detaches the second
        signal.raise(1, 0);
        // Runs the same detacher once more, which must do no harm now that the slot is already
        // detached.
        signal.raise(2, 0);
        EXPECT_EQ((QList<int>{1, 2}), first.calls);
        EXPECT_TRUE(second.calls.isEmpty());
        // Kept in a variable outside the block, so it is called after the signal has been
        // destroyed.
        late = signal.attach(&second, "again");
    }
    late(); // the signal is gone: nothing happens
}

TEST(RangeElementRegistry, keepsOnePrototypePerNameInItsPlace) {
    morvel3d::RangeElementRegistry registry;
    registry.add(new Slab(0, 1));
    registry.add(new RangeElementNamed(nullptr));
    // Has the name of the first prototype, so it takes over index 0 instead of being appended. The
    // null after it is ignored, which leaves two entries.
    registry.add(new Slab(0, 5));
    registry.add(nullptr);
    ASSERT_EQ(2, registry.size());
    EXPECT_EQ("Slab", registry.get(0)->getName());
    // An upper bound of 5 shows that the later slab is the one kept.
    EXPECT_EQ(5.0, static_cast<const Slab*>(registry.find("Slab"))->to());
    EXPECT_EQ("Project Range", registry.get(1)->getName());
    EXPECT_EQ(nullptr, registry.get(2));
    EXPECT_EQ(nullptr, registry.find("Box"));
    // a new element of a kind starts from the kind's defaults
    IRangeElement* e = registry.get(1)->create();
    EXPECT_EQ("Project Range", e->getName());
    EXPECT_FALSE(e->getNot());
    // The created element belongs to the caller, who releases it through its own destroy().
    e->destroy();
}

} // namespace
