// The joint displacement export on the cube with a well: its headers
// (golden), one line per open element with a spring, a positive normal
// displacement for end nodes moving apart on a joint and on a microcrack,
// and the refusals.

#include "ExportTestSupport.h"

#include "core/INode.h"
#include "core/Node.h"

#include <cmath>

using namespace morvellattice;

namespace {

// Writes the table under the scope's own path for this name. Repeated calls with one name reuse
// the file, and the row counts below hold only if each export starts it afresh.
void exportJoints(exporttest::ExportModel& m, const char* name) {
    m.kernel->exportJointDisplacement(m.path(name).toUtf8().constData());
}

} // namespace

TEST(JointDisplacementExport, headersAndLinesOfOpenElements) {
    exporttest::ExportModel m;
    m.build();
    const int opened = m.openFluidSprings(4);
    int open = 0;
    for (uint64_t i = 0; i < m.joints()->getNumberFJoints(); ++i) {
        const IFJoint* e = m.joints()->getFJoint(i);
        // Counted independently of the helper above, with the two conditions an element must meet
        // to get a row. Other elements may be open already, so the total may exceed the number
        // just opened.
        if (e->isOpen() && e->getSpring()) ++open;
    }
    ASSERT_GE(open, opened);
    for (bool field : {false, true}) {
        m.model.useFieldUnits = field;
        exportJoints(m, "joints.csv");
        const QString text = m.text("joints.csv");
        // Only the header line is compared with the golden file; the rows are checked by count and
        // shape.
        EXPECT_TRUE(exporttest::matchesGolden(field ? "joints-header-field.csv" : "joints-header-si.csv",
                                              exporttest::head(text, 1)));
        // mid(1) drops the header, leaving one row for each element counted above, in either unit
        // system.
        const QStringList rows = m.lines("joints.csv").mid(1);
        ASSERT_EQ(open, rows.size());
        for (const QString& row : rows) {
            const QStringList cols = row.split(", ");
            ASSERT_EQ(7, cols.size()) << row.toStdString();
            EXPECT_TRUE(cols[0] == "PEJ" || cols[0] == "MC") << row.toStdString();
        }
    }
}

TEST(JointDisplacementExport, endNodesMovingApartGivePositiveNormalDisplacement) {
    exporttest::ExportModel m;
    m.build();
    // the first open element on a joint and one made on a microcrack
    const IFJoint* joint = nullptr;
    const IFJoint* crack = m.addCrackElement();
    for (uint64_t i = 0; i < m.joints()->getNumberFJoints(); ++i) {
        const IFJoint* e = m.joints()->getFJoint(i);
        ISpring* s = const_cast<ISpring*>(e->getSpring());
        // An element without a spring has no end nodes to move, so it can serve neither case.
        if (!s) continue;
        if (!joint && s->hasJointProp()) joint = e;
    }
    ASSERT_NE(nullptr, joint);
    ASSERT_NE(nullptr, crack);
    ILattice* lattice = m.lattice();
    for (const IFJoint* e : {joint, crack}) {
        const ISpring* s = e->getSpring();
        // end 1 moves 1 mm away from end 2
        const DVect3 b = lattice->nodePosition(s->end1(), false) - lattice->nodePosition(s->end2(), false);
        // b points from end 2 to end 1. With end 1 at x = 0.1 and end 2 at x = 0, its unit vector
        // is (1, 0, 0) and end 1 is displaced by (0.001, 0, 0), which opens the gap.
        const_cast<INode*>(lattice->node(s->end1()))->node()->disp() = b.unit() * 0.001;
        // Set to zero so that the relative displacement is exactly the 1 mm given to end 1,
        // whatever the build left there.
        const_cast<INode*>(lattice->node(s->end2()))->node()->disp() = DVect3(0.0, 0.0, 0.0);
    }
    exportJoints(m, "joints.csv");
    const QStringList rows = m.lines("joints.csv").mid(1);
    for (const IFJoint* e : {joint, crack}) {
        const ISpring* s = e->getSpring();
        const DVect3 p1 = lattice->nodePosition(s->end1(), false);
        const DVect3 p2 = lattice->nodePosition(s->end2(), false);
        const DVect3 mid = (p1 + p2) * 0.5;
        // Rows carry no element number, so the spring's midpoint, printed with six significant
        // digits, serves as the key. A midpoint of (-0.5, 0.25, -0.1) is looked up as ", -0.5,
        // 0.25, -0.1", and exactly one row may contain it.
        const QString at = QStringLiteral(", %1, %2, %3")
                               .arg(QString::number(mid.x(), 'g', 6), QString::number(mid.y(), 'g', 6),
                                    QString::number(mid.z(), 'g', 6));
        const QStringList mine = rows.filter(at);
        ASSERT_EQ(1, mine.size()) << at.toStdString();
        const QStringList cols = mine[0].split(", ");
        const DVect3 b = (p1 - p2).unit();
        // A microcrack has no joint normal, so the spring direction takes its place and the full
        // 0.001 is expected. On a joint only the part along the normal counts: at 60 degrees
        // between b and n, 0.0005.
        const DVect3 n = s->hasJointProp() ? s->jointNormal() : b;
        EXPECT_EQ(s->hasJointProp() ? "PEJ" : "MC", cols[0]);
        // d.n with n turned towards end 1: |b.n| mm whatever the stored sign
        EXPECT_NEAR(0.001 * std::fabs(b.x() * n.x() + b.y() * n.y() + b.z() * n.z()), cols[2].toDouble(), 1e-8)
            << mine[0].toStdString();
        // The tolerance above would still accept zero or a slightly negative number if b lay
        // almost in the joint plane; this demands a truly positive one.
        EXPECT_GT(cols[2].toDouble(), 0.0);
    }
}

TEST(JointDisplacementExport, refusals) {
    struct Case {
        bool build;
        bool fluid;
        const char* warning;
    };
    // The first case never builds, so the missing model data is reported even though fluid flow is
    // on. The second builds with fluid flow off and gets as far as the check for the joint
    // container.
    const Case cases[] = {
        {false, true,
         "Export Joint Normal Displacement: Unable to find 'Global Model Data'.\nDid you run a simulation?"},
        {true, false,
         "Export Joint Normal Displacement: Unable to find 'Fluid Joint Container'.\nMake sure that you have Fluid "
         "Option ON."},
    };
    for (const Case& c : cases) {
        exporttest::ExportModel m;
        // Must be set before build, which creates the model's data from this option.
        m.model.fluidFlowOption = c.fluid;
        if (c.build) m.build();
        exportJoints(m, "joints.csv");
        // Exactly one warning: the first check that fails ends the export, before a file is
        // created.
        ASSERT_EQ(1, m.output.warnings.size());
        EXPECT_EQ(c.warning, m.output.warnings[0]);
        EXPECT_FALSE(QFile::exists(m.path("joints.csv")));
    }
    // no file name: nothing at all
    exporttest::ExportModel m;
    // This model isn't built either, yet no warning about model data appears, so the empty name is
    // checked first.
    m.kernel->exportJointDisplacement("");
    EXPECT_TRUE(m.output.warnings.isEmpty());
}
