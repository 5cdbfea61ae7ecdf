// The pipe export on the cube with a well in one process: the running sums
// over the open pipes against the pipes' own values, the same file in SI
// and field units (golden), the header alone without open pipes, and the
// refusal without a fluid network.

#include "ExportTestSupport.h"

#include "fluid/IPipe.h"

using namespace morvellattice;

namespace {

void exportPipes(exporttest::ExportModel& m, const char* name) {
    m.kernel->exportPipes(m.path(name).toUtf8().constData());
}

} // namespace

TEST(PipeExport, runningSumsOverOpenPipes) {
    exporttest::ExportModel m;
    m.build();
    // The fluid springs have to be opened before linkElements() runs. The test needs at least two
    // open pipes, since with one a running sum could not be told from a plain per-pipe value.
    m.openFluidSprings(1000000);
    ASSERT_GT(m.linkElements(), 1);
    const IFJointContainer* joints = m.joints();
    std::vector<const IPipe*> open;
    // Open pipes are collected in the container's index order, and closed ones are skipped. The
    // file is checked row by row against this list, so its rows must follow the same order.
    for (uint64_t i = 0; i < joints->getNumberPipes(); ++i)
        if (joints->getPipe(i)->isOpen()) open.push_back(joints->getPipe(i));
    ASSERT_GT(open.size(), 1u);

    exportPipes(m, "pipes.csv");
    const QString si = m.text("pipes.csv");
    EXPECT_TRUE(exporttest::matchesGolden("pipes-sums.csv", si));
    m.model.useFieldUnits = true;
    exportPipes(m, "pipes.csv");
    EXPECT_EQ(si, m.text("pipes.csv")); // SI sums in both unit systems

    const QStringList rows = m.lines("pipes.csv");
    ASSERT_EQ(static_cast<int>(open.size()) + 1, rows.size());
    EXPECT_EQ("R*R,pi*avgLen*avgLen*vvfac,volume/aperture", rows[0]);
    const double f = m.global()->fluidVolumeFactor();
    // These totals are kept outside the loop on purpose: row k + 1 of the file holds the sums over
    // open pipes 0 to k, not the values of pipe k alone. They stay in full precision, and only the
    // printed text is cut to six significant digits.
    double squares = 0.0, discs = 0.0, ratios = 0.0;
    for (size_t k = 0; k < open.size(); ++k) {
        const IPipe* p = open[k];
        const IFJoint* a = p->getFJoint1();
        const IFJoint* b = p->getFJoint2();
        // The disc radius is the mean of the two end joints' average lengths, so ends of 0.2 and
        // 0.4 give t = 0.3 and add pi * 0.09 * f to the second column.
        const double t = 0.5 * (a->getAverageLength() + b->getAverageLength());
        squares += p->getLength(false) * p->getLength(false);
        discs += 3.141592653589793 * t * t * f;
        ratios += 0.5 * (a->getVolume(false) / a->getAperture(false) + b->getVolume(false) / b->getAperture(false));
        const QStringList cols = rows[static_cast<int>(k) + 1].split(", ");
        ASSERT_EQ(3, cols.size());
        EXPECT_EQ(QString::number(squares, 'g', 6), cols[0]) << k;
        EXPECT_EQ(QString::number(discs, 'g', 6), cols[1]) << k;
        EXPECT_EQ(QString::number(ratios, 'g', 6), cols[2]) << k;
    }
}

TEST(PipeExport, squaredLengthsAddUp) {
    struct Case {
        std::vector<double> lengths; // m
        QStringList firstColumn;
    };
    const Case cases[] = {
        {{1.0, 2.0}, {"1", "5"}},
        {{0.5, 0.0, 3.0}, {"0.25", "0.25", "9.25"}},
    };
    for (const Case& c : cases) {
        exporttest::ExportModel m;
        m.build();
        ASSERT_EQ(static_cast<int>(c.lengths.size()), m.linkElements(static_cast<int>(c.lengths.size())));
        // The lengths are overwritten after linking and before the export, so the first column
        // depends on the case's numbers and not on the cube's geometry. The container hands out
        // const interface pointers, hence the two casts.
        for (size_t k = 0; k < c.lengths.size(); ++k)
            static_cast<Pipe*>(const_cast<IPipe*>(m.joints()->getPipe(k)))->length_ = c.lengths[k];
        exportPipes(m, "pipes.csv");
        QStringList first;
        for (const QString& row : m.lines("pipes.csv").mid(1))
            first << row.section(", ", 0, 0);
        EXPECT_EQ(c.firstColumn, first);
    }
}

TEST(PipeExport, headerOnlyWithoutOpenPipesAndRefusalWithoutFluid) {
    {
        exporttest::ExportModel m;
        m.build();
        ASSERT_EQ(0u, m.joints()->getNumberPipes()); // the built cube has none yet
        exportPipes(m, "pipes.csv");
        EXPECT_EQ("R*R,pi*avgLen*avgLen*vvfac,volume/aperture\n", m.text("pipes.csv"));
    }
    exporttest::ExportModel m;
    // The option is switched off before build(), so the model is built without fluid flow and the
    // export finds no joint container to read.
    m.model.fluidFlowOption = false;
    m.build();
    exportPipes(m, "pipes.csv");
    ASSERT_EQ(1, m.output.warnings.size());
    EXPECT_EQ("Export pipes: Unable to find 'Fluid Joint Container'.\nMake sure that you have Fluid Option ON.",
              m.output.warnings[0]);
    EXPECT_EQ(QString(), m.text("pipes.csv"));
}
