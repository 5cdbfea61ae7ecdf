// The mouse-over texts of the field items through a fake pick (the target
// answers with the object number given): the cell index and value of the
// matrix contour, the flow-rate arrow's magnitude, the joint items' spring
// and values in either unit system, nothing for a number outside the
// records, and no spring line once a reset freed the springs the records
// were made of.

#include "PickedTarget.h"
#include "PlotItemFixture.h"
#include "fields/PlotItemJointContour.h"
#include "fields/PlotItemJointDisplacement.h"
#include "fields/PlotItemJointProps.h"
#include "fields/PlotItemJointShearDisplacement.h"
#include "fields/PlotItemMatrixContour.h"
#include "fields/PlotItemMatrixFlowRateField.h"

#include "support/QtPrinters.h"

#include "core/IJointProp.h"
#include "core/ILattice.h"
#include "core/ISpring.h"
#include "zones/IGrid.h"

#include <functional>
#include <memory>

using namespace morvellattice;

namespace {

// Lines of the item under the mouse when the pick finds its object n.
QStringList over(morvel3d::PlotItem& item, unsigned n, unsigned objects) {
    PickedTarget target;
    item.setFirstObjectNumber(100);
    item.setEndObjectNumber(100 + objects);
    target.picked = {100 + n};
    return item.processMouseOver(&target, QPoint(175, 149));
}

struct FieldPick : ::testing::Test {
    void SetUp() override {
        fixture.model.gridEdge = 0.5;
        fixture.run();
        fixture.global()->buildZoneGrid(&fixture.model);
        lattice = fixture.global()->getLattice();
        for (int64_t i = 0; i < lattice->springCount() && first < 0; ++i)
            if (lattice->spring(i)->jointProp()) first = i;
        ASSERT_GE(first, 0);
    }
    // "Spring Id <id> Joint <name>-<number>" of the first joint spring.
    QString springLine() const {
        const ISpring* s = lattice->spring(first);
        return QStringLiteral("Spring Id %1 Joint %2-%3")
            .arg(s->id())
            .arg(QString::fromStdString(s->jointProp()->name()))
            .arg(s->jointNumber());
    }
    plotitemtest::PlotItemFixture fixture;
    ILattice* lattice = nullptr;
    int64_t first = -1;
};

TEST_F(FieldPick, theMatrixItemsNameTheCellAndTheArrow) {
    PlotItemMatrixContour contour;
    contour.generate(nullptr);
    ASSERT_EQ(48u, contour.getCellZones().size());
    EXPECT_EQ(48, contour.getContourDisplay()->size());
    // the mouse at (-0.25, 0) in plan: its ray meets the top face of zone 7
    // (object 47), not the side faces of zone 0
    struct Case {
        unsigned n;
        bool value;
    };
    for (const Case c : {Case{0, false}, Case{7, false}, Case{47, true}}) {
        SCOPED_TRACE(c.n);
        const QStringList lines = over(contour, c.n, 48);
        ASSERT_EQ(c.value ? 2 : 1, lines.size());
        EXPECT_EQ(QStringLiteral("Grid Index = %1").arg(contour.getCellZones()[c.n]), lines[0]);
        if (c.value) {
            EXPECT_EQ("Value = 0 at -0.25,0,0", lines[1]);
        }
        EXPECT_EQ(quint64(contour.getCellZones()[c.n]), contour.getContourDisplay()->getID(int(c.n)));
    }
    EXPECT_EQ(7, contour.getCellZones()[47]);
    EXPECT_TRUE(over(contour, 48, 49).isEmpty() || !over(contour, 48, 49)[0].startsWith("Grid"));

    PlotItemMatrixFlowRateField field;
    field.generate(nullptr);
    ASSERT_EQ(8u, field.records().size());
    EXPECT_EQ((QStringList{"Matrix Flow Rate (mag):  0.000e+00"}), over(field, 3, 8));
    EXPECT_TRUE(over(field, 8, 9).isEmpty());
}

TEST_F(FieldPick, theJointItemsNameTheSpringAndItsValuesInEitherUnitSystem) {
    struct Case {
        const char* what;
        std::function<morvel3d::PlotItem*()> make;
        bool field;
        // the value line of the first joint spring's record
        std::function<QString(morvel3d::PlotItem&)> value;
        bool springLine;
    };
    const Case cases[] = {
        {"contour, forces, SI", [] { return new PlotItemJointContour; }, false,
         [](morvel3d::PlotItem& i) {
             const JointForceRecord& r = static_cast<PlotItemJointContour&>(i).records()[0];
             return QStringLiteral("Normal Force %1 (N) Shear Force %2 (N)")
                 .arg(r.normalForce, 0, 'g', -1)
                 .arg(r.shearForce.mag(), 0, 'g', -1);
         },
         true},
        {"contour, stresses, field",
         [] {
             auto* c = new PlotItemJointContour;
             c->setProperty(3);
             return c;
         },
         true,
         [](morvel3d::PlotItem& i) {
             const JointForceRecord& r = static_cast<PlotItemJointContour&>(i).records()[0];
             return QStringLiteral("Normal Stress %1 (psi) Shear stress mag. %2 (psi)")
                 .arg(r.normalStress * 0.0001450377438972831, 0, 'g', -1)
                 .arg(r.shearStress.mag() * 0.0001450377438972831, 0, 'g', -1);
         },
         true},
        {"properties", [] { return new PlotItemJointProps; }, false,
         [this](morvel3d::PlotItem& i) {
             return QStringLiteral("Spring ID %1 Value =  %2")
                 .arg(lattice->spring(first)->id() + 1)
                 .arg(double(static_cast<PlotItemJointProps&>(i).records()[0].value), 0, 'e', 3);
         },
         false},
        {"displacement, field", [] { return new PlotItemJointDisplacement; }, true,
         [](morvel3d::PlotItem& i) {
             return QStringLiteral("Normal displacement magnitude %1 (in)")
                 .arg(double(static_cast<PlotItemJointDisplacement&>(i).records()[0].value), 0, 'g', -1);
         },
         true},
        {"shear field, field", [] { return new PlotItemJointShearDisplacement; }, true,
         [](morvel3d::PlotItem& i) {
             return QStringLiteral("Shear displacement magnitude %1 (in)")
                 .arg(double(static_cast<PlotItemJointShearDisplacement&>(i).records()[0].value) * 39.37007874015748, 0,
                      'g', -1);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixture.model.useFieldUnits = c.field;
        std::unique_ptr<morvel3d::PlotItem> item(c.make());
        item->generate(nullptr);
        QStringList expected;
        if (c.springLine) expected << springLine();
        expected << c.value(*item);
        EXPECT_EQ(expected, over(*item, 0, 1000));
        EXPECT_TRUE(over(*item, 999, 1000).isEmpty()); // past the records
    }
}

TEST_F(FieldPick, recordsOutliveAResetWithoutReachingTheFreedSprings) {
    PlotItemJointContour contour;
    PlotItemJointDisplacement displacement;
    PlotItemJointShearDisplacement shear;
    for (morvel3d::PlotItem* item : std::initializer_list<morvel3d::PlotItem*>{&contour, &displacement, &shear})
        item->generate(nullptr);
    ASSERT_FALSE(contour.records().empty());
    fixture.kernel->resetModel();
    fixture.kernel->setModelData(&fixture.model);
    // no spring to name: only the value lines of the kept records
    for (morvel3d::PlotItem* item : std::initializer_list<morvel3d::PlotItem*>{&contour, &displacement, &shear}) {
        const QStringList lines = over(*item, 0, 1000);
        ASSERT_EQ(1, lines.size());
        EXPECT_FALSE(lines[0].startsWith("Spring Id"));
    }
    // a new model with other springs at the same indices is not mistaken for the old one
    fixture.build();
    const QStringList lines = over(contour, 0, 1000);
    const bool sameSpring =
        lattice && contour.records()[0].springId == fixture.global()->getLattice()->spring(first)->id();
    EXPECT_EQ(sameSpring ? 2 : 1, lines.size());
}

} // namespace
