// The small widgets of the control panel: the source selection lists and
// their kernel lists, the combo thumb with its buttons and wheel, the
// vector fields and the trackball driving a view.

#include "brandol/AttributeWidgetHistory.h"
#include "brandol/AttributeWidgetTable.h"
#include "brandol/ComboThumb.h"
#include "brandol/Roller.h"
#include "brandol/ThumbWheel.h"
#include "brandol/ToolButton.h"
#include "brandol/VectorButton.h"
#include "brandol/View.h"
#include "cassel/Listen.h"
#include "vessik/ITableList.h"

#include "FakeProgram.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <vector>

namespace {

using namespace morvel3d;

// The tool at index 0 of an attribute widget is its plus button. The cast gives null for any other
// kind of tool, and the tests click the result unchecked, so a changed tool order would show up
// here first.
QToolButton* plusOf(AttributeWidget* w) { return qobject_cast<QToolButton*>(w->toolAt(0)); }

// Gives row i of a selection list as the attribute widget it is, so that a test can reach its
// title, value, index and tools.
AttributeWidget* row(AttributeWidgetSelection& s, int i) { return qobject_cast<AttributeWidget*>(s.contentAt(i)); }

// The list is itself an attribute widget with a plus button of its own. That button announces the
// number in the number box, while the button of a row announces the identifier the row was added
// with. Both come out through the same signal.
TEST(AttributeWidgetSelectionTest, PlusButtonsSelectTheNumberOrTheRowsIdentifier) {
    AttributeWidgetSelection s(QStringLiteral("Sources"));
    std::vector<quint64> selected;
    QObject::connect(&s, &AttributeWidgetSelection::selected, [&selected](quintptr id) { selected.push_back(id); });
    // The number box has not been touched yet, so this click must announce its starting value, 1.
    QTest::mouseClick(plusOf(&s), Qt::LeftButton);
    // The largest value an int, and so a QSpinBox, can hold. A spin box clamps what it is given to
    // its range, so a lower maximum would change the second expected number.
    s.numberBox()->setValue(2147483647);
    QTest::mouseClick(plusOf(&s), Qt::LeftButton);
    s.numberBox()->setValue(0); // below the minimum: 1
    QTest::mouseClick(plusOf(&s), Qt::LeftButton);

    s.addItem(QStringLiteral("pressure"), 17);
    // This identifier needs 40 bits. It would come back cut off if a row kept it in 32 bits on its
    // way to the signal.
    s.addItem(QStringLiteral("rate"), 0xFFFFFFFFFFull);
    // Row 1 is clicked before row 0, so the last two expected numbers are in the opposite order to
    // the insertion. This ties each button to the identifier of its own row.
    QTest::mouseClick(plusOf(row(s, 1)), Qt::LeftButton);
    QTest::mouseClick(plusOf(row(s, 0)), Qt::LeftButton);
    const std::vector<quint64> expected = {1, 2147483647, 1, 0xFFFFFFFFFFull, 17};
    EXPECT_EQ(expected, selected);
    // The title of a row is its identifier in decimal, not the text passed to addItem.
    EXPECT_EQ(QStringLiteral("17"), row(s, 0)->title());
}

TEST(AttributeWidgetSelectionTest, ClearingRemovesEveryRowAndNewRowsCountFromZero) {
    AttributeWidgetSelection s(QStringLiteral("Sources"));
    for (quint64 id : {5, 6, 7})
        s.addItem(QStringLiteral("h%1").arg(id), id);
    ASSERT_EQ(3, s.contentCount());
    s.clearItems();
    EXPECT_EQ(0, s.contentCount());
    for (quint64 id : {8, 9, 10})
        s.addItem(QStringLiteral("h%1").arg(id), id);
    // If the numbering went on from the removed rows, these would be 3, 4 and 5.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i, row(s, i)->index());
}

// A node of a singly linked list, read from getFirst() along getNext() until null. It doesn't own
// the next node, so the nodes must outlive the list that hands them out.
struct Entry : IListEntry {
    Entry(quint64 id, QString text, const Entry* next) : id(id), text(std::move(text)), next(next) {}
    quint64 getID() const override { return id; }
    QString getText() const override { return text; }
    const IListEntry* getNext() const override { return next; }
    quint64 id;
    QString text;
    const Entry* next;
};

// A history list whose entries can be swapped during a test and which counts how often its head is
// fetched. One rebuild of the widget fetches it once, so the count tells how many rebuilds took
// place.
struct Histories : FakeSteps {
    const IListEntry* getFirst() const override {
        ++reads;
        return first;
    }
    // The number under which the widget registers with Listen for changes of this list. The table
    // list uses 42, so a registration for one can't pass for the other.
    quint32 getNoticeType() const override { return 41; }
    const Entry* first = nullptr;
    // Mutable because getFirst() is const and still has to count.
    mutable int reads = 0;
};

struct Tables : morvel::ITableList {
    const IListEntry* getFirst() const override { return first; }
    quint32 getNoticeType() const override { return 42; }
    const Entry* first = nullptr;
};

TEST(AttributeWidgetSelectionTest, KernelListsFillTheRowsAndRegisterOnce) {
    // Uses the global Listen if there is one and otherwise makes one for this test alone. It is
    // declared before the widgets and is therefore destroyed after them.
    std::unique_ptr<Listen> own;
    if (!Listen::global_) own = std::make_unique<Listen>();
    Listen* listen = Listen::global_;

    // The chain is built from its tail, because each entry takes the address of the next:
    // aperture, then pressure, then rate.
    const Entry third(30, QStringLiteral("rate"), nullptr);
    const Entry second(20, QStringLiteral("pressure"), &third);
    const Entry first(10, QStringLiteral("aperture"), &second);
    Histories histories;
    histories.first = &first;
    Tables tables;
    tables.first = &third;

    AttributeWidgetHistory h;
    AttributeWidgetTable t;
    EXPECT_EQ(QStringLiteral("Histories"), h.title());
    EXPECT_EQ(QStringLiteral("Tables"), t.title());
    // A row that comes from no kernel list. Rebuilding must remove it even when there is no
    // program to ask.
    h.addItem(QStringLiteral("stale"), 1);
    h.regenerateList(); // no program: empty
    EXPECT_EQ(0, h.contentCount());

    FakeProgram program;
    program.offer<IHistoryList>(&histories);
    // Makes the fake program the current one from here on. The lists are found through it, so the
    // calls to regenerateList() below depend on it.
    ProgramInAccess held(&program);
    t.regenerateList(); // no table list offered
    EXPECT_EQ(0, t.contentCount());
    EXPECT_FALSE(listen->isRegistered(&t, 42));

    // Called twice on purpose: the rows must be replaced, giving 3 and not 6, and the second call
    // must not register the widget again.
    h.regenerateList();
    h.regenerateList();
    ASSERT_EQ(3, h.contentCount());
    // A row carries its identifier as its value and shows the text of the entry in a read-only
    // line edit, the tool next to the plus button.
    EXPECT_EQ(20u, row(h, 1)->value().toULongLong());
    EXPECT_EQ(QStringLiteral("pressure"), qobject_cast<QLineEdit*>(row(h, 1)->toolAt(1))->text());
    EXPECT_TRUE(qobject_cast<QLineEdit*>(row(h, 1)->toolAt(1))->isReadOnly());
    EXPECT_TRUE(listen->isRegistered(&h, 41));

    // one registration: a notice of the list's type rebuilds it once
    histories.first = &second;
    // Only the difference counts, as the rebuilds above have already fetched the head. A double
    // registration would make it 2 after one notice.
    const int before = histories.reads;
    listen->notice(41, 0, nullptr);
    EXPECT_EQ(before + 1, histories.reads);
    // The head is now the second entry, so pressure and rate are left.
    EXPECT_EQ(2, h.contentCount());
    // A notice of another type must not reach the widget, so the count stays where it was.
    listen->notice(40, 0, nullptr);
    EXPECT_EQ(before + 1, histories.reads);

    // The table list is offered only now. The earlier attempt without it must not keep the widget
    // from finding it on the next rebuild.
    program.offer<morvel::ITableList>(&tables);
    t.regenerateList();
    ASSERT_EQ(1, t.contentCount());
    EXPECT_EQ(30u, row(t, 0)->value().toULongLong());
}

// Records the combo thumb's signals in order.
struct ThumbLog {
    // The lambdas hold a pointer to this log and the connections have no context object, so the
    // log must stay where it is for as long as the thumb can send signals.
    explicit ThumbLog(ComboThumb& c) {
        QObject::connect(&c, &ComboThumb::incremented, [this](int step, Qt::KeyboardModifiers m) {
            // The modifiers are written in hexadecimal, as in the expected lines. The flags of the
            // two other signals come out as 1 or 0.
            lines.push_back(QStringLiteral("incremented %1 %2").arg(step).arg(int(m), 0, 16));
        });
        QObject::connect(&c, &ComboThumb::buttonClicked, [this](bool high, Qt::KeyboardModifiers m) {
            lines.push_back(QStringLiteral("button %1 %2").arg(high).arg(int(m), 0, 16));
        });
        QObject::connect(&c, &ComboThumb::sliderPressed, [this](bool pressed, Qt::KeyboardModifiers m) {
            lines.push_back(QStringLiteral("slider %1 %2").arg(pressed).arg(int(m), 0, 16));
        });
    }
    std::vector<QString> lines;
};

TEST(ComboThumbTest, ButtonsStepTheWheelAndEveryoneCarriesTheModifiers) {
    ComboThumb c(1);
    c.resize(200, 24);
    c.show();
    ThumbLog log(c);
    const QString ctrl = QString::number(int(Qt::ControlModifier), 16);
    // One click sends two signals, and their order matters: the wheel steps first and the click is
    // reported after it.
    QTest::mouseClick(c.highButton(), Qt::LeftButton, Qt::ControlModifier);
    QTest::mouseClick(c.lowButton(), Qt::LeftButton);
    QTest::mousePress(c.wheel(), Qt::LeftButton, Qt::ControlModifier, QPoint(50, 5));
    // The release is sent without a modifier, yet the last expected line has Control in it: the
    // thumb reports the modifiers held at the press for the whole drag.
    QTest::mouseRelease(c.wheel(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 5));
    const std::vector<QString> expected = {"incremented 1 " + ctrl, "button 1 " + ctrl,
                                           "incremented -1 0",      "button 0 0",
                                           "slider 1 " + ctrl,      "slider 0 " + ctrl};
    EXPECT_EQ(expected, log.lines);
}

TEST(ComboThumbTest, WheelWrapsAroundItsRangeAndDragsByTheTransmissionRatio) {
    ComboThumb c(1);
    c.resize(300, 24);
    c.show();
    ThumbWheel* w = c.wheel();
    EXPECT_EQ(-100, w->minimum());
    EXPECT_EQ(100, w->maximum());
    EXPECT_DOUBLE_EQ(3.0, w->transmissionRatio());
    w->setValue(100);
    // One step up from the maximum of 100 lands on the minimum of -100.
    QTest::mouseClick(c.highButton(), Qt::LeftButton);
    EXPECT_EQ(-100, w->value());

    // a drag of 31 pixels at 3 pixels a unit: 10 units, in whatever steps
    int sum = 0;
    // Adds up the steps, since a drag may report them in portions of any size. The setValue(0)
    // that follows moves the wheel from -100 to 0 and must send no step, or the sum would be off.
    QObject::connect(&c, &ComboThumb::incremented, [&sum](int step, Qt::KeyboardModifiers) { sum += step; });
    w->setValue(0);
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    // The moves end at x = 16, 21 and so on up to 41, after a first one of a single pixel. Five
    // pixels are no multiple of 3, so the remainder must carry over: rounding each move down by
    // itself would give 6 units, while 31 / 3 gives 10.
    for (int x = 11; x <= 41; x += 5) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 5), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    // A second move to the same place covers no distance and must add no step.
    QMouseEvent move(QEvent::MouseMove, QPointF(41, 5), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(41, 5));
    EXPECT_EQ(10, sum);
    EXPECT_EQ(10, w->value());
}

TEST(ComboThumbTest, IconComesLastWhenVerticalAndFirstWhenHorizontal) {
    struct Case {
        int orientation;
        int iconAt;
        Qt::Orientation wheel;
    };
    // Orientation 2 is vertical with the icon at index 3 of the layout. Both 1 and 0 are
    // horizontal with the icon at index 0.
    for (const Case& k : {Case{2, 3, Qt::Vertical}, Case{1, 0, Qt::Horizontal}, Case{0, 0, Qt::Horizontal}}) {
        ComboThumb c(k.orientation);
        auto* layout = qobject_cast<QBoxLayout*>(c.layout());
        ASSERT_NE(nullptr, layout);
        EXPECT_EQ(k.iconAt, layout->indexOf(c.iconLabel())) << k.orientation;
        EXPECT_EQ(k.wheel, c.wheel()->orientation()) << k.orientation;
        EXPECT_EQ(QStringLiteral("-"), c.lowButton()->text());
        // The button is square in either orientation.
        EXPECT_EQ(c.lowButton()->width(), c.lowButton()->height());
    }
}

TEST(VectorButtonTest, SetValueAnnouncesOnceAndEditsAnnounceEveryChange) {
    VectorButton v(nullptr, DVect3(1.5, -2.0, 1e-20));
    EXPECT_EQ(QStringLiteral("1.5"), v.field(0)->text());
    EXPECT_EQ(QStringLiteral("1e-20"), v.field(2)->text());
    std::vector<DVect3> changed;
    QObject::connect(&v, &VectorButton::valueChanged, [&changed](const DVect3& d) { changed.push_back(d); });
    // All three fields change their text here, but the listener must hear of it once, with the
    // complete vector.
    v.setValue(DVect3(0.1, 2.0 / 3.0, 7.0));
    ASSERT_EQ(1u, changed.size());
    // The field shows 15 significant digits, while the signal carries the vector as it was given.
    EXPECT_EQ(QStringLiteral("0.666666666666667"), v.field(1)->text());
    EXPECT_EQ(DVect3(0.1, 2.0 / 3.0, 7.0), changed[0]);

    changed.clear();
    v.field(2)->clear();
    // Each key typed changes the text and is announced at once, so the clearing and two digits
    // make three signals.
    QTest::keyClicks(v.field(2), QStringLiteral("25"));
    ASSERT_EQ(3u, changed.size()); // cleared, "2", "25"
    // An edit reads the vector back from the texts, so y is now the rounded 0.666666666666667 and
    // no longer 2.0 / 3.0. The emptied field counts as 0.
    EXPECT_EQ(DVect3(0.1, 0.666666666666667, 0.0), changed[0]);
    EXPECT_EQ(25.0, changed[2].z());
    v.field(0)->setText(QStringLiteral("-")); // no number yet
    EXPECT_EQ(0.0, changed.back().x());

    v.setFieldsEnabled(false);
    // Looks at every descendant, so a widget added to the button later has to follow
    // setFieldsEnabled() too.
    for (QWidget* w : v.findChildren<QWidget*>())
        EXPECT_FALSE(w->isEnabled());
}

void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Follows Qt's convention for mouse events: a release no longer lists its button among those
    // held, and a move names no button of its own but lists the held one.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    // Delivered directly and at once, so the widget needs neither to be shown nor to have the
    // mouse grabbed.
    QApplication::sendEvent(w, &e);
}

TEST(RollerTest, DragsTurnAndPanTheViewAndTheWheelMovesIt) {
    View view;
    view.setCenter(DVect3(0.0, 0.0, 0.0));
    view.setDistance(100.0);
    Roller r;
    r.resize(200, 100);
    r.setView(&view);
    QSignalSpy sketch(&r, &Roller::sketchModeChanged);

    const DVect3 rotation = view.getRotation();
    // A left drag turns the view and marks it as dragging from the press to the release.
    sendMouse(&r, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton);
    EXPECT_TRUE(view.isDragging());
    sendMouse(&r, QEvent::MouseButtonPress, {60, 50}, Qt::RightButton); // ignored during the drag
    sendMouse(&r, QEvent::MouseMove, {70, 50}, Qt::LeftButton);
    sendMouse(&r, QEvent::MouseButtonRelease, {70, 50}, Qt::LeftButton);
    EXPECT_FALSE(view.isDragging());
    EXPECT_NE(rotation, view.getRotation());
    // the same drag on a fresh view, straight through the view
    View same;
    same.setCenter(DVect3(0.0, 0.0, 0.0));
    same.setDistance(100.0);
    same.setDragging(true);
    // The widget is 200 by 100, so the square has a side of 100. Measured against the full width,
    // the same 20 pixels would give another rotation.
    same.rotateByDrag({50, 50}, {70, 50}, QSize(100, 100), false);
    EXPECT_EQ(same.getRotation(), view.getRotation()) << "the drag is measured in a square of the smaller side";

    const DVect3 centre = view.getCenter();
    sendMouse(&r, QEvent::MouseButtonPress, {50, 50}, Qt::RightButton);
    EXPECT_FALSE(view.isDragging()) << "a right drag never drags the view";
    sendMouse(&r, QEvent::MouseMove, {80, 40}, Qt::RightButton);
    // Set by hand, since the right drag has not done it. Without this the check after the release
    // would hold even if the release did nothing.
    view.setDragging(true);
    sendMouse(&r, QEvent::MouseButtonRelease, {80, 40}, Qt::RightButton);
    EXPECT_FALSE(view.isDragging()) << "every release ends the drag";
    EXPECT_NE(centre, view.getCenter());

    const double distance = view.getDistance();
    // An angle of 120 is one notch of a usual mouse wheel, turned away from the user. It must
    // bring the view closer.
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&r, &wheel);
    EXPECT_LT(view.getDistance(), distance);

    // True at the press and false at the release of each of the two drags. The ignored right
    // press, the moves and the wheel add nothing.
    const QList<bool> expected = {true, false, true, false};
    ASSERT_EQ(expected.size(), sketch.count());
    for (int i = 0; i < sketch.count(); ++i)
        EXPECT_EQ(expected[i], sketch.at(i).at(0).toBool()) << i;
}

TEST(RollerTest, WithoutAViewItOnlyAsksForTheSketchMode) {
    Roller r;
    r.resize(100, 100);
    QSignalSpy sketch(&r, &Roller::sketchModeChanged);
    {
        // The view dies at the end of this block while the roller still has it set. The roller
        // must then answer null instead of keeping the old pointer.
        View gone;
        r.setView(&gone);
    }
    EXPECT_EQ(nullptr, r.view());
    sendMouse(&r, QEvent::MouseButtonPress, {50, 50}, Qt::MiddleButton);
    sendMouse(&r, QEvent::MouseMove, {60, 50}, Qt::MiddleButton);
    sendMouse(&r, QEvent::MouseButtonRelease, {60, 50}, Qt::MiddleButton);
    // The press and the release each ask for a change of the sketch mode, also for the middle
    // button and with no view to move. The move between them asks for nothing.
    EXPECT_EQ(2, sketch.count());
}

TEST(RollerTest, PaintsADiscOfTheSmallerSideCentredInTheWidget) {
    Roller r;
    r.resize(200, 100);
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    // Rendered without the window background, so each pixel the roller doesn't paint keeps the
    // blue of the image.
    r.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QRgb background = qRgb(0, 0, 255);
    struct Case {
        QPoint at;
        bool disc;
    };
    // The disc has its centre at (100, 50) and a radius of about 50, so it reaches from x = 50 to
    // x = 150. The points lie two or three pixels on either side of these limits, and one lies
    // just below the top.
    const Case cases[] = {{{48, 50}, false}, {{53, 50}, true},   {{100, 50}, true},
                          {{147, 50}, true}, {{152, 50}, false}, {{100, 2}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(c.disc, image.pixel(c.at) != background) << c.at.x() << "," << c.at.y();
    // lit toward the upper right
    EXPECT_GT(qGray(image.pixel(120, 30)), qGray(image.pixel(80, 70)));
}

} // namespace
