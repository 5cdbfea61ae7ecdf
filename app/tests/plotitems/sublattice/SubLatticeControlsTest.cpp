// The sub-lattice items' own control rows, in order before the library's,
// tied both ways to their settings; and the microcrack contour's aperture
// cap rows, which follow the model-input form's aperture-change box.

#include "plotitems/sublattice/PlotItemSbDisplacementField.h"
#include "plotitems/sublattice/PlotItemSbGrid.h"
#include "plotitems/sublattice/PlotItemSbJointTrace.h"
#include "plotitems/sublattice/PlotItemSbMaterial.h"
#include "plotitems/sublattice/PlotItemSbMicroCracks.h"
#include "plotitems/sublattice/PlotItemSbSpringForce.h"
#include "plotitems/sublattice/PlotItemSbSpringPressure.h"
#include "plotitems/sublattice/PlotItemSbStressContour.h"
#include "plotitems/sublattice/PlotItemSbVelocityField.h"
#include "plotitems/sublattice/PlotItemsSbMicroCracksContour.h"

#include "support/QtPrinters.h"

#include "cassel/AttributeWidget.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

// The model-input form as the items find it: its aperture-change signals
// and the check boxes they read.
class FakeForm : public QWidget {
    Q_OBJECT

public:
    // The boxes are children of the form, which deletes them. No test hands the form to an item,
    // so the item has to find it by itself, and the form must exist before addControls() is
    // called.
    FakeForm() {
        allowApertureChange = new QCheckBox(this);
        allowApertureChange->setObjectName(QStringLiteral("allowApertureChangeCbx"));
        useFieldUnits = new QCheckBox(this);
        useFieldUnits->setObjectName(QStringLiteral("useFieldUnitsChk"));
    }
    QCheckBox* allowApertureChange;
    QCheckBox* useFieldUnits;

signals:
    // Nothing connects the boxes to these signals: setChecked() changes what an item can read, and
    // the test emits the signal separately to announce it.
    void allowApertureChangeCbxToggled(bool on);
    void permFunctionStressChkToggled(bool on);
};

// Returns fewer titles when the list is short, so a missing row shows up as unequal lists instead
// of an index out of range.
QStringList titles(const morvel3d::AWList& rows, int count) {
    QStringList out;
    for (int i = 0; i < count && i < rows.size(); ++i)
        out << rows[i]->title();
    return out;
}

TEST(SbControls, eachItemsOwnRowsComeFirstInOrder) {
    // make returns a bare new item; the loop below takes ownership of it.
    struct Case {
        std::function<morvel3d::PlotItem*()> make;
        QStringList rows;
    };
    // Titles are compared exactly, including the trailing blank of the two magnitude thresholds
    // and the leading blanks of "  Component".
    const Case cases[] = {
        {[] { return new PlotItemSbGrid; }, {"Display type"}},
        {[] { return new PlotItemSbMaterial; }, {"Active", "Type", "Plot Seam", "Plot Material", "Plot Excavation"}},
        {[] { return new PlotItemSbMicroCracks; }, {"Joint Type"}},
        {[] { return new PlotItemSbDisplacementField; }, {"Disp. mag. threshold ", "Displacement Type"}},
        {[] { return new PlotItemSbVelocityField; }, {"Vel. mag. threshold "}},
        {[] { return new PlotItemSbSpringForce; },
         {"Lower Limit", "Upper Limit", "Force", "Has Joint", "Exclude broken springs", "Current minus Stored",
          "Plot Active", "Plot Inactive"}},
        {[] { return new PlotItemSbSpringPressure; }, {"Pressure threshold", "Spring State"}},
        {[] { return new PlotItemSbJointTrace; }, {"Use color"}},
        {[] { return new PlotItemSbStressContour; },
         {"Current minus Stored", "Lower Limit", "Upper Limit", "Variable Name", "  Component"}},
        {[] { return new PlotItemsSbMicroCracksContour; },
         {"Include Natural Fractures", "Include Open Fractures", "Use this aperture cap for conductivity calculation",
          "Connectivity Threshold", "Lower Limit"}},
    };
    for (const Case& c : cases) {
        // Declared before the panel, the item is destroyed after it, so widgets belonging to the
        // panel are gone before the item they are tied to.
        std::unique_ptr<morvel3d::PlotItem> item(c.make());
        SCOPED_TRACE(item->getTypeName().toStdString());
        QWidget panel;
        // Constructing the layout on the panel installs it there and gives the panel ownership; it
        // has to be in place before addControls() runs.
        auto* layout = new QVBoxLayout(&panel);
        (void)layout;
        const morvel3d::AWList rows = item->addControls(&panel);
        // Just the leading rows are compared, as many as the case names, so the library's rows
        // behind them may change freely.
        EXPECT_EQ(c.rows, titles(rows, c.rows.size()));
    }
}

TEST(SbControls, aListRowFollowsItsSettingBothWays) {
    PlotItemSbGrid item;
    QWidget panel;
    const morvel3d::AWList rows = item.addControls(&panel);
    auto* list = rows.value(0)->findChild<QComboBox*>();
    ASSERT_NE(nullptr, list);
    item.setDisplayType(1);
    EXPECT_EQ(1, list->currentIndex());
    // QComboBox emits activated for user interaction, not for setCurrentIndex(), so the test
    // changes the index and then emits the signal itself. The item should follow from 1 back to 0.
    list->setCurrentIndex(0);
    emit list->activated(0); // the user's choice
    EXPECT_EQ(0, item.displayType());
}

TEST(SbControls, theApertureCapRowsFollowTheFormsApertureChangeBox) {
    PlotItemsSbMicroCracksContour item;
    {
        // no form: the use-cap row starts disabled
        QWidget panel;
        // Row 2 is "Use this aperture cap for conductivity calculation", the third title in the
        // order checked above.
        const morvel3d::AWList rows = item.addControls(&panel);
        EXPECT_FALSE(rows.value(2)->isEnabled());
    }
    FakeForm form;
    // The boxes and the setting are prepared before addControls(), because the rows take their
    // initial state and unit from them.
    form.allowApertureChange->setChecked(true);
    form.useFieldUnits->setChecked(true);
    item.setUseThisCap(true);
    QWidget panel;
    const morvel3d::AWList rows = item.addControls(&panel);
    morvel3d::AttributeWidget* useCap = rows.value(2);
    ASSERT_NE(nullptr, useCap);
    EXPECT_TRUE(useCap->isEnabled());
    morvel3d::AttributeWidget* cap = nullptr;
    // The cap row is nested in the use-cap row and is searched by the start of its title, since
    // the unit behind it depends on the field-units box: "(in)" here.
    for (auto* w : useCap->findChildren<morvel3d::AttributeWidget*>())
        if (w->title().startsWith(QStringLiteral("Aperture cap"))) cap = w;
    ASSERT_NE(nullptr, cap);
    EXPECT_EQ(QStringLiteral("Aperture cap (in)"), cap->title());
    // Qt reports a widget as enabled only if its ancestors are too, so this needs both the use-cap
    // row enabled and the cap setting on.
    EXPECT_TRUE(cap->isEnabled());
    // the permeability-function box disables the row; it enables it only with the aperture box on
    form.allowApertureChange->setChecked(false);
    // The signal carries true, yet the row goes off: the aperture box's state is consulted as well
    // as the argument.
    emit form.permFunctionStressChkToggled(true);
    EXPECT_FALSE(useCap->isEnabled());
    form.allowApertureChange->setChecked(true);
    emit form.allowApertureChangeCbxToggled(true);
    EXPECT_TRUE(useCap->isEnabled());
    // The aperture box is still checked here, so the false argument alone is enough to disable the
    // row.
    emit form.permFunctionStressChkToggled(false);
    EXPECT_FALSE(useCap->isEnabled());
}

} // namespace

#include "SubLatticeControlsTest.moc"
