// The user-defined tensor item over the test kernel's two tensors: the
// colour-by modes and the display item's own mode, the sub-panels' enabled
// states, label checks, the slot and index bounded at 1, picks of three
// parts per tensor, mouse-over, command words and block.

#include "brandol/PlotItemUDTensor.h"
#include "brandol/UDTypes.h"

#include "support/EntityProbes.h"
#include "support/FrameworkKernel.h"
#include "support/PlanTarget.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QSignalSpy>

namespace {

using morvel3d::PlotItemUDTensor;
using testsupport::FrameworkKernel;
using testsupport::saved;
using testsupport::Words;

struct PickedTarget : PlanTarget {
    QList<unsigned> picked;
    QList<unsigned> getPIndices() override { return picked; }
};

struct UDTensorFixture : ::testing::Test {
    void SetUp() override { morvel3d::forgetUDTypes(); }
    void TearDown() override { morvel3d::forgetUDTypes(); }
    FrameworkKernel kernel;
};

TEST_F(UDTensorFixture, TheColourModesAndTheirPanels) {
    EXPECT_EQ(17, PlotItemUDTensor::getTensorColorByNames().size());
    EXPECT_EQ(QStringLiteral("extra"), PlotItemUDTensor::getTensorColorByKeywords().value(16));
    struct Case {
        int colorBy, display;
        bool slot, index;
    };
    const Case cases[] = {{0, 0, false, false}, {7, 7, false, false}, {15, 0, true, false}, {16, 0, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colorBy);
        PlotItemUDTensor item;
        item.setColorBy(3); // from somewhere else
        QSignalSpy slot(&item, &PlotItemUDTensor::colorGroupActiveChanged);
        QSignalSpy index(&item, &PlotItemUDTensor::colorExtraActiveChanged);
        item.setColorBy(c.colorBy);
        EXPECT_EQ(c.display, item.getTensors()->getColorBy());
        ASSERT_EQ(1, slot.count());
        EXPECT_EQ(c.slot, slot.at(0).at(0).toBool());
        EXPECT_EQ(c.index, index.at(0).at(0).toBool());
    }
}

TEST_F(UDTensorFixture, LabelChecksCountOnlyWhileColouringByGroupOrExtra) {
    ProgramInAccess held(&kernel.program);
    PlotItemUDTensor item;
    item.setColorGroup(0); // this kernel counts slots from 0, the item from 1
    EXPECT_EQ(1, item.getColorGroup());
    item.generate(nullptr);
    EXPECT_EQ((QVector<quint64>{201, 202}), item.getIds());
    morvel3d::AttList* list = item.getTensors()->getAttList();
    EXPECT_EQ(QStringLiteral("None"), list->getLabel(0)); // slot 1: no second group
    list->setBool(0, false);
    item.generate(nullptr);
    EXPECT_TRUE(item.getIds().isEmpty());
    item.setColorBy(7);
    item.generate(nullptr);
    list->setBool(0, false);
    item.generate(nullptr);
    EXPECT_EQ(2, item.getIds().size());
}

TEST_F(UDTensorFixture, ThreePicksPerTensorNameIt) {
    ProgramInAccess held(&kernel.program);
    PlotItemUDTensor item;
    PickedTarget target;
    item.render(&target, false, 0);
    target.picked = {5}; // the third part of the second tensor
    EXPECT_EQ((QStringList{"Tensor ID 202 Label None", "Value (2,2,2)"}), item.processMouseOver(&target, QPoint()));
    target.picked = {1};
    item.setColorBy(1);
    item.render(&target, false, 0);
    EXPECT_EQ((QStringList{"Tensor ID 201", "Value (3,2,1)"}), item.processMouseOver(&target, QPoint()));
    EXPECT_EQ(202u, item.getPickObject(4).index);
    EXPECT_EQ(82, item.getPickObject(4).kind);
    EXPECT_EQ(0u, item.getPickObject(6).index);
}

TEST_F(UDTensorFixture, CommandWordsAndTheBlockBoundTheSlotAt1) {
    struct Case {
        const char* words;
        int colorBy, group, extra;
    };
    const Case cases[] = {{"colorby group 0", 15, 1, 1},
                          {"colorby extra 3", 16, 1, 3},
                          {"colorby vonmises", 6, 1, 1},
                          {"colorby gro -4", 15, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        PlotItemUDTensor item;
        Words words{QLatin1String(c.words)};
        ASSERT_TRUE(item.modify(words));
        EXPECT_EQ(c.colorBy, item.getColorBy());
        EXPECT_EQ(c.group, item.getColorGroup());
        EXPECT_EQ(c.extra, item.getColorExtra());
        const QByteArray bytes = saved(item);
        PlotItemUDTensor back;
        QDataStream in(bytes);
        back.restore(in);
        EXPECT_EQ(item.getCommandSwitches(), back.getCommandSwitches());
    }
    PlotItemUDTensor item;
    Words words{QStringLiteral("colorby extra 3")};
    item.modify(words);
    const QStringList switches = item.getCommandSwitches();
    EXPECT_EQ((QStringList{"colorby", "extra", "3"}), switches.mid(switches.size() - 3));
}

} // namespace
