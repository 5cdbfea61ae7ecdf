// The simulation-time text and the global coordinate axes over the shared
// fixture: the first line in each unit, the run timer's elapsed time and
// estimate, the lines each switch adds, field units in minutes, the
// sub-lattice lines only with an active sub-lattice, the painted block,
// the blocks of every stored version; the axes at the reference point and
// turned by the azimuth, nothing without a description.

#include "PlotItemFixture.h"

#include "scene/PlotItemsSimulationTime.h"
#include "scene/PlotitemGlobalCoordinates.h"

#include "support/EntityProbes.h"
#include "support/QtPrinters.h"

#include "cassel/SaveBlock.h"

#include "core/IGlobal.h"
#include "cycle/LatticeInterface.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

using Line = PlotItemsSimulationTime::Line;

QStringList texts(PlotItemsSimulationTime& item) {
    QStringList lines;
    for (const auto& p : item.paintedLines())
        lines << p.second;
    return lines;
}

// A clock the test moves.
struct Clock {
    Clock() {
        PlotItemsSimulationTime::setTickSource([this] { return now; });
    }
    ~Clock() { PlotItemsSimulationTime::setTickSource(nullptr); }
    uint32_t now = 5000;
};

TEST(SimulationTime, theFirstLineInEachUnit) {
    plotitemtest::PlotItemFixture f;
    f.build();
    f.global()->setTime(90.0);
    PlotItemsSimulationTime item;
    const char* expected[] = {"Simulation time (sec): 90.0000000 ", "Simulation time (min): 1.5000000 ",
                              "Simulation time (hours): 0.0250000 ", "Simulation time (days): 0.0010417 "};
    for (int interval = 0; interval < 4; ++interval) {
        item.setInterval(interval);
        EXPECT_EQ(QLatin1String(expected[interval]), texts(item).value(0));
    }
    item.setInterval(7);
    EXPECT_EQ(QString(), texts(item).value(0));
}

TEST(SimulationTime, theDefaultLinesAndTheRunTimer) {
    plotitemtest::PlotItemFixture f;
    f.build();
    Clock clock;
    PlotItemsSimulationTime item;
    const morvellattice::ILattice* l = f.global()->getLattice();
    QStringList lines = texts(item);
    ASSERT_EQ(5, lines.size()); // the first line, time to finish, memory, nodes, springs
    EXPECT_EQ("Time to finish (sec): 0", lines[1]);
    EXPECT_TRUE(lines[2].startsWith(QLatin1String("Memory usage (Kb): ")));
    EXPECT_GT(PlotItemsSimulationTime::residentBytes(), 0u);
    EXPECT_EQ(QStringLiteral("Number of nodes: %L1").arg(l->nodeCount()), lines[3]);
    EXPECT_EQ(QStringLiteral("Number of springs: %L1").arg(l->springCount()), lines[4]);
    // halfway through a run of 10 s after 60 s of wall-clock time: 60 s to go
    item.line(Line::ElapsedTime).setBool(true);
    item.onSimulationStart(10.0);
    f.global()->setTime(5.0);
    clock.now += 60000;
    lines = texts(item);
    EXPECT_EQ("Elapsed time (sec): 60", lines[1]);
    EXPECT_EQ("Time to finish (sec): 60", lines[2]);
    // in field units, minutes
    f.model.useFieldUnits = true;
    lines = texts(item);
    EXPECT_EQ("Elapsed time (min): 1", lines[1]);
    EXPECT_EQ("Time to finish (min): 1", lines[2]);
    // after the run: the elapsed time stays, nothing to finish
    item.onSimulationFinished();
    clock.now += 60000;
    lines = texts(item);
    EXPECT_EQ("Elapsed time (min): 1", lines[1]);
    EXPECT_EQ("Time to finish (min): 0", lines[2]);
    // the time steps, in scientific notation
    item.line(Line::FluidTimeStep).setBool(true);
    item.line(Line::MatrixTimeStep).setBool(true);
    lines = texts(item);
    EXPECT_TRUE(lines.value(lines.size() - 2).startsWith(QLatin1String("Fluid time step (min): ")));
    EXPECT_TRUE(lines.last().startsWith(QLatin1String("Matrix time step (min): ")));
    EXPECT_TRUE(lines.last().contains(QLatin1Char('e')));
    // no sub-lattice: no sub-lattice lines although their texts are on
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QLatin1String("sub-lattice")));
}

TEST(SimulationTime, theSubLatticeLinesOnlyWithAnActiveSubLattice) {
    plotitemtest::PlotItemFixture f;
    f.model.subgridActive = true;
    f.model.subgridResolution = 10.0;
    f.model.subgridExtent = DCube(DVect3(-0.7, -0.2, -0.7), DVect3(-0.3, 0.2, -0.3));
    f.build();
    const morvellattice::LatticeInterface* lattice = morvellattice::LatticeInterface::me_;
    ASSERT_NE(nullptr, lattice);
    ASSERT_TRUE(lattice->isSubLatticeActive());
    PlotItemsSimulationTime item;
    const QStringList lines = texts(item);
    EXPECT_EQ(QStringLiteral("Number of sub-lattice nodes: %L1").arg(lattice->getSBNodeCount()),
              lines.value(lines.size() - 2));
    EXPECT_EQ(QStringLiteral("Number of sub-lattice springs: %L1").arg(lattice->getSBSpringCount()), lines.last());
    EXPECT_GT(lattice->getSBNodeCount(), 0);
}

TEST(SimulationTime, allOffPaintsNothingAndMemoryAloneTwoLines) {
    plotitemtest::PlotItemFixture f;
    PlotItemsSimulationTime item;
    item.title().setBool(false);
    for (int i = 0; i < PlotItemsSimulationTime::lineCount; ++i)
        item.line(Line(i)).setBool(false);
    EXPECT_TRUE(item.paintedLines().isEmpty());
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        item.renderDevice(painter, nullptr, 0);
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(0xffffffu, image.pixel(x, y) & 0xffffffu);
    item.line(Line::Memory).setBool(true);
    const QStringList lines = texts(item);
    ASSERT_EQ(2, lines.size());
    EXPECT_EQ("Simulation time (sec): 0.0000000 ", lines[0]); // no model
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("Memory usage (Kb): ")));
}

TEST(SimulationTime, blocksOfEveryVersionAndARefusedOne) {
    PlotItemsSimulationTime written;
    written.setInterval(2);
    written.line(Line::ElapsedTime).setBool(true);
    written.line(Line::Memory).setBool(false);
    written.line(Line::MatrixTimeStep).setBool(true);
    written.setTitleColor(Qt::red);
    PlotItemsSimulationTime read;
    const QByteArray bytes = testsupport::saved(written);
    {
        QDataStream in(bytes);
        read.restore(in);
    }
    EXPECT_EQ(2, read.interval());
    EXPECT_TRUE(read.line(Line::ElapsedTime).getBool());
    EXPECT_FALSE(read.line(Line::Memory).getBool());
    EXPECT_TRUE(read.line(Line::MatrixTimeStep).getBool());
    EXPECT_EQ(QColor(Qt::red), read.title().getColor());
    // a copy takes the interval and the texts
    PlotItemsSimulationTime copy;
    copy.copy(&written);
    EXPECT_EQ(2, copy.interval());
    EXPECT_TRUE(copy.line(Line::ElapsedTime).getBool());
    EXPECT_EQ(QColor(Qt::red), copy.title().getColor());
    // version 1: the title and four texts; the rest keep their settings
    QByteArray old;
    {
        QDataStream out(&old, QIODevice::WriteOnly);
        written.morvel3d::PlotItem::save(out);
        morvel3d::SaveBlock block(out, 1, QStringLiteral("PlotItemsSimulationTime"));
        written.title().save(out);
        for (Line l : {Line::ElapsedTime, Line::TimeToFinish, Line::Memory, Line::NodeCount})
            written.line(l).save(out);
    }
    PlotItemsSimulationTime older;
    {
        QDataStream in(old);
        older.restore(in);
    }
    EXPECT_TRUE(older.line(Line::ElapsedTime).getBool());
    EXPECT_FALSE(older.line(Line::Memory).getBool());
    EXPECT_FALSE(older.line(Line::MatrixTimeStep).getBool()); // not in version 1
    EXPECT_EQ(0, older.interval());
    // a truncated block leaves the item as it was
    QByteArray cut = bytes;
    cut.chop(2);
    PlotItemsSimulationTime kept;
    QDataStream in(cut);
    EXPECT_THROW(kept.restore(in), std::exception);
    EXPECT_EQ(0, kept.interval());
    EXPECT_FALSE(kept.line(Line::ElapsedTime).getBool());
    EXPECT_EQ("simulationTime", kept.getKeyword());
    EXPECT_EQ("Simulation Time", kept.getTypeName());
    EXPECT_EQ("Simulation Time", kept.getTreeNames().value(0).path);
    QWidget parent;
    EXPECT_GE(kept.addControls(&parent).size(), 8);
}

TEST(GlobalCoordinates, theAxesAtTheReferencePointTurnedByTheAzimuth) {
    plotitemtest::PlotItemFixture f;
    f.kernel->setModelData(nullptr);
    PlotitemGlobalCoordinates item;
    EXPECT_TRUE(item.getAxes()->isCompass());
    item.getAxes()->setPosition(DVect3(7, 7, 7));
    item.generate(nullptr); // no description: nothing moves
    EXPECT_EQ(DVect3(7, 7, 7), item.getAxes()->getPosition());
    EXPECT_EQ(1u, item.render(nullptr, false, 1u)); // and nothing is drawn
    f.model.referencePoint = DVect3(100.0, 200.0, -50.0);
    f.model.azimuth = 30.0;
    f.kernel->setModelData(&f.model);
    item.generate(nullptr);
    EXPECT_EQ(DVect3(100.0, 200.0, -50.0), item.getAxes()->getPosition());
    EXPECT_DOUBLE_EQ(30.0, item.getAxes()->getAzimuth());
    DVect3 p;
    EXPECT_TRUE(item.getSurfacePosition(nullptr, QPoint(), 5, &p));
    EXPECT_EQ(DVect3(100.0, 200.0, -50.0), p);
    f.model.azimuth = 45.0; // a sketch refresh turns them
    item.generate(nullptr);
    EXPECT_DOUBLE_EQ(45.0, item.getAxes()->getAzimuth());
    const QByteArray bytes = testsupport::saved(item);
    PlotitemGlobalCoordinates read;
    QDataStream in(bytes);
    EXPECT_NO_THROW(read.restore(in));
    EXPECT_EQ("globalcoord", read.getKeyword());
    EXPECT_EQ("Global Coordinates Axes", read.getTypeName());
    EXPECT_EQ("Misc/Global Coordinates Axes", read.getTreeNames().value(0).path);
    EXPECT_FALSE(read.usesCutPlane());
}

} // namespace
