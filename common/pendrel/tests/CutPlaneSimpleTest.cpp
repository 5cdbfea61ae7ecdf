// The plain cut plane: normal, dip and dip direction with their signals,
// the nudge along the normal (increment, automatic increment, wheel and
// Page Up / Page Down), the drag modes, controls, keywords, legend lines
// and its save block.

#include "CutPlaneObjectSimple.h"

#include "cassel/AttText.h"
#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"

#include "EntityProbes.h"
#include "NearVector.h"
#include "ViewedPlanTarget.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {

using namespace morvel3d;
using testsupport::captionOf;
using testsupport::expectNear;
using testsupport::Words;

constexpr double tol = 1e-9;

// The cases share one cut and build on one another, so their order matters: each starts from the
// normal the one before it left. What is compared is the order of the signals and the unit normal
// afterwards.
TEST(CutPlaneSimple, NormalDipAndDipDirectionReportInOrder) {
    CutPlaneObjectSimple cut;
    EXPECT_EQ(cut.getTypeName(), QStringLiteral("Plane"));
    EXPECT_EQ(cut.getKeyword(), QStringLiteral("plane"));
    EXPECT_EQ(cut.getNormal(0), DVect3(0, 0, 1)) << "a new plane is level";

    struct Case {
        const char* what;
        std::function<void()> act;
        QStringList emitted;
        DVect3 normal;
    };
    // (0, 3, 4) has length 5, so the unit normal is (0, 0.6, 0.8). Its dip direction is 0, as on
    // the level plane, yet dipDirectionChanged is expected: setNormal announces all three even
    // where an angle has not moved. setDip and setDipDirection announce the normal and their own
    // angle. Dip 90 lays the normal along +y and direction 90 turns it to +x, where the three
    // refused normals leave it without a signal.
    const Case cases[] = {
        {"the same normal", [&] { cut.setNormal(DVect3(0, 0, 1)); }, {}, {0, 0, 1}},
        {"a new normal",
         [&] { cut.setNormal(DVect3(0, 3, 4)); },
         {"normalChanged", "dipChanged", "dipDirectionChanged"},
         {0, 0.6, 0.8}},
        {"the same dip", [&] { cut.setDip(cut.getDip(0)); }, {}, {0, 0.6, 0.8}},
        {"a new dip", [&] { cut.setDip(90.0); }, {"normalChanged", "dipChanged"}, {0, 1, 0}},
        {"a new dip direction",
         [&] { cut.setDipDirection(90.0); },
         {"normalChanged", "dipDirectionChanged"},
         {1, 0, 0}},
        {"a zero normal is refused", [&] { cut.setNormal(DVect3(0, 0, 0)); }, {}, {1, 0, 0}},
        {"a non-finite normal is refused", [&] { cut.setNormal(DVect3(std::nan(""), 0, 1)); }, {}, {1, 0, 0}},
        {"an infinite one too", [&] { cut.setNormal(DVect3(HUGE_VAL, 0, 0)); }, {}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList emitted;
        // The name is captured by value because the parameter is gone once record returns; the
        // list is captured by reference so that the three slots append to one list and keep their
        // common order.
        const auto record = [&](const char* name) { return [&emitted, name] { emitted << name; }; };
        QMetaObject::Connection links[] = {
            QObject::connect(&cut, &CutPlaneObjectSimple::normalChanged, record("normalChanged")),
            QObject::connect(&cut, &CutPlaneObjectSimple::dipChanged, record("dipChanged")),
            QObject::connect(&cut, &CutPlaneObjectSimple::dipDirectionChanged, record("dipDirectionChanged")),
        };
        c.act();
        // The slots refer to this round's list, but the cut outlives the round. Left connected,
        // they would write to a destroyed list in the next case.
        for (const auto& l : links)
            QObject::disconnect(l);
        EXPECT_EQ(emitted, c.emitted);
        expectNear(c.normal, cut.getNormal(0));
    }
}

TEST(CutPlaneSimple, IncrementSettersAndTheAutomaticIncrement) {
    CutPlaneObjectSimple cut;
    EXPECT_EQ(cut.getNormalIncrement(), 0.0);
    EXPECT_TRUE(cut.getNormalIncrementAuto());
    EXPECT_EQ(cut.getNormalIncrementTarget(), 0.05);

    ViewedPlanTarget target(8.0);
    QSignalSpy increment(&cut, &CutPlaneObjectSimple::normalIncrementChanged);
    // The automatic increment is computed while drawing, where the view's size is known: target
    // times radius, here 0.05 * 8 = 0.4. Until this call it is still 0.
    cut.interactiveRender(&target);
    EXPECT_NEAR(cut.getNormalIncrement(), 0.4, tol) << "5 % of the view's radius";
    EXPECT_EQ(increment.count(), 1);
    cut.interactiveRender(&target);
    EXPECT_EQ(increment.count(), 1) << "an unchanged increment is not announced";

    // typing an increment while automatic switches automatic off, both
    // announced even when the value is the same
    QStringList order;
    QObject::connect(&cut, &CutPlaneObjectSimple::normalIncrementAutoChanged,
                     [&](bool b) { order << QStringLiteral("auto %1").arg(b); });
    QObject::connect(&cut, &CutPlaneObjectSimple::normalIncrementChanged,
                     [&](const double& v) { order << QStringLiteral("increment %1").arg(v); });
    // The value equals the current 0.4, but the call also takes the increment out of automatic, so
    // both signals are sent, the switch first. Once automatic is off, the same call is silent.
    cut.setNormalIncrement(0.4);
    EXPECT_EQ(order, (QStringList{"auto 0", "increment 0.4"}));
    EXPECT_FALSE(cut.getNormalIncrementAuto());
    order.clear();
    cut.setNormalIncrement(0.4);
    cut.setNormalIncrementAuto(false);
    EXPECT_TRUE(order.isEmpty());
    target.view.setApparentViewRadius(100.0);
    cut.interactiveRender(&target);
    EXPECT_EQ(cut.getNormalIncrement(), 0.4) << "a typed increment stays";

    QSignalSpy render(&cut, &CutPlaneObject::renderRequired);
    // A new target asks for a redraw even while automatic is off. It reaches the increment only
    // after automatic is switched on and the cut is drawn again: 0.1 * 100 = 10.
    cut.setNormalIncrementTarget(0.1);
    EXPECT_EQ(render.count(), 1);
    cut.setNormalIncrementAuto(true);
    EXPECT_EQ(cut.getNormalIncrement(), 0.4) << "switching automatic on recomputes nothing yet";
    cut.interactiveRender(&target);
    EXPECT_NEAR(cut.getNormalIncrement(), 10.0, tol);
}

// Builds a vertical wheel event. Qt counts the angle delta in eighths of a degree, so 120 is one
// notch of an ordinary wheel; the pixel delta stays null.
QWheelEvent wheel(int delta, Qt::KeyboardModifiers keys) {
    return QWheelEvent(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, keys,
                       Qt::NoScrollPhase, false);
}

TEST(CutPlaneSimple, WheelAndPageKeysNudgeAlongTheNormal) {
    struct Case {
        const char* what;
        QVector<int> deltas;
        Qt::KeyboardModifiers keys;
        double moved; // in increments along the normal
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // Steps are taken off the running sum in units of 120, and the remainder keeps its sign. 90 +
    // 90 = 180 gives one step and keeps 60; a further 60 makes 120 and gives the second.
    // Backwards, -150 gives one step and keeps -30, then -100 makes -130, which gives another and
    // keeps -10.
    const Case cases[] = {
        {"60 and 60: one step on the second", {60, 60}, ctrl, 1},
        {"60 and -60: nothing", {60, -60}, ctrl, 0},
        {"90 and 90: one step, 60 kept", {90, 90}, ctrl, 1},
        {"90, 90 and 60: the kept 60 completes a second", {90, 90, 60}, ctrl, 2},
        {"-240: two steps back", {-240}, ctrl, -2},
        {"-150 and -100: one back, then -130 kept gives another", {-150, -100}, ctrl, -2},
        {"without Control the wheel is not the plane's", {120, 240}, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The collected delta lives in the cut, so a shared cut would carry a remainder into the
        // next case.
        CutPlaneObjectSimple cut;
        cut.setNormal(DVect3(0, 3, 4));
        cut.setNormalIncrement(0.5);
        ViewedPlanTarget target;
        for (int d : c.deltas) {
            QWheelEvent e = wheel(d, c.keys);
            // The result says whether the event was the cut's, not whether it moved: a first 60
            // with Control returns true although no step is complete yet.
            EXPECT_EQ(cut.wheelEvent(&target, &e), c.keys == ctrl);
        }
        expectNear(DVect3(0, 0.6, 0.8) * (0.5 * c.moved), cut.getOrigin());
    }

    // a wheel without Control leaves the collected delta alone
    CutPlaneObjectSimple cut;
    cut.setNormalIncrement(1.0);
    ViewedPlanTarget target;
    // The middle event would show up either way: counted, it makes the sum 240 and gives two
    // steps; clearing the sum, it leaves 60 at the end and gives none.
    for (auto [d, keys] : {std::pair<int, Qt::KeyboardModifiers>{60, ctrl}, {120, Qt::NoModifier}, {60, ctrl}}) {
        QWheelEvent e = wheel(d, keys);
        cut.wheelEvent(&target, &e);
    }
    expectNear({0, 0, 1}, cut.getOrigin(), "60 + 60 with Control is one step");

    // Page Up along +normal, Page Down along -normal, the automatic
    // increment recomputed first
    CutPlaneObjectSimple keyed;
    ViewedPlanTarget viewed(20.0);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
    // Nothing has been drawn, so the stored increment is still 0 and a step of that size would not
    // move the cut. The key first recomputes it from the target: 0.05 * 20 = 1.
    EXPECT_TRUE(keyed.keyPressEvent(&viewed, &up));
    expectNear({0, 0, 1}, keyed.getOrigin(), "one step of 5 % of 20");
    QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    EXPECT_TRUE(keyed.keyPressEvent(&viewed, &down));
    EXPECT_TRUE(keyed.keyPressEvent(&viewed, &down));
    expectNear({0, 0, -1}, keyed.getOrigin(), "two steps back");
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_FALSE(keyed.keyPressEvent(&viewed, &other));
    // the buttons use the stored increment
    keyed.incrementNormalPos();
    keyed.incrementNormalPos();
    // The button methods take no target and so cannot recompute the increment; they rely on the 1
    // stored by the keys above. Starting from z = -1, the three calls give -1 + 1 + 1 - 1 = 0.
    keyed.incrementNormalNeg();
    expectNear({0, 0, 0}, keyed.getOrigin(), "the buttons");
}

TEST(CutPlaneSimple, ModeFromThePointerAndAbortedTurns) {
    // the origin at window (200, 149), the widget point (200, 150); t = 400 / 64 = 6
    PlanTarget target;
    target.centre = DVect3(200, 149, 0.5);
    CutPlaneObjectSimple cut;
    struct Case {
        QPoint pos;
        int mode;
    };
    // The limit is a true distance, not one per axis, and 6 itself still counts as near. (206,
    // 150) is 6 pixels off and moves, (207, 150) is 7 off and turns, and (205, 155) turns too,
    // because 5 and 5 make about 7.07.
    const Case cases[] = {{{200, 150}, 1},  {{206, 150}, 1},  {{200, 144}, 1},
                          {{207, 150}, 18}, {{205, 155}, 18}, {{20, 20}, 18}};
    for (const Case& c : cases) {
        EXPECT_EQ(cut.getModeFromPosition(&target, c.pos), c.mode) << c.pos.x() << "," << c.pos.y();
        EXPECT_EQ(cut.getInteractiveMessage(),
                  c.mode == 1 ? QStringLiteral("Left Drag: Move Cut; Ctrl+Left Drag: Move Cut Normal; Ctrl+Wheel: "
                                               "Move Cut Normal; PgUp/PgDn:  Move Cut Normal")
                              : QStringLiteral("Left Drag: 3D Rotate Cut; Ctrl+Left Drag: 2D Rotate Cut; "
                                               "Ctrl+Wheel: Move Cut Normal; PgUp/PgDn:  Move Cut Normal"));
    }

    // a turn reaches the normal through applyRotation and Escape puts the
    // user's normal back, with its signals
    cut.setNormal(DVect3(0, 0, 2));
    // 100 pixels left of the origin is far outside the limit of 6, hence a turn. The normal set
    // above has length 2, which lets the check after Escape tell the user's vector from the unit
    // one.
    const QPoint from(100, 150);
    ASSERT_EQ(cut.getModeFromPosition(&target, from), CutPlaneObject::rotateMode);
    cut.setMode(CutPlaneObject::rotateMode);
    QMouseEvent press(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    ASSERT_TRUE(cut.mousePressEvent(&target, &press));
    QSignalSpy normal(&cut, &CutPlaneObjectSimple::normalChanged);
    QMouseEvent move(QEvent::MouseMove, QPoint(250, 150), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    cut.mouseMoveEvent(&target, &move);
    // The pointer went 150 pixels right, which makes 90 degrees, and the side facing the viewer
    // goes with it: +z becomes +x.
    expectNear({1, 0, 0}, cut.getNormal(0), "turned right by half a window side");
    EXPECT_EQ(normal.count(), 1);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    cut.keyPressEvent(&target, &escape);
    EXPECT_EQ(cut.getNormalUser(0), DVect3(0, 0, 2));
    EXPECT_EQ(normal.count(), 2);
    EXPECT_FALSE(cut.isDragging());
}

TEST(CutPlaneSimple, ControlsStartAtThePlaneAndFollowIt) {
    CutPlaneObjectSimple cut;
    cut.setNormal(DVect3(0, 1, 0));
    QWidget panel;
    panel.setLayout(new QVBoxLayout);
    const AWList rows = cut.addControls(&panel);
    QStringList titles;
    for (AttributeWidget* w : rows)
        titles << w->title();
    // The rows are picked by index further down, so those indices depend on this order of titles.
    EXPECT_EQ(titles, (QStringList{"Name", "Normal", "Dip/DD", "Snap View", "Move Normal", "Target"}));
    auto* normal = qobject_cast<DVectEdit*>(rows[1]->toolAt(0));
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->getDVect(), DVect3(0, 1, 0));
    cut.setNormal(DVect3(1, 0, 0));
    EXPECT_EQ(normal->getDVect(), DVect3(1, 0, 0));
    auto* dip = qobject_cast<DoubleEdit*>(rows[2]->toolAt(0));
    ASSERT_TRUE(dip);
    EXPECT_EQ(dip->getDouble(), 90.0);

    // the increment field is disabled while "Auto" is ticked
    DoubleEdit* increment = nullptr;
    CheckButton* automatic = nullptr;
    // The tools are told apart by type, not by position; a null from toolAt marks the end of the
    // row.
    for (int i = 0; rows[4]->toolAt(i); ++i) {
        if (auto* d = qobject_cast<DoubleEdit*>(rows[4]->toolAt(i))) increment = d;
        if (auto* b = qobject_cast<CheckButton*>(rows[4]->toolAt(i))) automatic = b;
    }
    ASSERT_TRUE(increment && automatic);
    EXPECT_FALSE(increment->isEnabled());
    EXPECT_TRUE(automatic->isChecked());
    // Calling the setter has the same effect as typing: automatic goes off, and the tick, the
    // field's enabled state and its number follow.
    cut.setNormalIncrement(2.5);
    EXPECT_FALSE(automatic->isChecked());
    EXPECT_TRUE(increment->isEnabled()) << "typing an increment enables its field";
    EXPECT_EQ(increment->getDouble(), 2.5);

    // the snap button asks the view to look along the normal
    QVector<DVect3> snap;
    QObject::connect(&cut, &CutPlaneObject::snapToNormal, [&snap](const DVect3& n) { snap << n; });
    emit rows[3]->buttonPressed(rows[3]->index());
    EXPECT_EQ(snap, QVector<DVect3>{DVect3(1, 0, 0)});
}

TEST(CutPlaneSimple, KeywordsSwitchesAndLegendLines) {
    struct Case {
        QString line;
        bool taken;
        DVect3 normal;
    };
    // Taken means that the words were recognised, not that the plane changed: a zero normal, and
    // dd on a level plane, return true and leave the normal as it was. Three letters are enough
    // for normal, which matches the capitals of NORmal in the help text.
    const Case cases[] = {
        {"normal 0 0 -2", true, {0, 0, -1}}, {"normal (0,3,4)", true, {0, 0.6, 0.8}},
        {"nor 1 0 0", true, {1, 0, 0}},      {"dip 90", true, {0, 1, 0}}, // from level, dip direction 0: towards north
        {"dd 90", true, {0, 0, 1}},                                       // a level plane has no direction to turn
        {"normal 0 0 0", true, {0, 0, 1}},   {"wedge 1", false, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        CutPlaneObjectSimple cut;
        Words w{c.line};
        EXPECT_EQ(cut.modify(w), c.taken);
        expectNear(c.normal, cut.getNormal(0));
    }

    CutPlaneObjectSimple cut;
    // The dip stands before dd because dd does not turn the normal while the plane is level. The
    // loop runs until modify returns false; atEnd then tells a finished line from a word that was
    // not understood.
    Words w{QStringLiteral("name Section origin 1 2 3 dip 30 dd 90")};
    while (cut.modify(w)) {
    }
    EXPECT_TRUE(w.atEnd());
    const QStringList switches = cut.getCommandSwitches();
    ASSERT_FALSE(switches.isEmpty());
    EXPECT_EQ(switches.first(), QStringLiteral("plane"));
    EXPECT_TRUE(switches.last().startsWith(QStringLiteral("normal ("))) << switches.last().toStdString();
    EXPECT_TRUE(switches.last().endsWith(QLatin1Char(')')));
    // replayed as a command (the words as the parser gives them) they make the same plane
    CutPlaneObjectSimple back;
    // The first switch names the kind of cut to create. The target here already is one, so that
    // word is dropped.
    Words replay{testsupport::commandWords(switches.mid(1))};
    while (back.modify(replay)) {
    }
    EXPECT_TRUE(replay.atEnd());
    EXPECT_EQ(back.getNormal(0), cut.getNormal(0));
    EXPECT_EQ(back.getOrigin(), DVect3(1, 2, 3));
    EXPECT_EQ(back.getName(), QStringLiteral("Section"));

    cut.getNormalCaption()->setBool(true);
    cut.getDipCaption()->setBool(true);
    // Dip 30 towards 90 gives x = sin 30 = 0.5 and z = cos 30 = 0.866.
    EXPECT_EQ(captionOf(cut), (QStringList{"Section", "Normal: (0.500,0.000,0.866)", "Dip/DD: 30.000 90.000"}));
    cut.getNormalCaption()->setBool(false);
    EXPECT_EQ(captionOf(cut), (QStringList{"Section", "Dip/DD: 30.000 90.000"}));
    EXPECT_TRUE(cut.getHelp().join('\n').contains(QStringLiteral("NORmal /fx/ /fy/ /fz/")));
}

QByteArray savedCut(const CutPlaneObjectSimple& cut) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    cut.save(out);
    return bytes;
}

TEST(CutPlaneSimple, SaveBlockRestoresTheNormalAndTheIncrement) {
    CutPlaneObjectSimple cut;
    cut.setNormal(DVect3(0, 2, 0));
    cut.setOrigin(DVect3(1, 1, 1));
    cut.setNormalIncrementTarget(0.2);
    cut.setNormalIncrement(0.0);      // automatic off, the value 0 as before
    cut.setNormalIncrementAuto(true); // and back on
    cut.getDipCaption()->setBool(true);
    const QByteArray bytes = savedCut(cut);

    // restoring while automatic is on switches it off (both announced,
    // though the stored increment equals the current one), then the
    // stored switch comes back
    CutPlaneObjectSimple back;
    QStringList order;
    QObject::connect(&back, &CutPlaneObjectSimple::normalIncrementAutoChanged,
                     [&](bool b) { order << QStringLiteral("auto %1").arg(b); });
    QObject::connect(&back, &CutPlaneObjectSimple::normalIncrementChanged,
                     [&](const double& v) { order << QStringLiteral("increment %1").arg(v); });
    QSignalSpy normal(&back, &CutPlaneObjectSimple::normalChanged);
    QDataStream in(bytes);
    back.restore(in);
    EXPECT_EQ(order, (QStringList{"auto 0", "increment 0", "auto 1"}));
    EXPECT_EQ(normal.count(), 1) << "the restored normal is announced once";
    EXPECT_EQ(back.getNormalUser(0), DVect3(0, 2, 0));
    EXPECT_EQ(back.getOrigin(), DVect3(1, 1, 1));
    EXPECT_TRUE(back.getNormalIncrementAuto());
    EXPECT_EQ(back.getNormalIncrementTarget(), 0.2);
    EXPECT_TRUE(back.getDipCaption()->getBool());

    // a block of version 0 holds the normal only
    QByteArray old;
    {
        QDataStream out(&old, QIODevice::WriteOnly);
        // The qualified call skips the override and writes the base class's part alone, which
        // restore reads ahead of the derived block.
        cut.CutPlaneObject::save(out);
        SaveBlock block(out, 0, QStringLiteral("CutPlaneObjectSimple"));
        // The decimal points matter: QDataStream writes a double as eight bytes and an int as
        // four, so plain whole numbers would make the block too short.
        out << 0.0 << 0.0 << -3.0;
    }
    CutPlaneObjectSimple older;
    // The target is moved off its default of 0.05 first, so that finding 0.3 afterwards shows that
    // a version 0 block leaves it alone and does not reset it.
    older.setNormalIncrementTarget(0.3);
    QDataStream oldIn(old);
    older.restore(oldIn);
    EXPECT_EQ(older.getNormalUser(0), DVect3(0, 0, -3));
    EXPECT_TRUE(older.getNormalIncrementAuto());
    EXPECT_EQ(older.getNormalIncrementTarget(), 0.3);

    // a block cut short is refused
    QByteArray shortBytes = bytes.left(bytes.size() - 4);
    QDataStream shortIn(shortBytes);
    CutPlaneObjectSimple refused;
    EXPECT_THROW(refused.restore(shortIn), Exception);
}

} // namespace
