// The material and node scale-factor items over the fixture with two rocks,
// seam nodes and an excavated node: which nodes each switch shows and with
// which label, the labels switched off, the mouse-over lines, the caption's
// count, an empty item without model, and the save blocks (the version-0
// material block reads only Plot Seam; a damaged block changes nothing).

#include "MaterialsFixture.h"

#include "materials/PlotItemMaterialScaleFactor.h"
#include "materials/PlotItemsMaterial.h"

#include "support/EntityProbes.h"
#include "support/QtPrinters.h"

#include "cassel/SaveBlock.h"

#include "core/IGlobal.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QSet>
#include <QWidget>

#include <memory>

using materialtest::MaterialsFixture;
using materialtest::over;

namespace {

// The labels of the markers drawn, by label text.
QMap<QString, int> labelCounts(PlotItemsMaterial& item) {
    // Labels are counted by text, so the tests don't depend on the order of the label list. A
    // label that no marker uses has no entry here, even if the list still holds it, which lets
    // contains() tell drawn labels from known ones.
    QMap<QString, int> counts;
    morvel3d::DI2Markers& m = item.markers();
    for (int i = 0; i < m.size(); ++i)
        ++counts[m.getAttList()->getLabel(m.getObject(i).label)];
    return counts;
}

TEST(MaterialItems, eachSwitchShowsItsNodesWithTheirLabels) {
    MaterialsFixture f;
    f.build();
    const int64_t n = f.lattice->nodeCount();
    // Both counts must be above zero, or several of the cases below would expect the same number
    // and a switch without effect could go unnoticed.
    ASSERT_GT(f.shaleNodes, 0);
    ASSERT_GT(f.seamNodes, 0);
    // Node materials are numbers into this name list, and the record check below turns them back
    // into names through it.
    EXPECT_STREQ("rock", f.global()->materialName(0));
    EXPECT_STREQ("shale", f.global()->materialName(1));
    int64_t seamNotExcavated = f.seamNodes;
    // Node 0 is excavated and counts under the excavation switch even when it also carries the
    // seam bit, so it is taken out of the seam count. With 30 seam nodes including node 0, 29 are
    // left.
    if (f.lattice->node(0)->stateWord() & materialtest::seamBit) --seamNotExcavated;
    struct Case {
        const char* what;
        bool seam, material, excavation;
        int64_t drawn;
        bool excavationLabel;
    };
    // The three switches split the nodes into separate groups: one excavated node, the seam nodes
    // without it, and the rest. With 100 nodes and 30 in the seam group, "material only", which
    // has excavation on too, draws 69 + 1 = 70, the same as n - seamNotExcavated.
    const Case cases[] = {
        {"all", true, true, true, n, true},
        {"no excavation", true, true, false, n - 1, false},
        {"seams only", true, false, false, seamNotExcavated, false},
        {"seams and excavation", true, false, true, seamNotExcavated + 1, true},
        {"material only", false, true, true, n - seamNotExcavated, true},
        {"nothing but excavation", false, false, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlotItemsMaterial item;
        item.setPlotSeam(c.seam);
        item.setPlotMaterial(c.material);
        item.setPlotExcavation(c.excavation);
        item.generate(nullptr);
        EXPECT_EQ(c.drawn, item.markers().size());
        EXPECT_EQ(size_t(c.drawn), item.records().size());
        const QMap<QString, int> labels = labelCounts(item);
        // value() gives 0 for a label that isn't in the map, so one comparison covers both the
        // single excavated node and its absence.
        EXPECT_EQ(c.excavationLabel ? 1 : 0, labels.value(QStringLiteral("Excavation")));
        EXPECT_FALSE(labels.contains(QStringLiteral("invalid Property")));
        // a record names the node's own material, also for the excavated node
        for (size_t r = 0; r < item.records().size(); ++r) {
            const MaterialNodeRecord& rec = item.records()[r];
            // Record r and marker r describe the same node, but r is the node's index only while
            // nothing is filtered out. The lattice is therefore asked with the record's own
            // nodeIndex.
            EXPECT_EQ(QLatin1String(f.global()->materialName(f.lattice->node(rec.nodeIndex)->material())),
                      rec.material);
            EXPECT_EQ(f.lattice->nodePosition(rec.nodeIndex, false), item.markers().getVertex(int(r)));
        }
        // The count is the last caption line. With an empty caption, value(-1) yields an empty
        // string and the expectation fails, where last() would need a non-empty list. %L1 formats
        // the number with the locale's digit grouping.
        EXPECT_EQ(QStringLiteral("Number of nodes: %L1").arg(c.drawn),
                  testsupport::captionOf(item).value(-1 + testsupport::captionOf(item).size()));
    }
}

TEST(MaterialItems, aMaterialMissingFromTheDescriptionIsAnInvalidPropertyAndLabelsFilter) {
    MaterialsFixture f;
    f.build();
    // Erasing after build() leaves the nodes' material numbers and the lattice's names alone, so
    // only the lookup in the description fails when the item generates.
    f.model.materials.erase("shale"); // the lattice still knows it
    PlotItemsMaterial item;
    item.generate(nullptr);
    QMap<QString, int> labels = labelCounts(item);
    // The three are "rock", "invalid Property" and "Excavation". Seam nodes add no label of their
    // own; they go by their material.
    ASSERT_EQ(3, labels.size());
    EXPECT_GT(labels.value(QStringLiteral("invalid Property")), 0);
    EXPECT_EQ(0, labels.value(QStringLiteral("shale")));
    // the mouse-over still names the material
    for (size_t r = 0; r < item.records().size(); ++r)
        if (item.records()[r].material == QLatin1String("shale")) {
            // The name in the record comes from the lattice, so it stays "shale" although the
            // marker's label is "invalid Property". One such node is enough.
            EXPECT_EQ(QStringList{QStringLiteral("Index = %1 - shale").arg(item.records()[r].nodeIndex)},
                      over(item, int(r), unsigned(item.records().size())));
            break;
        }
    // switching a label off hides its nodes from the next generate on
    morvel3d::AttList* list = item.markers().getAttList();
    const int rock = list->findLabel(QStringLiteral("rock"));
    // findLabel() reports a missing label with a negative number, which must not reach setBool()
    // as an index.
    ASSERT_GE(rock, 0);
    list->setBool(rock, false);
    // Setting the switch doesn't touch the markers already made, so this still counts the rock
    // nodes.
    const int64_t before = item.markers().size();
    item.generate(nullptr);
    labels = labelCounts(item);
    EXPECT_FALSE(labels.contains(QStringLiteral("rock")));
    EXPECT_LT(item.markers().size(), before);
    // Records have to shrink together with the markers, because a picked object number is used as
    // an index into the records.
    EXPECT_EQ(size_t(item.markers().size()), item.records().size());
}

TEST(MaterialItems, mouseOverNamesTheNodeAndNothingOutsideTheRecords) {
    MaterialsFixture f;
    f.build();
    PlotItemsMaterial material;
    material.generate(nullptr);
    const unsigned objects = unsigned(material.records().size());
    // Node 0 is drawn with the label "Excavation", yet the mouse-over gives the material of the
    // node. It is object 0 because nothing is filtered and the nodes come in lattice order.
    EXPECT_EQ(QStringList{QStringLiteral("Index = 0 - %1")
                              .arg(QLatin1String(f.global()->materialName(f.lattice->node(0)->material())))},
              over(material, 0, objects));
    // A negative number makes over() leave the pick list empty, as when the mouse is over no
    // object of the item.
    EXPECT_TRUE(over(material, -1, objects).isEmpty());
    PlotItemMaterialScaleFactor factor;
    factor.generate(nullptr);
    ASSERT_GT(factor.records().size(), 40u); // past the inner store
    // With no label switched off each node has a record, so the last record's position is also the
    // last node's index. The checks below use the number in both senses.
    const int last = int(factor.records().size()) - 1;
    EXPECT_EQ(QStringList{QStringLiteral("Index = %1 - Scale Factor=%2")
                              .arg(factor.records()[size_t(last)].nodeIndex)
                              .arg(f.lattice->node(last)->sizeFactor(), 0, 'g', -1)},
              over(factor, last, unsigned(factor.records().size())));
    DVect3 p;
    // This call takes the object number counted from 0 within the item. over() has just set the
    // first object number to 100, and that offset is not part of the argument here.
    EXPECT_TRUE(factor.getSurfacePosition(nullptr, QPoint(), unsigned(last), &p));
    EXPECT_EQ(f.lattice->nodePosition(last, false), p);
    // One past the last record is the first number that must be refused.
    EXPECT_FALSE(factor.getSurfacePosition(nullptr, QPoint(), unsigned(last + 1), &p));
}

TEST(MaterialItems, scaleFactorsAreLabelledAsText) {
    MaterialsFixture f;
    f.build();
    f.model.useFieldUnits = true;
    // The lattice hands out read-only interfaces. The cast reaches the node itself, whose
    // sizeFactor() is a reference that can be assigned. It has to happen before generate(), which
    // builds the labels from the factors.
    const_cast<morvellattice::INode*>(f.lattice->node(3))->node()->sizeFactor() = 1.5;
    PlotItemMaterialScaleFactor item;
    item.generate(nullptr);
    morvel3d::AttList* list = item.points().getAttList();
    // Each distinct factor becomes a label with its number as text. The untouched nodes have
    // factor 1, so node 3 alone is labelled "1.5".
    const int one = list->findLabel(QStringLiteral("1"));
    const int oneHalf = list->findLabel(QStringLiteral("1.5"));
    ASSERT_GE(one, 0);
    ASSERT_GE(oneHalf, 0);
    EXPECT_EQ(oneHalf, item.points().getObject(3).label);
    EXPECT_FLOAT_EQ(1.5f, item.records()[3].factor);
    // positions in feet with the description's field units
    EXPECT_NEAR(f.lattice->nodePosition(3, false).x() * 3.280839895013123, item.points().getVertex(3).x(), 1e-9);
    list->setBool(one, false);
    item.generate(nullptr);
    // Hiding "1" leaves node 3 alone, and the caption counts the points drawn, not the nodes of
    // the lattice.
    EXPECT_EQ(1, item.points().size());
    EXPECT_EQ(QStringLiteral("Number of nodes: 1"), testsupport::captionOf(item).last());
}

TEST(MaterialItems, withoutModelOrDescriptionNothingIsDrawn) {
    MaterialsFixture f;
    PlotItemsMaterial material;
    PlotItemMaterialScaleFactor factor;
    // The fixture exists but build() has not run, so generate() has to cope with a missing model
    // and still leave a caption that counts 0.
    material.generate(nullptr); // no model yet
    factor.generate(nullptr);
    EXPECT_EQ(0, material.markers().size());
    EXPECT_EQ(0, factor.points().size());
    EXPECT_EQ(QStringLiteral("Number of nodes: 0"), testsupport::captionOf(material).last());
    f.build();
    material.generate(nullptr);
    // Markers must exist first; otherwise the empty result after the model is taken away would
    // prove nothing about clearing old ones.
    ASSERT_GT(material.markers().size(), 0);
    f.kernel->setModelData(nullptr);
    material.generate(nullptr);
    EXPECT_EQ(0, material.markers().size());
    EXPECT_TRUE(material.records().empty());
    // The pick reports object 0 of 1 although the item has no records left, as with a stale
    // picture. The lookup must check the record count and answer with no lines.
    EXPECT_TRUE(over(material, 0, 1).isEmpty());
}

TEST(MaterialItems, theMaterialBlockReadsBackOlderVersionsAndRefusesDamage) {
    PlotItemsMaterial written;
    // A new item has all three switches on, so writing them off shows that the values read back
    // come from the block and not from the defaults.
    written.setPlotSeam(false);
    written.setPlotExcavation(false);
    written.setPlotMaterial(false);
    PlotItemsMaterial read;
    {
        const QByteArray bytes = testsupport::saved(written);
        QDataStream in(bytes);
        read.restore(in);
    }
    EXPECT_FALSE(read.plotSeam());
    EXPECT_FALSE(read.plotExcavation());
    EXPECT_FALSE(read.plotMaterial());
    // version 0: only Plot Seam
    QByteArray old;
    {
        QDataStream out(&old, QIODevice::WriteOnly);
        // The qualified call writes the base class part alone, skipping the item's own save(), so
        // that a block with version 0 can follow it by hand.
        written.morvel3d::PlotItem::save(out);
        morvel3d::SaveBlock block(out, 0, QStringLiteral("PlotItemsMaterial"));
        // The last value is Plot Seam. The leading false would show up as a seam switch turned off
        // if the reader took the fields in the wrong order.
        out << false << qint32(0) << true;
    }
    PlotItemsMaterial older;
    // Switched off beforehand so that a reader that resets or overwrites the other switches for
    // version 0 is noticed.
    older.setPlotExcavation(false);
    {
        QDataStream in(old);
        older.restore(in);
    }
    EXPECT_TRUE(older.plotSeam());
    EXPECT_FALSE(older.plotExcavation());
    EXPECT_TRUE(older.plotMaterial());
    // a block cut short leaves the item as it was
    QByteArray cut = testsupport::saved(written);
    cut.chop(2);
    PlotItemsMaterial kept;
    QDataStream in(cut);
    // The bytes hold false for all three switches and the item starts with true. Any switch set
    // before the error was found would show in the three checks that follow.
    EXPECT_THROW(kept.restore(in), std::exception);
    EXPECT_TRUE(kept.plotSeam());
    EXPECT_TRUE(kept.plotExcavation());
    EXPECT_TRUE(kept.plotMaterial());
    // the scale-factor block has no field and reads back
    PlotItemMaterialScaleFactor factor;
    const QByteArray empty = testsupport::saved(factor);
    QDataStream e(empty);
    EXPECT_NO_THROW(factor.restore(e));
}

TEST(MaterialItems, tableAnswers) {
    PlotItemsMaterial material;
    PlotItemMaterialScaleFactor factor;
    EXPECT_EQ("Materials", material.getKeyword());
    EXPECT_EQ("Materials", material.getTypeName());
    EXPECT_EQ("Materials/Uniform", material.getTreeNames().value(0).path);
    EXPECT_EQ("nscfactor", factor.getKeyword());
    EXPECT_EQ("Node Scale Factor", factor.getTypeName());
    EXPECT_EQ("Materials/Node Scale Factor", factor.getTreeNames().value(0).path);
    QWidget parent;
    const morvel3d::AWList controls = material.addControls(&parent);
    ASSERT_GE(controls.size(), 3);
    // The caller owns the clone, so it is held in a unique_ptr. The cast then checks that the copy
    // has the item's real type and not just the base class.
    std::unique_ptr<morvel3d::PlotItem> clone(material.getClone(nullptr));
    EXPECT_NE(nullptr, qobject_cast<PlotItemsMaterial*>(clone.get()));
}

} // namespace
