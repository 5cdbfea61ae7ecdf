#pragma once
// The simulation-time text: a block of lines painted over the top-left
// corner of the page: the simulation time (in seconds, minutes, hours or
// days), the wall-clock time elapsed and to finish of the current run, the
// program's memory use, the lattice's node and spring counts (and the
// sub-lattice's while it is active) and the fluid and matrix time steps.
// Every line is a text attribute the user switches on or off and styles;
// with all ten off nothing is painted. In field units the elapsed time,
// the time to finish and the time steps are in minutes. Keyword
// "simulationTime", menu entry "Simulation Time".
//
// The run timer starts with the kernel's cycleStarted (the run's simulated
// time) and stops with cycleCompleted; between runs the elapsed time keeps
// its last value and the time to finish reads 0. Time to finish: with r =
// (T - t) / T of the run's time T and the simulation time t, elapsed x r /
// (1 - r) while 0 < r < 1, else 0.
//
// Save block "PlotItemsSimulationTime" version 5 after the base's: the
// texts' blocks (title, "Elapsed Time", "Time to finish", "Memory",
// "Number of Nodes" from 1, "Number of Springs" from 2, the sub-lattice
// springs' text twice from 3, the second one kept, "Fluid Time Step" and
// "Matrix Time Step" from 4), then the interval (int32, from 5; 0 to 3).
// The sub-lattice nodes' text is not stored. A refused block leaves the
// item as it was.

#include "cassel/AttText.h"
#include "cassel/PlotItem.h"

#include <QPair>

#include <array>
#include <cstdint>
#include <functional>

class QPainter;

class PlotItemsSimulationTime : public morvel3d::PlotItem {
    Q_OBJECT

public:
    // The line texts, in the order of their names.
    enum Line {
        ElapsedTime = 0,
        TimeToFinish,
        Memory,
        NodeCount,
        SpringCount,
        SubLatticeNodeCount,
        SubLatticeSpringCount,
        FluidTimeStep,
        MatrixTimeStep,
        lineCount
    };
    // Milliseconds of a monotonic clock, wrapping at 2^32.
    using TickSource = std::function<uint32_t()>;

    explicit PlotItemsSimulationTime(QObject* parent = nullptr);
    ~PlotItemsSimulationTime() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Simulation Time"); }
    QString getTypeNameString() const override { return getTypeName(); }
    bool usesCutPlane() const override { return false; }
    PlotItem* getClone(QObject* parent) const override { return new PlotItemsSimulationTime(parent); }
    QString getKeyword() const override { return QStringLiteral("simulationTime"); }
    QList<Entry> getTreeNames() const override { return {{QStringLiteral("Simulation Time"), QString(), 0, 0}}; }

    // Paints the lines on the page's device; 0, the objects it numbers.
    unsigned renderDevice(QPainter& painter, morvel3d::RenderTarget* target, unsigned firstNumber) override;
    // The lines painted now with the text that styles each, the first line
    // first; empty when every text is off.
    QList<QPair<const morvel3d::AttText*, QString>> paintedLines();
    virtual void setTitleColor(const QColor& color);

    int interval() const { return interval_; }
    double elapsedSeconds() const { return elapsedSeconds_; }
    morvel3d::AttText& title() { return title_; }
    morvel3d::AttText& line(Line l) { return lines_[size_t(l)]; }
    // The clock the run timer reads (tests set their own); null restores
    // the system's.
    static void setTickSource(TickSource source);
    // The process's resident memory in bytes; 0 when it cannot be read.
    static uint64_t residentBytes();

public slots:
    void setInterval(int interval);
    void onSimulationStart(double runTime);
    void onSimulationFinished();

signals:
    void intervalChanged(int interval);

private:
    // The line texts shown in the controls and captions, in their order.
    QList<morvel3d::AttText*> shownTexts();
    bool anyOn() const;

    morvel3d::AttText title_;
    std::array<morvel3d::AttText, lineCount> lines_;
    int interval_ = 0;
    double runSimulationTime_ = 0.0;
    uint32_t runStartTick_ = 0;
    double elapsedSeconds_ = 0.0;
};
