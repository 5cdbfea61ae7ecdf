// The field items' control rows: their titles in order (the base's rows
// after them) and the ties of their tools to the items' setters, driven
// through the widgets.

#include "fields/PlotItemJointContour.h"
#include "fields/PlotItemJointDisplacement.h"
#include "fields/PlotItemJointProps.h"
#include "fields/PlotItemJointShearDisplacement.h"
#include "fields/PlotItemMatrixContour.h"

#include "support/QtPrinters.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

// Builds the control rows of five field items and checks that the titles come in order and that a
// choice in a row's combo box reaches the item. Rows holds the parent widget and the list that
// addControls returns, and finds a row by its title. Each case names the item to make, its leading
// titles, the row to drive and the getter that shows the result.
struct Rows {
    QWidget parent;
    morvel3d::AWList list;
    QStringList titles() const {
        QStringList t;
        for (const morvel3d::AttributeWidget* w : list)
            t << w->title();
        return t;
    }
    // Gives the first row whose title matches exactly, leading and trailing spaces included, or
    // null when there is none.
    morvel3d::AttributeWidget* row(const QString& title) const {
        for (morvel3d::AttributeWidget* w : list)
            if (w->title() == title) return w;
        return nullptr;
    }
};

TEST(FieldControls, rowsInOrderAndTheirListsDriveTheSetters) {
    struct Case {
        const char* what;
        std::function<morvel3d::PlotItem*()> make;
        QStringList titles; // the item's own rows, first
        QString list;       // a row whose list tool is driven to index 1
        std::function<int(morvel3d::PlotItem&)> value;
    };
    const Case cases[] = {
        {"matrix contour",
         [] { return new PlotItemMatrixContour; },
         {"Ref. min. strees override (Pa)", "Lower Limit", "Upper Limit", "Variable Name", "  Component"},
         "Variable Name",
         [](morvel3d::PlotItem& i) { return static_cast<PlotItemGridContour&>(i).getContourBy(); }},
        {"joint contour",
         [] { return new PlotItemJointContour; },
         {"Permeable only", "Search Radius", "Property", "Intersected At", "Stop generation plot"},
         "Property",
         [](morvel3d::PlotItem& i) { return static_cast<PlotItemJointContour&>(i).getProperty(); }},
        {"joint properties",
         [] { return new PlotItemJointProps; },
         {"Display Value", "Intersected At"},
         "Intersected At",
         [](morvel3d::PlotItem& i) { return static_cast<PlotItemJointProps&>(i).getIntersect()->getIntersectAt(); }},
        {"joint displacement",
         [] { return new PlotItemJointDisplacement; },
         {"Permeable only", "Disp. mag. threshold ", "Displacement Type", "Displacement Component", "Intersected At"},
         "Displacement Component",
         [](morvel3d::PlotItem& i) { return static_cast<PlotItemJointDisplacement&>(i).getDisplayShearMag(); }},
        {"shear field",
         [] { return new PlotItemJointShearDisplacement; },
         {"Permeable only", "Disp. mag. threshold ", "Displacement Type", "Intersected At"},
         "Displacement Type",
         [](morvel3d::PlotItem& i) { return static_cast<PlotItemJointShearDisplacement&>(i).getDisplacementType(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<morvel3d::PlotItem> item(c.make());
        // Declared after the item, so it is destroyed first and its parent widget does not outlive
        // the item.
        Rows rows;
        rows.list = item->addControls(&rows.parent);
        // Only the leading titles are compared, since the base's rows follow: with two expected
        // titles, the first two rows count.
        EXPECT_EQ(c.titles, rows.titles().mid(0, c.titles.size()));
        morvel3d::AttributeWidget* row = rows.row(c.list);
        ASSERT_NE(nullptr, row);
        auto* box = row->findChild<QComboBox*>();
        ASSERT_NE(nullptr, box);
        // Confirms the starting value, so that the 1 below must come from the widget.
        EXPECT_EQ(0, c.value(*item));
        box->setCurrentIndex(1);
        // Qt emits activated only when a user picks an entry, not from setCurrentIndex, so the
        // test emits it by hand.
        emit box->activated(1); // the user's choice
        EXPECT_EQ(1, c.value(*item));
    }
}

} // namespace
