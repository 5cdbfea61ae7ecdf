// The segment temperature dialog: its form, how it shows a segment and what
// Save and Cancel leave in it.

#include "ChangeCounter.h"
#include "NamedWidget.h"

#include "dialogs/SegmentTemperatureDlg.h"
#include "model/WellRecords.h"

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

using morvellattice::Segment;

namespace {

// The mode is passed as free text, so a test can also use a spelling that is neither choice, such
// as "fixed".
Segment segment(const char* mode, double temperature) {
    Segment s;
    s.temperatureMode = QLatin1String(mode);
    s.temperature = temperature;
    return s;
}

} // namespace

TEST(SegmentTemperatureDlg, formHasItsNamesTitleAndRange) {
    Segment s = segment("Loose", 0.0);
    SegmentTemperatureDlg d(&s);
    EXPECT_EQ(QStringLiteral("Segment Temperature Conditions"), d.windowTitle());
    EXPECT_EQ(QStringLiteral("SegmentTemperatureDlgClass"), d.objectName());
    const QGroupBox* group = namedChild<QGroupBox>(d, "temperatureConditionGb");
    QDoubleSpinBox* value = namedChild<QDoubleSpinBox>(d, "fixedTemperatureDsb");
    // Guards the dereferences: a null widget ends the test here instead of crashing it.
    ASSERT_TRUE(group && value);
    EXPECT_EQ(QStringLiteral("Temperature Condition"), group->title());
    EXPECT_DOUBLE_EQ(-99999999.0, value->minimum());
    EXPECT_DOUBLE_EQ(999999999.0, value->maximum());
    EXPECT_EQ(2, value->decimals());
    EXPECT_DOUBLE_EQ(1.0, value->singleStep());
    EXPECT_EQ(QStringLiteral("Save"), namedChild<QPushButton>(d, "saveBt")->text());
    // Qt turns autoDefault on for push buttons in a dialog; switching it off keeps a focused
    // Cancel from taking the Enter key.
    EXPECT_FALSE(namedChild<QPushButton>(d, "cancelBt")->autoDefault());
}

// Each row follows one segment through stored state, shown state, choice and saved state.
TEST(SegmentTemperatureDlg, showsTheSegmentAndSaveWritesTheChoice) {
    const struct {
        const char* mode;
        double stored;
        // True just for the exact text "Fixed"; any other mode in the table opens as loose.
        bool fixedShown;
        // A loose segment shows 0 instead of its stored value, so switching it to fixed without
        // typing saves 0, as the second row does with 60.
        double shown;
        bool pickFixed; // the choice before Save
        const char* savedMode;
        // Saving as loose doesn't write the spin box: the third row shows 0 but keeps its 60.
        double savedTemperature;
    } cases[] = {
        {"Fixed", 85.5, true, 85.5, true, "Fixed", 85.5},
        {"Loose", 60.0, false, 0.0, true, "Fixed", 0.0},   // switched without typing
        {"fixed", 60.0, false, 0.0, false, "Loose", 60.0}, // the mode matches with letter case
        {"Fixed", 85.5, true, 85.5, false, "Loose", 85.5}, // loose keeps the old value
    };
    for (const auto& c : cases) {
        Segment s = segment(c.mode, c.stored);
        // Passed as the dialog's form to count the change notices; one Save must give exactly one.
        ChangeCounter form;
        SegmentTemperatureDlg d(&s, nullptr, &form);
        QRadioButton* fixed = namedChild<QRadioButton>(d, "fixedTemperatureRb");
        QRadioButton* loose = namedChild<QRadioButton>(d, "looseTemperatureRb");
        QDoubleSpinBox* value = namedChild<QDoubleSpinBox>(d, "fixedTemperatureDsb");
        ASSERT_TRUE(fixed && loose && value);
        EXPECT_EQ(c.fixedShown, fixed->isChecked()) << c.mode;
        EXPECT_EQ(!c.fixedShown, loose->isChecked()) << c.mode;
        EXPECT_EQ(c.fixedShown, value->isEnabled()) << c.mode;
        EXPECT_DOUBLE_EQ(c.shown, value->value()) << c.mode;

        (c.pickFixed ? fixed : loose)->setChecked(true);
        // Checked after the choice, since the temperature field must follow the buttons and not
        // just the state at opening.
        EXPECT_EQ(c.pickFixed, value->isEnabled());
        namedChild<QPushButton>(d, "saveBt")->click();
        EXPECT_EQ(QDialog::Accepted, d.result());
        EXPECT_EQ(QLatin1String(c.savedMode), s.temperatureMode) << c.mode;
        EXPECT_DOUBLE_EQ(c.savedTemperature, s.temperature) << c.mode;
        EXPECT_EQ(1, form.changes) << "Save marks the dataset changed";
    }
}

// Both the mode and the value are changed first, so a Cancel that wrote either one, or reported a
// change, would be seen.
TEST(SegmentTemperatureDlg, cancelLeavesTheSegmentAndTheDataset) {
    Segment s = segment("Loose", 60.0);
    ChangeCounter form;
    SegmentTemperatureDlg d(&s, nullptr, &form);
    QRadioButton* fixed = namedChild<QRadioButton>(d, "fixedTemperatureRb");
    QDoubleSpinBox* value = namedChild<QDoubleSpinBox>(d, "fixedTemperatureDsb");
    ASSERT_TRUE(fixed && value);
    fixed->setChecked(true);
    value->setValue(90.0);
    namedChild<QPushButton>(d, "cancelBt")->click();
    EXPECT_EQ(QDialog::Rejected, d.result());
    EXPECT_EQ(QStringLiteral("Loose"), s.temperatureMode);
    EXPECT_DOUBLE_EQ(60.0, s.temperature);
    EXPECT_EQ(0, form.changes);
}
