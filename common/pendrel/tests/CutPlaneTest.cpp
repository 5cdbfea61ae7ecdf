// Cuts and clip boxes of a page: normals as given and of unit length, dip and dip
// direction, keywords, the save block, the page's list of cuts built from
// the registered kinds, and their legend lines.

#include "cassel/AttText.h"
#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/ClipBox.h"
#include "cassel/ClipBoxList.h"
#include "cassel/CutPlaneList.h"
#include "cassel/CutPlaneObject.h"
#include "cassel/CutPlaneRegistry.h"
#include "cassel/LegendBase.h"

#include "morvel/IParse.h"

#include "EntityProbes.h"
#include "HalfSpace.h"
#include "NearVector.h"
#include "PlanTarget.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

using namespace morvel3d;
using testsupport::expectNear;
using testsupport::Lines;
using testsupport::Words;

constexpr double tol = 1e-9;

// A minimal concrete cut with a single plane, for trying the base class without the extras of a
// real kind. Its type name and keyword are what the registry, the commands and the save block of
// the list tests below go by.
class Half : public CutPlaneObject {
public:
    explicit Half(QObject* parent = nullptr) : CutPlaneObject(new testsupport::HalfSpace, parent) {
        // Makes a new cut level from the start; the first check on the changed signal and the
        // origins-only cuts of the list tests count on it.
        setNormal(0, {0, 0, 1});
    }
    QString getTypeName() const override { return QStringLiteral("Plane"); }
    QString getKeyword() const override { return QStringLiteral("plane"); }
    // Gives a fresh level cut, not a copy: origin, name and normal of this object are not carried
    // over.
    CutPlaneObject* clone(QObject* parent) const override { return new Half(parent); }
};

TEST(CutPlaneObjectTest, NormalsDipAndDipDirection) {
    Half cut;
    QSignalSpy changed(&cut, &CutPlaneObject::changed);
    cut.setNormal(0, {0, 0, 1});
    EXPECT_EQ(changed.count(), 0) << "the same normal changes nothing";
    struct Case {
        DVect3 normal;
        double dip, dipDirection;
    };
    // The dip is the tilt from level and the direction runs clockwise from +y: (0, 3, 3) leans 45
    // degrees towards +y, direction 0, while (-1, 0, 1) leans towards -x, direction 270. A level
    // plane reports direction 0, and (0, 0, -2) has dip 0, not 180, so the dip alone does not tell
    // which way a level normal points.
    const Case cases[] = {
        {{0, 0, 1}, 0, 0}, {{0, 3, 3}, 45, 0}, {{1, 0, 0}, 90, 90}, {{0, 0, -2}, 0, 0}, {{-1, 0, 1}, 45, 270},
    };
    for (const Case& c : cases) {
        cut.setNormal(0, c.normal);
        EXPECT_EQ(cut.getNormalUser(0), c.normal);
        EXPECT_NEAR(cut.getNormal(0).mag(), 1.0, tol);
        EXPECT_NEAR(cut.getDip(0), c.dip, tol) << c.normal.x() << c.normal.y() << c.normal.z();
        EXPECT_NEAR(cut.getDipDirection(0), c.dipDirection, tol) << c.normal.x() << c.normal.y() << c.normal.z();
    }
    // The last case left a direction of 270, so the plane is levelled first. Dip 30 and then
    // direction 90 give x = sin 30 = 0.5 and z = cos 30 = sqrt(0.75).
    cut.setNormal(0, {0, 0, 1});
    cut.setDip(0, 30);
    cut.setDipDirection(0, 90);
    EXPECT_NEAR(cut.getNormal(0).x(), 0.5, tol);
    EXPECT_NEAR(cut.getNormal(0).z(), std::sqrt(0.75), tol);
    const DVect3 before = cut.getNormalUser(0);
    // A zero vector has no direction and a NaN cannot be scaled to unit length. Both are dropped
    // without an exception, like a plane index out of range, and the earlier normal stays.
    cut.setNormal(0, {0, 0, 0});
    cut.setNormal(0, {std::nan(""), 0, 1});
    cut.setNormal(2, {1, 0, 0}); // a one-plane cut has no plane 2
    EXPECT_EQ(cut.getNormalUser(0), before);
    // a downward normal keeps what lies below
    cut.setNormal(0, {0, 0, -1});
    // The front is the side the normal points to: from the origin to this point is (0, 0, -1), and
    // its product with the normal is +1.
    EXPECT_TRUE(cut.isVertexOnFrontside(CPVertex(DVect3(0, 0, -1))));
}

TEST(CutPlaneObjectTest, KeywordsAndSaveBlockReadBack) {
    Half cut;
    Words w{QStringLiteral("origin 1 2.5 -3 name Section caption off next")};
    // One call takes all the keywords it knows in a row and stops in front of the first foreign
    // word, which stays in the input for the caller.
    EXPECT_TRUE(cut.modify(w));
    EXPECT_EQ(w.peek(), QStringLiteral("next"));
    EXPECT_EQ(cut.getOrigin(), DVect3(1, 2.5, -3));
    EXPECT_EQ(cut.getName(), QStringLiteral("Section"));
    EXPECT_FALSE(cut.getCaption());
    EXPECT_EQ(cut.getCommandSwitches(),
              (QStringList{"origin", "1", "2.5", "-3", "name", "\"Section\"", "caption", "off"}));
    // Length 2 makes the two forms differ, so the restored cut can be checked for both the vector
    // as given, (0, 2, 0), and the unit normal, (0, 1, 0).
    cut.setNormal(0, {0, 2, 0});

    QByteArray bytes;
    {
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        QDataStream out(&b);
        cut.save(out);
    }
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    QDataStream in(&b);
    Half back;
    back.restore(in);
    EXPECT_EQ(back.getOrigin(), cut.getOrigin());
    EXPECT_EQ(back.getName(), cut.getName());
    EXPECT_FALSE(back.getCaption());
    EXPECT_EQ(back.getNormalUser(0), DVect3(0, 2, 0));
    EXPECT_EQ(back.getNormal(0), DVect3(0, 1, 0));

    // a block cut short is refused, not half applied to the stream's end
    QByteArray cut_ = bytes.left(bytes.size() / 2);
    // QBuffer keeps a pointer to the byte array and not a copy, so the array has to live as long
    // as the buffer does.
    QBuffer shortBuffer(&cut_);
    shortBuffer.open(QIODevice::ReadOnly);
    QDataStream shortIn(&shortBuffer);
    Half refused;
    EXPECT_THROW(refused.restore(shortIn), Exception);
}

// Supplies a registry holding one kind, Half, as prototype. GoogleTest builds a new fixture for
// each test, so the registry starts with just that kind every time. Being a member, it also
// outlives the lists, which are local to the test bodies.
class CutPlaneListTest : public ::testing::Test {
protected:
    void SetUp() override { registry_.add(new Half); }
    CutPlaneRegistry registry_;
};

TEST_F(CutPlaneListTest, CommandsAddCutsOfRegisteredKinds) {
    // The lists are built without being handed a registry, so the static pointer has to lead to
    // the fixture's own before a command or a block names a kind.
    EXPECT_EQ(CutPlaneRegistry::global_, &registry_);
    EXPECT_FALSE(registry_.add(new Half)) << "one prototype a kind";
    EXPECT_EQ(registry_.size(), 1);

    CutPlaneList list;
    QSignalSpy added(&list, &CutPlaneList::planeAdded);
    // The word plane starts a new cut, and the words after it belong to that cut until it meets
    // one it does not know. The second plane therefore ends the first cut, and wedge, known
    // neither to the cut nor as a kind, is left over.
    Words w{QStringLiteral("plane origin 0 0 1 plane name Second wedge")};
    EXPECT_TRUE(list.modify(w));
    EXPECT_EQ(w.peek(), QStringLiteral("wedge"));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(added.count(), 2);
    EXPECT_EQ(list.getPlane(0)->getOrigin(), DVect3(0, 0, 1));
    EXPECT_EQ(list.getPlane(1)->getName(), QStringLiteral("Second"));
    EXPECT_EQ(list.getCommandSwitches().mid(0, 5), (QStringList{"plane", "origin", "0", "0", "1"}));
    // both cuts keep z >= 1 and z >= 0
    EXPECT_TRUE(list.isVertexOnFrontside(CPVertex(DVect3(0, 0, 1))));
    // The second cut, still at the origin, would keep z = 0.5; the first, at z = 1, drops it. A
    // vertex has to pass both.
    EXPECT_FALSE(list.isVertexOnFrontside(CPVertex(DVect3(0, 0, 0.5))));

    QSignalSpy planeChanged(&list, &CutPlaneList::planeChanged);
    // The list passes on the changes of its cuts, so a listener needs to connect to the list
    // alone.
    list.getPlane(1)->setOrigin({0, 0, 2});
    ASSERT_EQ(planeChanged.count(), 1);
    EXPECT_TRUE(list.deletePlane(list.getPlane(0)));
    EXPECT_FALSE(list.deletePlane(nullptr));
    EXPECT_EQ(list.size(), 1);
    Words clear{QStringLiteral("clear")};
    EXPECT_TRUE(list.modify(clear));
    EXPECT_EQ(list.size(), 0);
}

TEST_F(CutPlaneListTest, SaveBlockRestoresEveryCutOrNone) {
    CutPlaneList list;
    Words w{QStringLiteral("plane origin 0 0 1 name A plane origin 0 0 2 name B")};
    list.modify(w);
    QByteArray bytes;
    {
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        QDataStream out(&b);
        list.save(out);
    }
    CutPlaneList back;
    {
        QBuffer b(&bytes);
        b.open(QIODevice::ReadOnly);
        QDataStream in(&b);
        back.restore(in);
    }
    // A fatal check, because the lines below index the list and would reach past its end if a cut
    // were missing.
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back.getPlane(1)->getName(), QStringLiteral("B"));
    EXPECT_EQ(back.getPlane(1)->getOrigin(), DVect3(0, 0, 2));

    // the same block where the kind is unknown: refused, the list unchanged
    QByteArray unknown = bytes;
    // the type name as written: its byte length, then UTF-16 big-endian
    const QByteArray from("\0\0\0\x0a\0P\0l\0a\0n\0e", 14), to("\0\0\0\x0a\0V\0o\0i\0d\0s", 14);
    // One match for each saved cut. Both names have five letters, so swapping them keeps the
    // length fields right and the kind is the one thing wrong with the block.
    ASSERT_EQ(unknown.count(from), 2);
    unknown.replace(from, to);
    QBuffer b(&unknown);
    b.open(QIODevice::ReadOnly);
    QDataStream in(&b);
    try {
        back.restore(in);
        // Reached if restore does not throw; without this line the test would pass in that case.
        // The try block is used in place of EXPECT_THROW because the message is checked as well.
        ADD_FAILURE() << "an unknown kind is refused";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("unknown kind \"Voids\""))) << e.what();
    }
    EXPECT_EQ(back.size(), 2);
}

TEST_F(CutPlaneListTest, CaptionsGiveTheNameAndTheNormal) {
    QImage image(300, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    CutPlaneList list;
    Words w{QStringLiteral("plane name Section plane caption off name Hidden")};
    list.modify(w);
    // The length of (0, 1, 1) is sqrt(2), so the legend shows 1 / 1.414 = 0.707 twice. The second
    // cut has its caption off and adds no line, not even its name.
    list.getPlane(0)->setNormal(0, {0, 1, 1});
    list.getPlane(0)->getNormalCaption()->setBool(true);
    Lines legend;
    list.renderCaption(painter, &legend);
    EXPECT_EQ(legend.lines, (QStringList{"Section", "Normal: (0.000,0.707,0.707)"}));
}

TEST(ClipBoxTest, KeepsWhatLiesInsideItsSides) {
    ClipBox box;
    box.setCorners({2, 2, 1}, {0, 0, -1}); // sorted per axis
    EXPECT_EQ(box.getLower(), DVect3(0, 0, -1));
    EXPECT_EQ(box.getUpper(), DVect3(2, 2, 1));
    struct Case {
        DVect3 p;
        bool inside;
    };
    // The sides belong to the box: its very corner (2, 2, 1) is inside, while 2.001 in x is
    // already out.
    const Case points[] = {{{1, 1, 0}, true}, {{2, 2, 1}, true}, {{2.001, 1, 0}, false}, {{1, 1, -1.5}, false}};
    for (const Case& c : points)
        EXPECT_EQ(box.isVertexInside(CPVertex(c.p)), c.inside) << c.p.x() << " " << c.p.z();

    struct EdgeCase {
        DVect3 a, b;
        bool kept;
        DVect3 first, second;
    };
    // The last two points are the expected lower and upper ends of what is left. The first edge
    // rises from z = 0 to 4 and is cut at the top, z = 1. The second runs from x = -1 to 3 and is
    // cut at both sides, to 0 and 2. The third stays at y = 3, beyond the side at 2, and leaves
    // nothing.
    const EdgeCase edges[] = {
        {{1, 1, 0}, {1, 1, 4}, true, {1, 1, 0}, {1, 1, 1}},  // leaves through the top
        {{-1, 1, 0}, {3, 1, 0}, true, {0, 1, 0}, {2, 1, 0}}, // passes through
        {{-1, 3, 0}, {3, 3, 0}, false, {}, {}},              // passes by
    };
    for (const EdgeCase& c : edges) {
        CPEdgeArray out;
        EXPECT_EQ(box.isEdgeInside(CPEdge(CPVertex(c.a), CPVertex(c.b)), &out), c.kept);
        if (!c.kept) {
            EXPECT_EQ(out.size(), 0u);
            continue;
        }
        ASSERT_EQ(out.size(), 1u);
        // The ends are sorted per axis before comparing, so the check does not depend on which end
        // of the clipped edge comes first. This works because the edges run parallel to an axis.
        const DVect3 lo(std::min(out[0].first.position.x(), out[0].second.position.x()),
                        std::min(out[0].first.position.y(), out[0].second.position.y()),
                        std::min(out[0].first.position.z(), out[0].second.position.z()));
        const DVect3 hi(std::max(out[0].first.position.x(), out[0].second.position.x()),
                        std::max(out[0].first.position.y(), out[0].second.position.y()),
                        std::max(out[0].first.position.z(), out[0].second.position.z()));
        EXPECT_NEAR((lo - c.first).mag() + (hi - c.second).mag(), 0.0, tol);
    }

    CPFace big(QVariant(5));
    for (DVect3 p : {DVect3(-5, -5, 0), DVect3(5, -5, 0), DVect3(5, 5, 0), DVect3(-5, 5, 0)})
        big.addVertex(CPVertex(p));
    CPFaceArray faces;
    ASSERT_TRUE(box.isFaceInside(big, &faces));
    double area = 0;
    const CPFace& f = faces[0];
    // The shoelace sum: half the z of the cross products of neighbouring corners, with the modulo
    // closing the ring. The sum is signed, so 4 = 2 * 2 shows both the size of the clipped square
    // and that it still runs counter-clockwise like the big one.
    for (std::size_t i = 0; i < f.size(); ++i)
        area += f.vertices[i].position.cross(f.vertices[(i + 1) % f.size()].position).z() * 0.5;
    EXPECT_NEAR(area, 4.0, tol);
    EXPECT_EQ(f.tag, QVariant(5));

    box.setActive(false);
    EXPECT_TRUE(box.isVertexInside(CPVertex(DVect3(9, 9, 9)))) << "an inactive box clips nothing";
    // One bad number refuses the whole call: the upper corner given here is finite, but it is not
    // taken over either.
    box.setCorners({0, 0, std::nan("")}, {1, 1, 1});
    EXPECT_EQ(box.getUpper(), DVect3(2, 2, 1)) << "non-finite corners are refused";
}

TEST(ClipBoxTest, ListReadsKeywordsAndKeepsItsBlock) {
    ClipBoxList list;
    Words w{QStringLiteral("box lower 0 0 0 upper 1 1 1 name Core box off name Spare next")};
    EXPECT_TRUE(list.modify(w));
    EXPECT_EQ(w.peek(), QStringLiteral("next"));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.getClipBox(0)->getName(), QStringLiteral("Core"));
    EXPECT_FALSE(list.getClipBox(1)->isActive());
    EXPECT_TRUE(list.isVertexInside(CPVertex(DVect3(0.5, 0.5, 0.5))));
    // Core drops this point. Spare is switched off and does not bring it back.
    EXPECT_FALSE(list.isVertexInside(CPVertex(DVect3(1.5, 0.5, 0.5))));

    QByteArray bytes;
    {
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        QDataStream out(&b);
        list.save(out);
    }
    ClipBoxList back;
    {
        QBuffer b(&bytes);
        b.open(QIODevice::ReadOnly);
        QDataStream in(&b);
        back.restore(in);
    }
    ASSERT_EQ(back.size(), 2);
    // The switches write out the settings of a box as words, so comparing them checks many
    // settings at once.
    EXPECT_EQ(back.getClipBox(0)->getCommandSwitches(), list.getClipBox(0)->getCommandSwitches());
    EXPECT_EQ(back.getCommandSwitches(), list.getCommandSwitches());

    QByteArray cut = bytes.left(bytes.size() - 8);
    QBuffer b(&cut);
    b.open(QIODevice::ReadOnly);
    QDataStream in(&b);
    // The list already holds two boxes at this point, so the size afterwards tells whether a
    // failed restore emptied it.
    EXPECT_THROW(back.restore(in), Exception);
    EXPECT_EQ(back.size(), 2) << "a damaged block leaves the boxes as they were";
    Words clear{QStringLiteral("clear")};
    EXPECT_TRUE(back.modify(clear));
    EXPECT_EQ(back.size(), 0);
}

// A cut whose drag mode the test chooses.
class Dragged : public Half {
public:
    int mode = CutPlaneObject::moveMode;
    // Ignores the pointer, so a case can press at any point and get the drag it asks for, whatever
    // the distance from the cut's origin.
    int getModeFromPosition(RenderTarget*, const QPoint&) override { return mode; }
};

// Sends the press and the moves but no release, so the cut is still being dragged on return and
// the caller chooses between release and Escape. A failed ASSERT leaves this function only, not
// the calling test.
void drag(Dragged& cut, PlanTarget& target, QPoint from, const QVector<QPoint>& to, Qt::KeyboardModifiers keys) {
    QMouseEvent press(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, keys);
    ASSERT_TRUE(cut.mousePressEvent(&target, &press));
    for (const QPoint& p : to) {
        QMouseEvent move(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, keys);
        cut.mouseMoveEvent(&target, &move);
    }
}

// The plan target shows x right and y up at 100 pixels per metre, the
// viewer at +z; the window point (200, 149) is the model's origin, at the
// widget point (200, 150).
TEST(CutPlaneDrag, movesAndTurnsTheCutWithThePointer) {
    struct Case {
        const char* what;
        int mode;
        Qt::KeyboardModifiers keys;
        DVect3 normal;
        QPoint from;
        QVector<QPoint> to;
        DVect3 origin, turned;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier;
    // Mode 1 moves, 18 turns. At 100 pixels per metre, (200, 150) to (250, 130) is 0.5 right and
    // 0.2 up. With Control only the shift along the normal counts: 10 pixels up on a slanted plane
    // give 0.1 * (0, 0.6, 0.8). A plain turn takes 150 pixels for 90 degrees; after running out to
    // 400, the pointer ends 75 pixels from the press, so 45 degrees remain. With Control the angle
    // is the one swept around the origin: from right of it to above it is 90 degrees.
    const Case cases[] = {
        {"a move follows the pointer",
         1,
         none,
         {0, 0, 1},
         {200, 150},
         {{230, 150}, {250, 130}},
         {0.5, 0.2, 0},
         {0, 0, 1}},
        {"Control moves along the normal", 1, ctrl, {0, 0, 1}, {200, 150}, {{250, 130}}, {0, 0, 0.2}, {0, 0, 1}},
        {"Control moves along a slanted normal",
         1,
         ctrl,
         {0, 3, 4},
         {10, 10},
         {{10, 0}},
         {0, 0.06, 0.08},
         {0, 0.6, 0.8}},
        {"right turns the near side right", 18, none, {0, 0, 1}, {100, 150}, {{250, 150}}, {0, 0, 0}, {1, 0, 0}},
        {"up turns the near side up", 18, none, {0, 0, 1}, {100, 250}, {{100, 100}}, {0, 0, 0}, {0, 1, 0}},
        {"the turn is the total since the press",
         18,
         none,
         {0, 0, 1},
         {100, 150},
         {{400, 150}, {175, 150}},
         {0, 0, 0},
         {std::sqrt(0.5), 0, std::sqrt(0.5)}},
        {"Control turns about the view counter-clockwise",
         18,
         ctrl,
         {1, 0, 0},
         {300, 150},
         {{200, 50}},
         {0, 0, 0},
         {0, 1, 0}},
        {"Control turns clockwise", 18, ctrl, {1, 0, 0}, {300, 150}, {{200, 250}}, {0, 0, 0}, {0, -1, 0}},
        {"no offset, no turn", 18, none, {0, 1, 0}, {120, 150}, {{120, 150}}, {0, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        PlanTarget target;
        target.centre = DVect3(200, 149, 0.5);
        Dragged cut;
        cut.setNormal(0, c.normal);
        cut.mode = c.mode;
        drag(cut, target, c.from, c.to, c.keys);
        // Checked before the release, because the cut follows the pointer during the drag. The
        // normal is compared again afterwards, since letting go must not change it.
        expectNear(c.origin, cut.getOrigin(), c.what);
        expectNear(c.turned, cut.getNormal(0), c.what);
        QMouseEvent release(QEvent::MouseButtonRelease, c.to.back(), Qt::LeftButton, Qt::NoButton, c.keys);
        EXPECT_TRUE(cut.mouseReleaseEvent(&target, &release));
        EXPECT_FALSE(cut.isDragging());
        expectNear(c.turned, cut.getNormal(0), c.what);
    }
}

TEST(CutPlaneDrag, escapePutsBackTheOriginAndTheNormalAsGiven) {
    PlanTarget target;
    Dragged cut;
    cut.setOrigin({1, 1, 0});
    cut.setNormal(0, {0, 0, 2});
    QSignalSpy normals(&cut, &CutPlaneObject::normalsChanged);
    drag(cut, target, {100, 150}, {{250, 150}}, Qt::NoModifier);
    cut.mode = CutPlaneObject::rotateMode; // the mode stays that of the press
    // The first drag was not released, so this press falls in the middle of it. It is accepted but
    // starts nothing new: the cut goes on moving in spite of the changed mode, and Escape returns
    // to the origin from before the first press.
    drag(cut, target, {0, 0}, {{50, 50}}, Qt::NoModifier);
    EXPECT_NE(DVect3(1, 1, 0), cut.getOrigin());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(cut.keyPressEvent(&target, &escape));
    EXPECT_FALSE(cut.isDragging());
    EXPECT_EQ(DVect3(1, 1, 0), cut.getOrigin());
    EXPECT_EQ(DVect3(0, 0, 2), cut.getNormalUser(0));
    EXPECT_EQ(0, normals.count()) << "a move changes no normal";

    // a turn aborted brings the user's normal back
    cut.mode = CutPlaneObject::rotateMode;
    QKeyEvent escape2(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape ended the earlier drag, so this press does start a new one and takes the turning
    // mode.
    drag(cut, target, {100, 150}, {{250, 150}}, Qt::NoModifier);
    expectNear({1, 0, 0}, cut.getNormal(0), "turned");
    cut.keyPressEvent(&target, &escape2);
    EXPECT_EQ(DVect3(0, 0, 2), cut.getNormalUser(0));
    expectNear({0, 0, 1}, cut.getNormal(0), "back");
}

TEST(CutPlaneDrag, thePlaneIsDrawnThroughTheOriginSizedByTheModel) {
    PlanTarget target;
    target.extent = DCube(DVect3(0, 0, 0), DVect3(2, 2, 2)); // diagonal 2 sqrt(3)
    Half cut;
    cut.setOrigin({1, 1, 1});
    cut.setNormal(0, {1, 1, 0});
    cut.interactiveRenderPlane(&target, 0);
    // An index out of range draws nothing, so the three shapes counted below all come from the
    // call before. A depth of 0 shows that attributes pushed on the target were popped again.
    cut.interactiveRenderPlane(&target, 1); // no such plane: nothing
    EXPECT_EQ(0, target.attributeDepth);
    ASSERT_EQ(3, target.drawn.size());
    const double diagonal = 2.0 * std::sqrt(3.0);
    const DVect3 n = cut.getNormal(0);
    EXPECT_EQ(RenderTarget::Quads, target.drawn[0].kind);
    EXPECT_LT(target.drawn[0].alpha, 255) << "the square is translucent";
    EXPECT_EQ(RenderTarget::LineLoop, target.drawn[1].kind);
    // The filled square and its outline are held to the same geometry.
    for (int k : {0, 1}) {
        const QVector<DVect3>& corners = target.drawn[k].vertices;
        ASSERT_EQ(4, corners.size());
        DVect3 sum(0, 0, 0);
        for (int i = 0; i < 4; ++i) {
            sum = sum + corners[i];
            EXPECT_NEAR(0.0, (corners[i] - cut.getOrigin()).dot(n), 1e-12) << "corners lie in the plane";
            EXPECT_NEAR(diagonal, (corners[(i + 1) % 4] - corners[i]).mag(), 1e-12) << "a square as wide as the model";
        }
        expectNear(cut.getOrigin(), sum / 4.0, "centred on the origin");
    }
    EXPECT_EQ(RenderTarget::Lines, target.drawn[2].kind);
    ASSERT_EQ(2, target.drawn[2].vertices.size());
    expectNear(cut.getOrigin() + n * (diagonal / 4), target.drawn[2].vertices[1], "the normal a quarter of that");

    // Without a model there is no diagonal to take the size from, so a fixed side of 2 keeps the
    // cut visible.
    PlanTarget empty;
    cut.interactiveRenderPlane(&empty, 0);
    ASSERT_EQ(3, empty.drawn.size());
    EXPECT_NEAR(2.0, (empty.drawn[0].vertices[1] - empty.drawn[0].vertices[0]).mag(), 1e-12)
        << "side 2 without a model";
}

TEST(CutPlaneDrag, thePreviewSquareLiesInThePlaneForEveryNormal) {
    // level, steep, just inside and just outside the cone about z where
    // the square's sides are taken from x in place of z
    const double s = std::sqrt(1.0 - 0.81);
    // The fifth normal has z = 0.9 and the sixth slightly less, because the extra 1e-6 is scaled
    // away by unit(); they fall on either side of the switch. The switch is needed because a
    // normal close to z leaves hardly any part of z lying in the plane to build a side from.
    for (const DVect3& n : {DVect3(0, 0, 1), DVect3(0, 0, -1), DVect3(1, 0, 0), DVect3(1, 2, 3).unit(),
                            DVect3(s, 0, 0.9), DVect3(0, s + 1e-6, 0.9).unit()}) {
        PlanTarget target;
        const DVect3 o(1, -2, 0.5);
        // The size is half a side, so 1.5 gives sides of 3. The returned corners have to be the
        // very ones that were drawn.
        const std::array<DVect3, 4> corners = CutPlaneObject::renderPlaneSquare(&target, o, n, 1.5, QColor(10, 20, 30));
        ASSERT_EQ(1, target.drawn.size());
        EXPECT_EQ(RenderTarget::Quads, target.drawn[0].kind);
        EXPECT_EQ(QColor(10, 20, 30), target.drawn[0].color);
        EXPECT_EQ(96, target.drawn[0].alpha);
        ASSERT_EQ(4, target.drawn[0].vertices.size());
        DVect3 sum(0, 0, 0);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(corners[i], target.drawn[0].vertices[i]);
            sum = sum + corners[i];
            const DVect3 side = corners[(i + 1) % 4] - corners[i];
            const DVect3 next = corners[(i + 2) % 4] - corners[(i + 1) % 4];
            EXPECT_NEAR(0.0, (corners[i] - o).dot(n), 1e-12) << "in the plane";
            EXPECT_NEAR(3.0, side.mag(), 1e-12) << "sides of twice the half size";
            // Four sides of equal length could still form a slanted rhombus; the zero product of
            // neighbouring sides rules that out.
            EXPECT_NEAR(0.0, side.dot(next), 1e-12) << "square corners";
        }
        expectNear(o, sum / 4.0, "centred on the origin");
    }
}

} // namespace

namespace {

TEST(CutPlaneObjectTest, SnapViewTogglesBetweenTheTwoSidesOfThePlane) {
    Half cut;
    cut.setNormal(0, {0, 3, 4});
    QList<DVect3> snap;
    QObject::connect(&cut, &CutPlaneObject::snapToNormal, [&snap](const DVect3& n) { snap << n; });
    for (int i = 0; i < 3; ++i)
        cut.emitSnapToNormal(0);
    cut.emitSnapToNormal(1);
    cut.emitSnapToNormal(-1);
    ASSERT_EQ(3, snap.size()) << "a plane index out of range is ignored";
    // The first call looks along the normal, the second against it and the third along it again,
    // in unit length: (0, 3, 4) gives 0.6 and 0.8. The two bad indices come after these calls and
    // add no entry.
    const double sign[] = {1, -1, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(sign[i] * 0.6, snap[i].y(), tol) << i;
        EXPECT_NEAR(sign[i] * 0.8, snap[i].z(), tol) << i;
    }
}

} // namespace

namespace {

using namespace morvel3d;

TEST(ClipBoxTest, CornerControlsFollowTheBox) {
    ClipBox box;
    QWidget panel;
    panel.setLayout(new QVBoxLayout);
    const AWList rows = box.addControls(&panel);
    QStringList titles;
    for (AttributeWidget* w : rows)
        titles << w->title();
    EXPECT_EQ(titles, (QStringList{"Clip Box", "Lower", "Upper"}));
    auto* lower = qobject_cast<DVectEdit*>(rows[1]->toolAt(0));
    auto* upper = qobject_cast<DVectEdit*>(rows[2]->toolAt(0));
    ASSERT_TRUE(lower && upper);
    EXPECT_EQ(lower->getDVect(), DVect3(-1, -1, -1));
    // The fields were filled when the controls were made and stay tied to the box, so a change
    // made by code shows in them at once.
    box.setCorners({0, 0, 0}, {3, 2, 1});
    EXPECT_EQ(lower->getDVect(), DVect3(0, 0, 0));
    EXPECT_EQ(upper->getDVect(), DVect3(3, 2, 1));
    // a lower corner typed above the upper one: the box stays sorted per axis
    QSignalSpy moved(&box, &ClipBox::upperChanged);
    // The box spans (0, 0, 0) to (3, 2, 1). The new x of 5 lies above the upper 3, so the two
    // trade places: the lower x becomes 3 and the upper 5, while y = 1 and z = 0 are taken as they
    // are.
    box.setLower({5, 1, 0});
    EXPECT_EQ(box.getLower(), DVect3(3, 1, 0));
    EXPECT_EQ(box.getUpper(), DVect3(5, 2, 1));
    // Setting the lower corner moved the upper one as well, so upperChanged has to be sent too, or
    // the field for the upper corner would go on showing 3.
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(upper->getDVect(), DVect3(5, 2, 1));
}

} // namespace
