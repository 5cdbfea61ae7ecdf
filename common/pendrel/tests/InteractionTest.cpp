// Interaction on a plot page: the drag protocol of interactive targets,
// the manipulate tool passing events to the selected target, and the type
// manager filling information boxes.

#include "brandol/InteractiveTargetManipulate.h"
#include "cassel/InformationBox.h"
#include "cassel/InteractiveTarget.h"
#include "cassel/TypeManagerBase.h"

#include "ModalAnswer.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

using morvel3d::InteractiveTarget;
using morvel3d::InteractiveTargetManipulate;

// A box from (10, 10) to (100, 60) in widget pixels that can be moved
// (mode 1); it writes down the calls it gets.
class Box : public QObject, public InteractiveTarget {
public:
    int getModeFromPosition(morvel3d::RenderTarget*, const QPoint& p) override {
        // QRect counts its last pixel as left + width - 1, so a width of 91 and a height of 51
        // take in x = 100 and y = 60.
        return QRect(10, 10, 91, 51).contains(p) ? 1 : 0;
    }
    void interactiveStart(morvel3d::RenderTarget* t, Qt::MouseButton b, Qt::KeyboardModifiers m) override {
        // The base class runs first, so the mode written down is the one it leaves behind. For a
        // right button press that is 0, although the point lies in the box.
        InteractiveTarget::interactiveStart(t, b, m);
        calls << QStringLiteral("start %1").arg(getMode());
    }
    void interactiveMove(morvel3d::RenderTarget*) override {
        // The offset is logged exactly as the base class reports it, so the expected strings in
        // the tests fix both its origin and its sign.
        calls << QStringLiteral("move %1 %2").arg(getOffset().x()).arg(getOffset().y());
    }
    void interactiveAbort(morvel3d::RenderTarget* t) override {
        InteractiveTarget::interactiveAbort(t);
        calls << QStringLiteral("abort");
    }
    void interactiveFinish(morvel3d::RenderTarget* t) override {
        InteractiveTarget::interactiveFinish(t);
        calls << QStringLiteral("finish");
    }
    QStringList calls;
};

QMouseEvent mouse(QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::LeftButton) {
    // The last but one argument is the set of buttons still held. A release names the button that
    // caused it, but that button is no longer down, so the set is empty.
    return QMouseEvent(type, p, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
}

bool press(InteractiveTarget& t, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    // The render target passed on is null in all these helpers. Box only hands it to its base
    // class and finds its mode from the point alone.
    QMouseEvent e = mouse(QEvent::MouseButtonPress, p, b);
    return t.mousePressEvent(nullptr, &e);
}
bool move(InteractiveTarget& t, QPoint p) {
    // The move carries no held button at all, so a drag can only go on because the target
    // remembers its press.
    QMouseEvent e = mouse(QEvent::MouseMove, p, Qt::NoButton);
    return t.mouseMoveEvent(nullptr, &e);
}
bool release(InteractiveTarget& t, QPoint p) {
    QMouseEvent e = mouse(QEvent::MouseButtonRelease, p);
    return t.mouseReleaseEvent(nullptr, &e);
}
bool escape(InteractiveTarget& t) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    return t.keyPressEvent(nullptr, &e);
}

TEST(InteractiveTargetTest, DragsStartOnAModeMoveWithYUpAndEnd) {
    struct Case {
        const char* name;
        std::function<void(InteractiveTarget&)> gesture;
        QStringList calls;
    };
    const Case cases[] = {
        {"outside",
         [](InteractiveTarget& t) {
             // At (5, 5) the mode is 0, so the press is not taken and not even a start is logged.
             EXPECT_FALSE(press(t, {5, 5}));
         },
         {}},
        {"drag",
         [](InteractiveTarget& t) {
             EXPECT_TRUE(press(t, {20, 30}));
             // From the press at (20, 30) the offset is 25 - 20 = 5 in x and 30 - 20 = 10 in y:
             // widget y grows downwards, but the offset counts upwards.
             EXPECT_TRUE(move(t, {25, 20}));
             // Offsets are measured from the press and not from the last move: 200 - 20 = 180 and
             // 30 - 300 = -270.
             EXPECT_TRUE(move(t, {200, 300})); // a drag goes on outside the box
             EXPECT_TRUE(release(t, {200, 300}));
             // The drag has already ended, so a second release is refused and adds no second
             // "finish".
             EXPECT_FALSE(release(t, {200, 300}));
         },
         {"start 1", "move 5 10", "move 180 -270", "finish"}},
        {"right button",
         [](InteractiveTarget& t) {
             // The press is taken and interactiveStart is called, but the mode stays 0, so there
             // is no drag for the release to end.
             EXPECT_TRUE(press(t, {20, 30}, Qt::RightButton));
             EXPECT_FALSE(t.isDragging());
             EXPECT_FALSE(release(t, {20, 30}));
         },
         {"start 0"}},
        {"escape",
         [](InteractiveTarget& t) {
             // Escape is taken only during a drag; otherwise the target leaves the key to others.
             EXPECT_FALSE(escape(t));
             press(t, {20, 30});
             EXPECT_TRUE(escape(t));
             // After an abort the release must be refused, or "finish" would follow "abort" in the
             // log.
             EXPECT_FALSE(release(t, {30, 30}));
         },
         {"start 1", "abort"}},
    };
    for (const Case& c : cases) {
        // Each gesture gets a new box, so no mode, drag or logged call carries over from the case
        // before.
        Box box;
        c.gesture(box);
        EXPECT_EQ(box.calls, c.calls) << c.name;
        EXPECT_FALSE(box.isDragging()) << c.name;
    }
    Box box;
    // Without a press a move only hovers: it is taken over the box, where it sets the mode, and
    // refused outside it.
    EXPECT_TRUE(move(box, {50, 50}));
    EXPECT_EQ(box.getMode(), 1);
    EXPECT_FALSE(move(box, {150, 50}));
    EXPECT_EQ(box.getCursorFromMode(4).shape(), Qt::SizeHorCursor);
    EXPECT_EQ(box.getCursorFromMode(2).shape(), Qt::ArrowCursor);
}

// Not a QObject: the manipulate tool cannot watch its lifetime.
class Bare : public InteractiveTarget {};

TEST(InteractiveTargetManipulateTest, PassesEventsToTheSelectedTargetWhileItLives) {
    InteractiveTargetManipulate tool;
    EXPECT_FALSE(press(tool, {20, 30})) << "nothing selected";
    Bare bare;
    EXPECT_FALSE(tool.setCurrentTarget(&bare));
    // The tool must refuse itself as a target, since it would otherwise pass its events back to
    // itself.
    EXPECT_FALSE(tool.setCurrentTarget(&tool));

    // The first box is held by pointer so that it can be destroyed further down while the tool
    // still has it selected.
    auto first = std::make_unique<Box>();
    first->setInteractiveMessage(QStringLiteral("Left Drag: move"));
    EXPECT_TRUE(tool.setCurrentTarget(first.get()));
    // A false answer here means that nothing changed, not that the target is unsuitable.
    EXPECT_FALSE(tool.setCurrentTarget(first.get())) << "already current";
    EXPECT_EQ(tool.getInteractiveMessage(), QStringLiteral("Left Drag: move"));
    EXPECT_TRUE(press(tool, {20, 30}));
    EXPECT_TRUE(move(tool, {30, 30}));

    Box second;
    // The drag begun through the tool is still open here. The switch has to abort it on the first
    // box, which would otherwise never hear of its end, as later events go to the second.
    EXPECT_TRUE(tool.setCurrentTarget(&second));
    EXPECT_EQ(first->calls, (QStringList{"start 1", "move 10 0", "abort"})) << "switching aborts the drag";
    // This release reaches the second box, which has seen no press, so it is refused.
    EXPECT_FALSE(release(tool, {30, 30}));

    EXPECT_TRUE(tool.setCurrentTarget(first.get()));
    // The selected target dies without being deselected. The tool must drop its pointer by itself:
    // the press below would otherwise reach a deleted object.
    first.reset();
    EXPECT_EQ(tool.getCurrentTarget(), nullptr);
    EXPECT_FALSE(press(tool, {20, 30}));
    EXPECT_TRUE(tool.getInteractiveMessage().isEmpty());
}

// A manager whose type 7 has a position and can be queried.
class Manager : public morvel3d::TypeManagerBase {
public:
    bool supportsPosition(unsigned type) const override { return type == 7; }
    bool supportsQuery(unsigned type) const override { return type == 7; }
};

TEST(TypeManagerTest, FillsBoxesWithTheObjectsTypeIdAndPosition) {
    Manager manager;
    // Constructing a manager is enough to make it the global one.
    EXPECT_EQ(morvel3d::TypeManagerBase::global_, &manager);
    morvel3d::PickObject pick;
    pick.kind = 7;
    // The index does not fit in 32 bits, whose largest value is 4294967295, so a narrowing
    // anywhere on the way to the text would show.
    pick.index = 12345678901234ull;
    // The three coordinates check the number format: a short decimal stays 1.5, ten million turns
    // to 1e+07 and a third is cut to six digits.
    pick.position = DVect3(1.5, 1.0e7, 1.0 / 3.0);
    morvel3d::InformationBox box;
    // Filling replaces what the box held: with this entry kept, the count below would be 4 and not
    // 3.
    box.addEntry(QStringLiteral("old"), 1.0);
    manager.fillInformationBox(&box, pick);
    ASSERT_EQ(box.entryCount(), 3);
    EXPECT_EQ(box.entryLabel(0), QStringLiteral("Type:"));
    EXPECT_EQ(box.entryText(0), QStringLiteral("7"));
    EXPECT_EQ(box.entryText(1), QStringLiteral("12345678901234"));
    EXPECT_EQ(box.entryLabel(2), QStringLiteral("Position:"));
    EXPECT_EQ(box.entryText(2), QStringLiteral("(1.5, 1e+07, 0.333333)"));
    EXPECT_EQ(box.getPickObject().index, pick.index);

    // The pick still carries its position, so it is the type alone that decides: only the type and
    // ID entries are left.
    pick.kind = 8;
    manager.fillInformationBox(&box, pick);
    EXPECT_EQ(box.entryCount(), 2) << "no position for a type without one";
    manager.query(nullptr, pick); // type 8 is not queried: nothing modal to answer

    pick.kind = 7;
    QStringList shown;
    // The answer has to be in place before the query, because the box is modal and holds up the
    // call until it is closed. The labels are read before accept() closes it.
    auto answer = modal::answer([&](QWidget* w) {
        if (auto* b = qobject_cast<morvel3d::InformationBox*>(w)) {
            for (int i = 0; i < b->entryCount(); ++i)
                shown << b->entryLabel(i);
            b->accept();
        }
    });
    manager.query(nullptr, pick);
    EXPECT_EQ(shown, (QStringList{"Type:", "ID:", "Position:"}));
}

} // namespace
