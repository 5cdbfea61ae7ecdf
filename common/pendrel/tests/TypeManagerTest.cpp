// The program's type manager with the kernel's labels reached under a
// claim, and the information box that goes back to the objects it showed.

#include "TypeManager.h"
#include "GuiProgram.h"
#include "InformationBoxHistory.h"

#include "vessik/ILabelList.h"

#include "FakeProgram.h"
#include "ModalAnswer.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QToolButton>

#include <map>

namespace {

using namespace morvel3d;

struct FakeLabels : ILabelList {
    unsigned type = 0;
    std::map<quint64, LabelData> labels;
    unsigned getTypeId() const override { return type; }
    bool getLabel(quint64 id, LabelData* label) const override {
        const auto it = labels.find(id);
        if (it == labels.end()) return false;
        *label = it->second;
        return true;
    }
};

// A program-access object with the fake program for each test; the
// application's comes back when it goes (a new one takes GuiProgram::global_
// and clears it when deleted).
class TypeManagerKernel : public testing::Test {
protected:
    void SetUp() override {
        TypeManager::forgetTypes();
        global_ = GuiProgram::global_;
        access_ = new GuiProgram;
        access_->setProgram(&program_);
    }
    void TearDown() override {
        delete access_;
        GuiProgram::global_ = global_;
        TypeManager::forgetTypes();
    }
    FakeProgram program_;
    GuiProgram* access_ = nullptr;
    GuiProgram* global_ = nullptr;
};

PickObject pick(int kind, quint64 index, DVect3 position = DVect3(0, 0, 0)) {
    PickObject p;
    p.kind = kind;
    p.index = index;
    p.position = position;
    return p;
}

TEST_F(TypeManagerKernel, LabelsArePlacedAndQueriedThroughTheKernelList) {
    TypeManager manager;
    // no label list yet: type 0 counts as a label, placed at the origin,
    // and its query shows nothing
    EXPECT_EQ(TypeManager::getLabelType(), 0u);
    EXPECT_TRUE(manager.supportsPosition(0));
    EXPECT_TRUE(manager.supportsQuery(0));
    EXPECT_EQ(manager.getPosition(pick(0, 5, {9, 9, 9})), DVect3(0, 0, 0));
    manager.query(nullptr, pick(0, 5)); // no box: the test would hang on one
    EXPECT_FALSE(manager.supportsQuery(12));

    FakeLabels labels;
    labels.type = 12;
    labels.labels[5] = LabelData{5, {1, 2, 3}, {4, 5, 6}, true, QStringLiteral("Well A")};
    program_.offer<ILabelList>(&labels);
    EXPECT_EQ(TypeManager::getLabelType(), 0u) << "the program's answer that it has none is kept";
    TypeManager::forgetTypes();
    EXPECT_EQ(TypeManager::getLabelType(), 12u) << "asked again once forgotten";
    labels.type = 99;
    EXPECT_EQ(TypeManager::getLabelType(), 12u) << "kept once known";
    EXPECT_TRUE(manager.supportsQuery(12));
    EXPECT_FALSE(manager.supportsQuery(0));
    EXPECT_EQ(manager.getPosition(pick(12, 5)), DVect3(1, 2, 3));
    EXPECT_EQ(manager.getPosition(pick(12, 6)), DVect3(0, 0, 0)) << "no such label";
    EXPECT_EQ(manager.getPosition(pick(3, 6, {7, 8, 9})), DVect3(7, 8, 9)) << "another type: as picked";

    QStringList rows;
    {
        const modal::Answer answer = modal::answer([&rows](QWidget* w) {
            if (auto* box = qobject_cast<InformationBox*>(w))
                for (int i = 0; i < box->entryCount(); ++i)
                    rows << box->entryLabel(i) + QLatin1Char(' ') + box->entryText(i);
            modal::press(w, QStringLiteral("OK"));
        });
        manager.query(nullptr, pick(12, 5));
    }
    EXPECT_EQ(rows, (QStringList{"Type: Label", "Position: (1, 2, 3)", "End: (4, 5, 6)", "Arrow: on", "Text: Well A",
                                 "ID: 5"}));
    EXPECT_EQ(access_->claimCount(), 0) << "every claim released";
    EXPECT_EQ(TypeManager::getTableType(), 0u) << "the kernel offers no table list";
    EXPECT_EQ(TypeManager::getHistoryType(), 0u);
}

TEST_F(TypeManagerKernel, WithoutAProgramTheTypesAreAskedAgain) {
    access_->setProgram(nullptr);
    EXPECT_EQ(TypeManager::getLabelType(), 0u);
    EXPECT_EQ(TypeManager::getTableType(), 0u);
    FakeLabels labels;
    labels.type = 7;
    program_.offer<ILabelList>(&labels);
    access_->setProgram(&program_);
    EXPECT_EQ(TypeManager::getLabelType(), 7u) << "no program answered before";
    EXPECT_EQ(access_->claimCount(), 0) << "every claim released";
}

TEST_F(TypeManagerKernel, TheBackButtonReturnsToTheObjectsShownBefore) {
    TypeManager manager;
    std::unique_ptr<InformationBox> made(manager.createInformationBox(nullptr));
    auto* box = qobject_cast<InformationBoxHistory*>(made.get());
    ASSERT_TRUE(box);
    QToolButton* back = box->backButton();
    EXPECT_FALSE(back->isEnabled());
    EXPECT_EQ(back->toolTip(), QStringLiteral("Go Back To Previous Object"));

    for (quint64 id : {1, 2, 3})
        manager.fillInformationBox(box, pick(3, id));
    EXPECT_EQ(box->stackSize(), 3);
    EXPECT_TRUE(back->isEnabled());
    box->clear();
    EXPECT_EQ(box->stackSize(), 3) << "clearing the rows keeps the stack";

    back->click();
    EXPECT_EQ(box->getPickObject().index, 2u);
    EXPECT_TRUE(back->isEnabled());
    back->click();
    EXPECT_EQ(box->getPickObject().index, 1u);
    EXPECT_FALSE(back->isEnabled()) << "nothing before the first object";
    EXPECT_EQ(box->entryText(1), QStringLiteral("1")) << "the box is refilled for it";

    // back with one entry: it goes, the box still shows its object and the
    // button stays as it was
    QSignalSpy empty(box, &InformationBoxHistory::stackEmpty);
    QMetaObject::invokeMethod(box, "goBack");
    EXPECT_EQ(box->stackSize(), 0);
    EXPECT_EQ(box->getPickObject().index, 1u);
    EXPECT_EQ(empty.count(), 0);
}

} // namespace
