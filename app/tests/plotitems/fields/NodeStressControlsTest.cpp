// The control rows of the zone-stress and node items: their titles in
// order (the base's after them), the tensor field's group rows and their
// content rows, and the ties of the tools to the items' setters both ways,
// driven through the widgets.

#include "fields/PlotItemStressContour.h"
#include "fields/PlotItemStressTensor.h"
#include "fields/PlotItemsDisplacementContour.h"
#include "fields/PlotItemsDisplacementField.h"
#include "fields/PlotItemsVelocityField.h"

#include "support/QtPrinters.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

// Keeps the parent widget handed to addControls() together with the rows returned for it, so that
// a test can look rows up by title while the parent is still alive.
struct Rows {
    QWidget parent;
    morvel3d::AWList list;
    QStringList titles() const {
        QStringList t;
        for (const morvel3d::AttributeWidget* w : list)
            t << w->title();
        return t;
    }
    // Finds the first row with exactly this title, or null. Blanks count: "Disp. mag. threshold "
    // ends with one and "  Component" starts with two.
    morvel3d::AttributeWidget* row(const QString& title) const {
        for (morvel3d::AttributeWidget* w : list)
            if (w->title() == title) return w;
        return nullptr;
    }
};

// An edit of the tool as the user makes it: the text, then Enter.
void typeInto(morvel3d::DoubleEdit* edit, const QString& text) {
    edit->setText(text);
    // Setting the text from code does not raise this signal, so it is emitted by hand; without it
    // the tool would not pass the new value to the item.
    emit edit->editingFinished();
}

// Each row of the table builds one item, compares the titles of its controls and, where it names
// an edit, types a number there and reads it back through the item's getter.
TEST(NodeStressControls, rowsInOrderAndTheirToolsDriveTheSetters) {
    struct Case {
        const char* what;
        std::function<morvel3d::PlotItem*()> make;
        QStringList titles; // the item's own rows, first
        // Empty where nothing is typed. Such a row may leave value unset, as the tensor's does,
        // because the loop goes on before calling it; calling an empty std::function would throw.
        QString edit;       // a row whose double edit is typed into
        std::function<double(morvel3d::PlotItem&)> value;
    };
    const Case cases[] = {
        {"stress contour",
         [] { return new PlotItemStressContour; },
         {"Ref. min. strees override (Pa)", "Current minus Stored", "Lower Limit", "Upper Limit", "Variable Name",
          "  Component"},
         "Lower Limit",
         [](morvel3d::PlotItem& i) { return static_cast<PlotItemStressContour&>(i).getLowerLimit(); }},
        {"stress tensor",
         [] { return new PlotItemStressTensor; },
         {"Ref. min. strees override (Pa)", "Current minus Stored", "Components", "Range Values"},
         "",
         nullptr},
        {"displacement contour",
         [] { return new PlotItemsDisplacementContour; },
         {"Disp. mag. threshold ", "Component"},
         "Disp. mag. threshold ",
         [](morvel3d::PlotItem& i) {
             return static_cast<PlotItemsDisplacementContour&>(i).getDisplacementThreshold();
         }},
        {"displacement field",
         [] { return new PlotItemsDisplacementField; },
         {"Disp. mag. threshold ", "Displacement Type"},
         "Disp. mag. threshold ",
         [](morvel3d::PlotItem& i) { return static_cast<PlotItemNodeVectors&>(i).getThreshold(); }},
        {"velocity field",
         [] { return new PlotItemsVelocityField; },
         {"Vel. mag. threshold "},
         "Vel. mag. threshold ",
         [](morvel3d::PlotItem& i) { return static_cast<PlotItemNodeVectors&>(i).getThreshold(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<morvel3d::PlotItem> item(c.make());
        // Declared after the item, so the parent widget is destroyed before the item whose values
        // the controls edit.
        Rows rows;
        rows.list = item->addControls(&rows.parent);
        // The base's rows follow the item's own, so only as many titles as the table lists are
        // compared. Further base rows do not break the test, but a row put in front of the item's
        // own would.
        EXPECT_EQ(c.titles, rows.titles().mid(0, c.titles.size()));
        if (c.edit.isEmpty()) continue;
        morvel3d::AttributeWidget* row = rows.row(c.edit);
        ASSERT_NE(nullptr, row);
        auto* edit = row->findChild<morvel3d::DoubleEdit*>();
        ASSERT_NE(nullptr, edit);
        typeInto(edit, QStringLiteral("0.75"));
        // 0.75 has an exact binary form, so the typed text and the getter can be compared without
        // a tolerance.
        EXPECT_EQ(0.75, c.value(*item));
    }
}

// Covers both directions: clicks and typed text must reach the item, and a value given to the
// item's setter must show in the widget that is already open.
TEST(NodeStressControls, theTensorsGroupRowsHoldTheSigmaSwitchesAndTheWindowBothWays) {
    PlotItemStressTensor item;
    Rows rows;
    rows.list = item.addControls(&rows.parent);
    morvel3d::AttributeWidget* components = rows.row(QStringLiteral("Components"));
    morvel3d::AttributeWidget* range = rows.row(QStringLiteral("Range Values"));
    ASSERT_NE(nullptr, components);
    ASSERT_NE(nullptr, range);
    ASSERT_EQ(3, components->contentCount());
    ASSERT_EQ(2, range->contentCount());
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // The content of a group row is itself a set of rows, reached by position and cast back;
        // the cast gives null for any other kind of widget.
        auto* row = qobject_cast<morvel3d::AttributeWidget*>(components->contentAt(k));
        ASSERT_NE(nullptr, row);
        // Titles count from 1 and the components from 0, so k = 0 is the row "Sigma1".
        EXPECT_EQ(QStringLiteral("Sigma%1").arg(k + 1), row->title());
        auto* box = row->findChild<morvel3d::CheckButton*>();
        ASSERT_NE(nullptr, box);
        box->click(); // the user's switch
        // A click toggles the switch, so false after a single click also means that each component
        // starts switched on.
        EXPECT_FALSE(item.getPlotComponent(k));
    }
    // The order matters, as the rows are taken by position: the maximum comes first and the
    // minimum second. The titles checked below confirm that they are not exchanged.
    auto* maximum = qobject_cast<morvel3d::AttributeWidget*>(range->contentAt(0));
    auto* minimum = qobject_cast<morvel3d::AttributeWidget*>(range->contentAt(1));
    ASSERT_NE(nullptr, maximum);
    ASSERT_NE(nullptr, minimum);
    EXPECT_EQ("Maximum", maximum->title());
    EXPECT_EQ("Minimum", minimum->title());
    // The edit must take exponent notation: "5e6" arrives as 5000000.
    typeInto(maximum->findChild<morvel3d::DoubleEdit*>(), QStringLiteral("5e6"));
    EXPECT_EQ(5e6, item.getMaxVal());
    // a value set elsewhere (a restore) shows in the edit
    item.setMinVal(2.5);
    EXPECT_EQ(2.5, minimum->findChild<morvel3d::DoubleEdit*>()->getDouble());
    // the delta switch
    auto* delta = rows.row(QStringLiteral("Current minus Stored"))->findChild<morvel3d::CheckButton*>();
    ASSERT_NE(nullptr, delta);
    // Unlike the sigma switches this one starts off, so one click turns it on.
    delta->click();
    EXPECT_TRUE(item.getDeltaCurrentStored());
}

TEST(NodeStressControls, theContoursComponentListFollowsARestoredComponent) {
    PlotItemsDisplacementContour item;
    Rows rows;
    rows.list = item.addControls(&rows.parent);
    auto* box = rows.row(QStringLiteral("Component"))->findChild<QComboBox*>();
    ASSERT_NE(nullptr, box);
    // A change of index made from code does not raise activated(), which QComboBox keeps for a
    // choice by the user. The test therefore sets the index first and then emits the signal
    // itself.
    box->setCurrentIndex(2);
    emit box->activated(2); // the user's choice
    EXPECT_EQ(2, item.getComponent());
    item.setComponent(3); // as a restore or a script sets it
    // The list's index equals the component's number, as 2 and 3 show, so the setter can select
    // the entry without a translation.
    EXPECT_EQ(3, box->currentIndex());
}

} // namespace
