// The attributes plot items own beside their lines and texts: where joint
// values sit, a box of model space, the coordinate map, points, chart
// marks and series, axes, polygons, vector scale and the contour scale.

#include "cassel/AttJointIntersect.h"
#include "cassel/AttRange.h"
#include "cassel/AttText.h"
#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"

#include <QBuffer>
#include <QComboBox>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace morvel3d;

// Collects the legend's lines.
class Lines : public LegendBase {
public:
    QSize getSize() const override { return {300, 300}; }
    int getY() const override { return y_; }
    void addY(int dy) override { y_ += dy; }
    int getMargin() const override { return 0; }
    Vector3<float> getPosition(int) const override { return {0, float(y_), 0}; }
    AttText* getTitleText() override { return &text_; }
    AttText* getCaptionText() override { return &text_; }
    void addSeparator(QPainter&, int) override {}
    QFontMetrics add(QPainter& painter, const QString& text, int level, bool useColor) override {
        lines << text;
        return LegendBase::add(painter, text, level, useColor);
    }
    QStringList lines;

private:
    int y_ = 0;
    AttText text_;
};

QStringList captionOf(Entity& e) {
    QImage image(300, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    Lines legend;
    e.renderCaption(painter, &legend);
    return legend.lines;
}

QByteArray saved(const Entity& e) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    e.save(out);
    return bytes;
}

void restoreFrom(Entity& e, const QByteArray& bytes) {
    QDataStream in(bytes);
    e.restore(in);
    EXPECT_EQ(QDataStream::Ok, in.status());
    EXPECT_TRUE(in.atEnd());
}

TEST(AttJointIntersect, namesWherePointsSitAndRestoresWithoutNoiseWhenUnchanged) {
    AttJointIntersect at;
    EXPECT_EQ("Intersect", at.getName());
    EXPECT_EQ("inters", AttJointIntersect::keyword());
    struct Case {
        int value;
        const char* line;
    };
    for (const Case& c :
         {Case{0, "Displayed at Joint/Spring intersection"}, Case{1, "Displayed at spring Center"}, Case{2, ""}}) {
        at.setIntersectAt(c.value);
        EXPECT_EQ(QStringList{c.line}, captionOf(at)) << c.value;
    }

    QSignalSpy changed(&at, &AttJointIntersect::intersectAtChanged);
    QSignalSpy regenerate(&at, &AttJointIntersect::regenerateRequired);
    at.setIntersectAt(1);
    at.setIntersectAt(1);
    EXPECT_EQ(1, changed.count());
    EXPECT_EQ(1, regenerate.count());

    const QByteArray atCentre = saved(at);
    restoreFrom(at, atCentre);
    EXPECT_EQ(1, changed.count()) << "the stored value equals the current one";
    AttJointIntersect other;
    QSignalSpy otherRegenerate(&other, &AttJointIntersect::regenerateRequired);
    restoreFrom(other, atCentre);
    EXPECT_EQ(1, other.getIntersectAt());
    EXPECT_EQ(1, otherRegenerate.count());
    AttJointIntersect copied;
    copied.copy(&at);
    EXPECT_EQ(1, copied.getIntersectAt());

    QWidget panel;
    new QVBoxLayout(&panel);
    const AWList widgets = at.addControls(&panel);
    ASSERT_EQ(1, widgets.size());
    auto* list = widgets[0]->findChild<QComboBox*>();
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(2, list->count());
    EXPECT_EQ("Joint-Spring intersection", list->itemText(0));
    EXPECT_EQ(" Spring center", list->itemText(1));
    EXPECT_EQ(1, list->currentIndex());
    at.setIntersectAt(0);
    EXPECT_EQ(0, list->currentIndex());
}

TEST(AttRange, holdsPointsAndBoxesWithinItsBoundsAndPadsItsCaption) {
    AttRange range;
    EXPECT_EQ("Range", range.getName());
    EXPECT_EQ(DVect3(-1e12, -1e12, -1e12), range.getLowerBound());
    EXPECT_EQ(QStringList{"Range: -1e+12,-1e+12,-1e+12 to 1e+12,1e+12,1e+12"}, captionOf(range));

    QSignalSpy lower(&range, &AttRange::lowerBoundChanged);
    QSignalSpy regenerate(&range, &AttRange::regenerateRequired);
    range.setLowerBound(DVect3(0, 0, 0));
    range.setLowerBound(DVect3(0, 0, 0));
    range.setUpperBound(DVect3(1, 2, 3));
    EXPECT_EQ(1, lower.count());
    EXPECT_EQ(2, regenerate.count());
    EXPECT_EQ(QStringList{"Range:     0,    0,    0 to     1,    2,    3"}, captionOf(range));

    struct Case {
        DVect3 lo, hi;
        bool in;
    };
    const Case cases[] = {
        {{0.5, 1, 1.5}, {0.5, 1, 1.5}, true}, {{0, 0, 0}, {1, 2, 3}, true},       {{1, 2, 3}, {1, 2, 3}, true},
        {{0, 0, -0.1}, {1, 1, 1}, false},     {{0, 0, 0}, {1, 2.0001, 1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.in, range.isIn(c.lo, c.hi)) << c.lo.z() << " " << c.hi.y();
    EXPECT_TRUE(range.isIn(DVect3(1, 2, 3)));
    EXPECT_FALSE(range.isIn(DVect3(1, 2, 3.5)));

    AttRange back;
    restoreFrom(back, saved(range));
    EXPECT_EQ(DVect3(0, 0, 0), back.getLowerBound());
    EXPECT_EQ(DVect3(1, 2, 3), back.getUpperBound());
    AttRange copied;
    copied.copy(&range);
    EXPECT_EQ(DVect3(1, 2, 3), copied.getUpperBound());

    QWidget panel;
    new QVBoxLayout(&panel);
    const AWList widgets = range.addControls(&panel);
    ASSERT_EQ(1, widgets.size());
    EXPECT_EQ(2, widgets[0]->contentCount());
}

} // namespace
