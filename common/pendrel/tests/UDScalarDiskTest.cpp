// The user-defined scalar and disk items over the test kernel's scalars
// and vectors: the setters' bounds and label clearing, the colorby and
// contourby words (the Parts' examples), what index and contour mode draw,
// sizes and contour values, picks, mouse-over and the blocks.

#include "brandol/PlotItemUDScalar.h"
#include "brandol/PlotItemUDVectorDisk.h"
#include "brandol/UDTypes.h"

#include "support/EntityProbes.h"
#include "support/FrameworkKernel.h"
#include "support/PlanTarget.h"

#include <gtest/gtest.h>

#include <QDataStream>

namespace {

using morvel3d::PlotItemUDBase;
using morvel3d::PlotItemUDScalar;
using morvel3d::PlotItemUDVectorDisk;
using testsupport::FrameworkKernel;
using testsupport::saved;
using testsupport::Words;

struct PickedTarget : PlanTarget {
    QList<unsigned> picked;
    QList<unsigned> getPIndices() override { return picked; }
};

void run(PlotItemUDBase& item, const char* line) {
    Words words{QLatin1String(line)};
    while (!words.atEnd())
        ASSERT_TRUE(item.modify(words)) << line;
}

struct UDFixture : ::testing::Test {
    void SetUp() override { morvel3d::forgetUDTypes(); }
    void TearDown() override { morvel3d::forgetUDTypes(); }
    FrameworkKernel kernel;
};

TEST_F(UDFixture, IndicesAndSlotsBelow1Become1) {
    PlotItemUDScalar item;
    item.setSizeExtra(3);
    item.setSizeExtra(0);
    item.setColorExtra(-4);
    item.setColorGroup(0);
    item.setContourExtra(-1);
    EXPECT_EQ(1, item.getSizeExtra());
    EXPECT_EQ(1, item.getColorExtra());
    EXPECT_EQ(1, item.getColorGroup());
    EXPECT_EQ(1, item.getContourExtra());
    PlotItemUDVectorDisk disk;
    EXPECT_EQ(PlotItemUDBase::ColorByGroup, disk.getColorBy());
}

TEST_F(UDFixture, LabelsAreClearedOnlyWhenTheirSourceChanges) {
    PlotItemUDScalar item;
    morvel3d::AttList* list = item.labels();
    auto refill = [list] { list->findOrCreateLabel(QStringLiteral("x"), true); };
    refill();
    item.setColorBy(PlotItemUDBase::ColorByGroup);
    EXPECT_EQ(0, list->size());
    refill();
    item.setColorExtra(4); // not the source
    EXPECT_EQ(1, list->size());
    item.setColorGroup(2);
    EXPECT_EQ(0, list->size());
    refill();
    item.setColorMode(PlotItemUDBase::ContourMode);
    item.setColorGroup(3); // the slot counts only in index mode
    EXPECT_EQ(1, list->size());
    // the colorby word on the mode in use clears the labels and sets the slot
    item.setColorMode(PlotItemUDBase::IndexMode);
    run(item, "colorby group 3");
    EXPECT_EQ(0, list->size());
    EXPECT_EQ(3, item.getColorGroup());
}

TEST_F(UDFixture, ContourByTurnsContourModeOnAndTheSwitchesSayIt) {
    PlotItemUDScalar item;
    run(item, "contourby extra 2");
    EXPECT_EQ(PlotItemUDBase::ContourMode, item.getColorMode());
    EXPECT_EQ(PlotItemUDBase::ContourByExtra, item.getContourBy());
    EXPECT_EQ(2, item.getContourExtra());
    const QStringList switches = item.getCommandSwitches();
    EXPECT_EQ((QStringList{"sizeby value", "contourby extra", "2"}), switches.mid(switches.size() - 3));
    EXPECT_TRUE(item.getMarkers()->getColorByMagnitude());
    // colorby leaves the colour mode alone
    run(item, "colorby extra 2");
    EXPECT_EQ(PlotItemUDBase::ContourMode, item.getColorMode());
    Words bad{QStringLiteral("sizeby magnitude")};
    EXPECT_THROW(item.modify(bad), morvel::ParseError); // the disk's word
}

TEST_F(UDFixture, ScalarsAreSizedColouredAndDescribed) {
    ProgramInAccess held(&kernel.program);
    struct Case {
        const char* words;
        QVector<double> sizes, values;
        QStringList labels;
    };
    const Case cases[] = {
        {"sizeby value", {2.5, -1}, {2.5, -1}, {"Scalars", "Scalars"}},
        {"sizeby extra 1 colorby extra 2", {4, 0}, {2.5, -1}, {"k", "None"}},
        {"sizeby uniform colorby group 1", {1, 1}, {2.5, -1}, {"g1", "None"}},
        {"colorby value contourby extra 1", {2.5, -1}, {4, 0}, {"2.5", "-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        PlotItemUDScalar item;
        run(item, c.words);
        item.generate(nullptr);
        const morvel3d::DI2Markers* m = item.getMarkers();
        ASSERT_EQ(2, m->size());
        QVector<double> sizes, values;
        QStringList labels;
        for (int i = 0; i < 2; ++i) {
            sizes << m->getSize(i);
            values << m->getValue(i);
            labels << item.labels()->getLabel(m->getColorIndex(i));
        }
        EXPECT_EQ(c.sizes, sizes);
        EXPECT_EQ(c.values, values);
        EXPECT_EQ(c.labels, labels);
    }
    PlotItemUDScalar item;
    PickedTarget target;
    item.render(&target, false, 0);
    target.picked = {1};
    EXPECT_EQ((QStringList{"UDScalar 302 Label Scalars", "  Value -1"}), item.processMouseOver(&target, QPoint()));
    EXPECT_EQ(302u, item.getPickObject(1).index);
    EXPECT_EQ(83, item.getPickObject(1).kind);
}

TEST_F(UDFixture, IndexModeHidesSwitchedOffLabelsContourModeDrawsAll) {
    ProgramInAccess held(&kernel.program);
    PlotItemUDScalar item;
    run(item, "colorby group 1");
    item.generate(nullptr);
    item.labels()->setBool(item.labels()->findLabel(QStringLiteral("None")), false);
    item.generate(nullptr);
    EXPECT_EQ(1, item.getMarkers()->size());
    item.setColorMode(PlotItemUDBase::ContourMode);
    item.generate(nullptr);
    EXPECT_EQ(2, item.getMarkers()->size());
}

TEST_F(UDFixture, DisksLieNormalToTheirVectorsAndDescribeThem) {
    ProgramInAccess held(&kernel.program);
    PlotItemUDVectorDisk item;
    item.getScale()->setScale(0.5);
    item.generate(nullptr);
    const morvel3d::DI2Disks* d = item.getDisks();
    ASSERT_EQ(3, d->size());
    EXPECT_EQ((QVector<quint64>{101, 102, 103}), item.getIds());
    EXPECT_EQ(DVect3(0, 1, 0), d->getNormal(1));
    EXPECT_DOUBLE_EQ(1.0, d->getRadius(1)); // |(0, 2, 0)| x 0.5
    EXPECT_EQ(QStringLiteral("south"), item.labels()->getLabel(d->getColorIndex(1)));
    PickedTarget target;
    item.render(&target, false, 0);
    target.picked = {1};
    EXPECT_EQ((QStringList{"UDVector 102 Label south", "  Magnitude 2  Normal (0,1,0)", "  Dip 90  Dip Direction 0",
                           "  Vector (0,2,0)"}),
              item.processMouseOver(&target, QPoint()));
    EXPECT_EQ(0u, item.getPickObject(3).index);
    EXPECT_EQ(81, item.getPickObject(0).kind);
}

TEST_F(UDFixture, TheBlocksKeepTheSettingsAndTheColourMode) {
    PlotItemUDScalar item;
    run(item, "sizeby extra 3 contourby extra 2");
    const QByteArray bytes = saved(item);
    PlotItemUDScalar back;
    QDataStream in(bytes);
    back.restore(in);
    EXPECT_EQ(item.getCommandSwitches(), back.getCommandSwitches());
    EXPECT_TRUE(back.getMarkers()->getColorByMagnitude());

    PlotItemUDVectorDisk disk;
    run(disk, "sizeby uniform colorby extra 5");
    disk.getScale()->setScale(3);
    const QByteArray diskBytes = saved(disk);
    PlotItemUDVectorDisk diskBack;
    QDataStream diskIn(diskBytes);
    diskBack.restore(diskIn);
    EXPECT_EQ(disk.getCommandSwitches(), diskBack.getCommandSwitches());
    EXPECT_EQ(3.0, diskBack.getScale()->getScale());
    EXPECT_FALSE(diskBack.getHelp().filter(QStringLiteral("UDDisk")).isEmpty());
}

TEST_F(UDFixture, KeywordsTakeTheirShortestForms) {
    // "col" is the display item's colour word, which is offered the words first
    struct Case {
        const char* words;
        int sizeBy, colorBy, colorMode, index;
    };
    const Case cases[] = {
        {"siz ext 2", PlotItemUDBase::SizeByExtra, PlotItemUDBase::ColorByGroup, PlotItemUDBase::IndexMode, 2},
        {"colorb gro 3", PlotItemUDBase::SizeByValue, PlotItemUDBase::ColorByGroup, PlotItemUDBase::IndexMode, 3},
        {"colorby mag", PlotItemUDBase::SizeByValue, PlotItemUDBase::ColorByValue, PlotItemUDBase::IndexMode, 1},
        {"con mag", PlotItemUDBase::SizeByValue, PlotItemUDBase::ColorByGroup, PlotItemUDBase::ContourMode, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        PlotItemUDVectorDisk item;
        run(item, c.words);
        EXPECT_EQ(c.sizeBy, item.getSizeBy());
        EXPECT_EQ(c.colorBy, item.getColorBy());
        EXPECT_EQ(c.colorMode, item.getColorMode());
        EXPECT_EQ(c.index, qMax(item.getSizeExtra(), item.getColorGroup()));
    }
}

TEST_F(UDFixture, AVectorOfLengthZeroGivesAZeroDisk) {
    testsupport::KernelUDList<DVect3, morvel3d::IUDVectorList> zero(81, 90);
    zero.elements.emplace_back(501, DVect3(0, 0, 0), DVect3(0, 0, 0), QStringList{}, QStringList{});
    FakeProgram program;
    program.offer<morvel3d::IUDVectorList>(&zero);
    ProgramInAccess held(&program);
    PlotItemUDVectorDisk item;
    item.generate(nullptr);
    ASSERT_EQ(1, item.getDisks()->size());
    EXPECT_EQ(DVect3(0, 0, 0), item.getDisks()->getNormal(0));
    EXPECT_EQ(0.0, item.getDisks()->getRadius(0));
    EXPECT_EQ(QStringLiteral("None"), item.labels()->getLabel(0)); // no group
}

} // namespace
