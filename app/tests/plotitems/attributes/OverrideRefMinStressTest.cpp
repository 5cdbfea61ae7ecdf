// The reference pressure: its unit rule, legend line, change signals,
// controls and saved fields, older writers' data and damaged data included.

#include "plotitems/attributes/OverrideRefMinStress.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"

#include "gorsk/Exception.h"

#include "support/EntityProbes.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWidget>

#include <cmath>
#include <limits>

using morvellattice::OverrideRefMinStress;

namespace {

// Builds the expected stream by hand: one byte for each bool and eight for the double, ten in all.
// The order of the writes is the saved format, so it must match what the attribute writes.
QByteArray fields(bool leading, double value, bool fieldUnits) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << leading << value << fieldUnits;
    return bytes;
}

} // namespace

// The given reference is multiplied by 1e6 to become Pa when field units are off, and is kept as
// it is in psi: 2.5 becomes 2.5e6, while 1500 stays 1500.
TEST(OverrideRefMinStress, takesTheDescriptionsValueInTheModelsUnitAndShowsIt) {
    struct Case {
        double reference;
        bool fieldUnits;
        double value;
        const char* caption;
        const char* title;
    };
    const Case cases[] = {
        {2.5, false, 2.5e6, "Ref. Min. Pressure 2.5e+06 Pa", "Ref. min. strees override (Pa)"},
        {1500.0, true, 1500.0, "Ref. Min. Pressure 1500 psi", "Ref. min. strees override (psi)"},
        {0.0, false, 0.0, "Ref. Min. Pressure 0 Pa", "Ref. min. strees override (Pa)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        OverrideRefMinStress p(c.reference, c.fieldUnits);
        EXPECT_EQ(c.value, p.getValue());
        EXPECT_EQ(QStringList{c.caption}, testsupport::captionOf(p));
        QWidget parent;
        const morvel3d::AWList controls = p.addControls(&parent);
        ASSERT_EQ(1, controls.size());
        EXPECT_EQ(QString(c.title), controls[0]->title());
        auto* edit = controls[0]->findChild<morvel3d::DoubleEdit*>();
        ASSERT_NE(nullptr, edit);
        EXPECT_EQ(QStringLiteral("Ref. Min. Pressure in %1").arg(p.unit()), edit->toolTip());
        // lowest() is the most negative finite double, so the editor sets no practical floor and
        // accepts negative pressures.
        EXPECT_EQ(std::numeric_limits<double>::lowest(), edit->minimum());
        // an edit of the tool reaches the attribute
        edit->setText("42");
        // Setting the text in code does not finish an edit, so the signal is emitted by hand to
        // pass the 42 on.
        emit edit->editingFinished();
        EXPECT_EQ(42.0, p.getValue());
    }
}

TEST(OverrideRefMinStress, announcesOnlyRealChanges) {
    OverrideRefMinStress p(2.5, false);
    QSignalSpy regenerate(&p, &OverrideRefMinStress::regenerateRequired);
    QSignalSpy value(&p, &OverrideRefMinStress::valueChanged);
    // The stored value is already 2.5e6 after conversion, and setValue takes its argument in the
    // attribute's own unit, so this call changes nothing.
    p.setValue(2.5e6);
    EXPECT_EQ(0, regenerate.count());
    p.setValue(3e6);
    EXPECT_EQ(1, regenerate.count());
    ASSERT_EQ(1, value.count());
    EXPECT_EQ(3e6, value.at(0).at(0).toDouble());
}

TEST(OverrideRefMinStress, followsTheDescriptionUntilTheUserSetsIt) {
    // made before a dataset was loaded: no value yet
    OverrideRefMinStress p(0.0, false);
    p.takeModelValue(2.5, false);
    EXPECT_EQ(2.5e6, p.getValue());
    p.takeModelValue(300.0, true);
    EXPECT_EQ(300.0, p.getValue());
    EXPECT_TRUE(p.getFieldUnits());
    p.setValue(450.0);
    // After setValue both value and unit are pinned: this call would otherwise give 2.5e6 in Pa,
    // but 450 psi stays.
    p.takeModelValue(2.5, false);
    EXPECT_EQ(450.0, p.getValue());
    EXPECT_TRUE(p.getFieldUnits());
}

TEST(OverrideRefMinStress, savesItsThreeFieldsAndReadsOlderAndDamagedData) {
    OverrideRefMinStress p(1200.0, true);
    const QByteArray bytes = testsupport::saved(p);
    EXPECT_EQ(fields(true, 1200.0, true), bytes);
    EXPECT_EQ(OverrideRefMinStress::savedSize, bytes.size());

    struct Case {
        const char* what;
        QByteArray data;
        bool throws;
        double value;
        bool fieldUnits;
    };
    // A NaN is passed over without an exception, and the unit stored with it is dropped too, so
    // value and unit stay a pair. Five bytes hold the leading bool and half of the double, which
    // throws.
    const Case cases[] = {
        {"this writer", bytes, false, 1200.0, true},
        {"an older writer's leading false", fields(false, 2e6, false), false, 2e6, false},
        {"a value that is not a number", fields(true, std::nan(""), false), false, 7.0, true},
        {"a truncated field", bytes.left(5), true, 7.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No stream holds 7.0, so finding it afterwards proves that restore left the attribute
        // untouched.
        OverrideRefMinStress q(7.0, true);
        QDataStream in(c.data);
        if (c.throws)
            EXPECT_THROW(q.restore(in), Exception);
        else
            q.restore(in);
        EXPECT_EQ(c.value, q.getValue());
        EXPECT_EQ(c.fieldUnits, q.getFieldUnits());
    }
}

TEST(OverrideRefMinStress, copiesValueAndUnit) {
    OverrideRefMinStress a(2.5, false), b(100.0, true);
    // The copy takes the converted value with its unit; converting again would give 2.5e12.
    b.copy(&a);
    EXPECT_EQ(2.5e6, b.getValue());
    EXPECT_FALSE(b.getFieldUnits());
}
