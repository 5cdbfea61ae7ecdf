// The model sketch in the program: it draws the dataset the model manager
// loaded (the kernel's model description) and shares its cluster colours
// with the main window both ways.

#include "plotitems/sketch/PlotItemSketchModel.h"

#include "support/ShellFixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

using SketchInTheProgram = ShellFixture;

TEST_F(SketchInTheProgram, drawsTheLoadedDatasetAndSharesClusterColours) {
    QTemporaryDir dir;
    ASSERT_TRUE(loadSampleCopy(dir.filePath(QStringLiteral("sample.xml"))));
    PlotItemSketchModel sketch;
    sketch.initialize(nullptr);
    ASSERT_EQ(currentModelData, sketch.model());
    sketch.generate(nullptr);
    const QString stage = QStringLiteral("Stage-Well 1-Stage 1");
    morvel3d::AttList* elements = sketch.elements();
    const int e = elements->findLabel(stage);
    ASSERT_GE(e, 0);

    // the main window's colour reaches the element of that name
    window->onClusterColorChanged(QColor(10, 20, 30, 255), stage);
    EXPECT_EQ(QColor(10, 20, 30, 255), elements->getColor(e));

    // the user's colour for the element reaches the main window's table
    QSignalSpy announced(window.get(), &HfMainWindow::clusterColorChanged);
    elements->setColor(e, QColor(200, 100, 50, 255));
    ASSERT_TRUE(currentModelData->clusterColors.contains(stage));
    EXPECT_EQ(200, currentModelData->clusterColors[stage].red);
    EXPECT_EQ(1, announced.count());
    EXPECT_EQ(QColor(200, 100, 50, 255), elements->getColor(e));
    currentModelData->clusterColors.remove(stage);
}

TEST_F(SketchInTheProgram, aLoadedDatasetAsksForANewSketch) {
    QTemporaryDir dir;
    QSignalSpy sketches(morvellattice::Kernel::me_, &morvellattice::Kernel::updateSketch);
    ASSERT_TRUE(loadSampleCopy(dir.filePath(QStringLiteral("sample.xml"))));
    EXPECT_GE(sketches.count(), 1);
}

} // namespace
