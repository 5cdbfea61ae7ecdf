/*
 * Turns kernel and lattice figures into styled lines of text and paints them straight onto the
 * page with QPainter. Kernel signals start and stop a small run timer, and paintedLines samples
 * it, works out the estimates and returns text and style pairs that renderDevice lays out from top
 * to bottom. Nine line texts sit in an array indexed by Line, beside a separate title. The tick
 * source is shared by all instances, while the timer state belongs to each item. The kernel must
 * exist when an item is constructed for the timer signals to be connected.
 */
#include "PlotItemsSimulationTime.h"

#include "SceneItemAccess.h"

#include "GlobalPlotPageProperties.h"
#include "Legend.h"
#include "PlotModule.h"
#include "PlotPage.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"
#include "plotitems/attributes/BlockRestore.h"

#include "core/Kernel.h"
#include "cycle/LatticeInterface.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>
#include <unistd.h>

using namespace morvel3d;
using morvellattice::Kernel;
using morvellattice::LatticeInterface;

namespace {

const char* const blockName = "PlotItemsSimulationTime";
// Indexed by Line, so the order has to follow the enum. The constructor gives each text its name
// from here.
const char* const lineNames[] = {"Elapsed Time",
                                 "Time to finish",
                                 "Memory",
                                 "Number of Nodes",
                                 "Number of Springs",
                                 "Number of Sub-Lattice Nodes",
                                 "Number of Sub-Lattice Springs",
                                 "Fluid Time Step",
                                 "Matrix Time Step"};
// Initial switch of each line, parallel to lineNames: the elapsed time and the two time steps
// start off, the other six on.
const bool lineOn[] = {false, true, true, true, true, true, true, false, false};

uint32_t systemTick() {
    // The clock starts at the first call, so a tick has no meaning by itself; only the difference
    // between two ticks is used.
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    // 0 marks "no run": the clock starts at 1 ms
    return uint32_t(clock.elapsed()) + 1;
}

// A function-local static is built at first use, which avoids any dependence on the order of
// static initialisation. It returns a reference so that setTickSource can replace the function in
// place.
PlotItemsSimulationTime::TickSource& tickSource() {
    static PlotItemsSimulationTime::TickSource source = systemTick;
    return source;
}

void setUp(AttText& text, const QString& name, int points, int size, bool on) {
    text.setName(name);
    text.setUsesBool(true);
    text.setUsesColor(true);
    text.setFont(QFont(QStringLiteral("Times New Roman"), points, 75, false));
    text.setSize(size);
    text.setBool(on);
}

} // namespace

PlotItemsSimulationTime::PlotItemsSimulationTime(QObject* parent) : PlotItem(parent, 0) {
    setUp(title_, QStringLiteral("Simulation Time"), 12, 16, true);
    title_.setText(QStringLiteral("Simulation Time"));
    for (int i = 0; i < lineCount; ++i)
        setUp(lines_[size_t(i)], QLatin1String(lineNames[i]), 10, 12, lineOn[i]);
    const auto regenerate = [this] { regenerateRequired(true); };
    connect(&title_, &Entity::renderRequired, this, regenerate);
    for (AttText& t : lines_)
        connect(&t, &Entity::renderRequired, this, regenerate);
    // Without a kernel at this point the item still paints its lines, but nothing starts its timer
    // unless the slots are called directly.
    if (Kernel* kernel = Kernel::me_) {
        connect(kernel, &Kernel::updatePlot, this, [this](int) { regenerateRequired(true); });
        connect(kernel, &Kernel::cycleStarted, this, &PlotItemsSimulationTime::onSimulationStart);
        connect(kernel, &Kernel::cycleCompleted, this, &PlotItemsSimulationTime::onSimulationFinished);
    }
}

PlotItemsSimulationTime::~PlotItemsSimulationTime() = default;

// Applies to every item at once. Ticks of two sources cannot be compared, so change the source
// between runs: a start tick taken from the old one would give a meaningless elapsed time.
void PlotItemsSimulationTime::setTickSource(TickSource source) { tickSource() = source ? source : systemTick; }

uint64_t PlotItemsSimulationTime::residentBytes() {
    // /proc/self/statm: total and resident pages
    QFile statm(QStringLiteral("/proc/self/statm"));
    // Where the file cannot be opened, as on a system without this proc entry, the result is 0 and
    // the memory line shows 0.
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readLine(256).split(' ');
    bool ok = false;
    // The second field is the resident page count. With "12000 3000 ..." and pages of 4096 bytes
    // the result is 3000 x 4096 = 12288000. A missing field yields an empty array, the conversion
    // fails and 0 is returned.
    const qulonglong pages = fields.value(1).trimmed().toULongLong(&ok);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return ok && pageSize > 0 ? uint64_t(pages) * uint64_t(pageSize) : 0;
}

void PlotItemsSimulationTime::setInterval(int interval) {
    if (interval == interval_) return;
    interval_ = interval;
    regenerateRequired(true);
}

void PlotItemsSimulationTime::onSimulationStart(double runTime) {
    runSimulationTime_ = runTime;
    // A non-zero start tick is what marks a run as active for paintedLines. The run time kept
    // beside it is simulated time, while the tick is wall-clock time.
    runStartTick_ = tickSource()();
    elapsedSeconds_ = 0.0;
}

void PlotItemsSimulationTime::onSimulationFinished() {
    // A run time of 0 makes the estimate 0, and a start tick of 0 stops the sampling. The elapsed
    // seconds are left alone, so they stay at the value of the last paintedLines call during the
    // run.
    runSimulationTime_ = 0.0;
    runStartTick_ = 0;
}

void PlotItemsSimulationTime::setTitleColor(const QColor& color) { title_.setColor(color); }

void PlotItemsSimulationTime::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemsSimulationTime*>(other);
    if (!o) return;
    title_.copy(&o->title_);
    for (size_t i = 0; i < lines_.size(); ++i)
        lines_[i].copy(&o->lines_[i]);
    interval_ = o->interval_;
}

QList<AttText*> PlotItemsSimulationTime::shownTexts() {
    QList<AttText*> texts;
    for (Line l : {ElapsedTime, TimeToFinish, Memory, NodeCount, SpringCount, FluidTimeStep, MatrixTimeStep})
        texts << &lines_[size_t(l)];
    // Asked at each call, because the sub-lattice can become active or inactive during the item's
    // life. These two come last here, as they do in paintedLines.
    if (LatticeInterface::me_ && LatticeInterface::me_->isSubLatticeActive())
        texts << &lines_[SubLatticeNodeCount] << &lines_[SubLatticeSpringCount];
    return texts;
}

void PlotItemsSimulationTime::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    title_.renderCaption(painter, legend);
    for (AttText* t : shownTexts())
        t->renderCaption(painter, legend);
}

AWList PlotItemsSimulationTime::addControls(QWidget* parent) {
    AWList list;
    for (AttText* t : shownTexts())
        list.append(t->addControls(parent));
    title_.setName(QStringLiteral("Simulation Time"));
    AttributeWidget* w = AttributeWidget::addRow(QStringLiteral("Duration in"), parent);
    // The position in this list is the interval value itself, so its order must match firstLines
    // and perUnit in paintedLines.
    w->addListTool(QStringLiteral("seconds, minutes, hours, days").split(QLatin1Char(',')), interval_);
    w->addStretchTool(1);
    w->listConnect(this, SLOT(setInterval(int)), SIGNAL(intervalChanged(int)));
    list.append(w);
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemsSimulationTime::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 5, QLatin1String(blockName));
    title_.save(stream);
    // The stream holds no names to match the texts by, so the order written here is the order
    // restore must read. A new field goes at the end, with a higher version.
    for (Line l : {ElapsedTime, TimeToFinish, Memory, NodeCount, SpringCount})
        lines_[size_t(l)].save(stream);
    lines_[SubLatticeSpringCount].save(stream);
    lines_[SubLatticeSpringCount].save(stream);
    lines_[FluidTimeStep].save(stream);
    lines_[MatrixTimeStep].save(stream);
    stream << qint32(interval_);
}

void PlotItemsSimulationTime::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 5, QLatin1String(blockName));
        // Each test below adds what that version brought in. A version 2 block, for example,
        // supplies the title and five lines, and the remaining texts and the interval keep their
        // present values.
        const quint32 v = block.version();
        title_.restore(stream);
        if (v >= 1)
            for (Line l : {ElapsedTime, TimeToFinish, Memory, NodeCount})
                lines_[size_t(l)].restore(stream);
        if (v >= 2) lines_[SpringCount].restore(stream);
        if (v >= 3) {
            lines_[SubLatticeSpringCount].restore(stream);
            lines_[SubLatticeSpringCount].restore(stream);
        }
        if (v >= 4) {
            lines_[FluidTimeStep].restore(stream);
            lines_[MatrixTimeStep].restore(stream);
        }
        // Preset with the current interval, so blocks older than version 5 leave it unchanged.
        qint32 interval = interval_;
        if (v >= 5) stream >> interval;
        blockrestore::checkStream(stream, QLatin1String(blockName));
        block.end();
        // The value indexes the unit tables, so one outside them is refused before it reaches the
        // item. The exception leaves through restoreOrKeep, which also covers the texts already
        // read above.
        if (interval < 0 || interval > 3)
            throw Exception("The plot block %1 holds the interval %2: it is 0 to 3", blockName, interval);
        setInterval(interval);
    });
}

bool PlotItemsSimulationTime::anyOn() const {
    if (title_.getBool()) return true;
    for (const AttText& t : lines_)
        if (t.getBool()) return true;
    return false;
}

QList<QPair<const AttText*, QString>> PlotItemsSimulationTime::paintedLines() {
    QList<QPair<const AttText*, QString>> painted;
    // Sampled before the test for visible lines, so the elapsed time moves on even when nothing is
    // painted. The unsigned subtraction survives a wrap of the counter: a start of 4294967000 and
    // a present tick of 704 give 1000 ms, or 1.0 s.
    if (runStartTick_ != 0) elapsedSeconds_ = double(uint32_t(tickSource()() - runStartTick_)) / 1000.0;
    if (!anyOn()) return painted;
    const morvellattice::ModelData* model = sceneitems::description();
    const bool field = model && model->useFieldUnits;
    const double t = Kernel::me_ ? Kernel::me_->simulationTime() : 0.0;
    static const char* const firstLines[] = {"Simulation time (sec): %1 ", "Simulation time (min): %1 ",
                                             "Simulation time (hours): %1 ", "Simulation time (days): %1 "};
    // Seconds per unit, by interval. A simulation time of 5400 s reads 90.0000000 for interval 1
    // and 1.5000000 for interval 2.
    static const double perUnit[] = {1.0, 60.0, 3600.0, 86400.0};
    QString first;
    if (interval_ >= 0 && interval_ <= 3)
        first = QString::fromLatin1(firstLines[interval_]).arg(t / perUnit[interval_], 0, 'f', 7);
    // Appended ahead of the other lines, so a non-empty result begins with the title's style.
    // renderDevice relies on that when it measures the first entry.
    painted.append({&title_, first});
    // Divisor for the wall-clock times and the time steps. The simulation time above follows the
    // interval instead and is not affected by field units.
    const double minutes = field ? 60.0 : 1.0;
    const QString unit = field ? QStringLiteral("(min)") : QStringLiteral("(sec)");
    const LatticeInterface* lattice = LatticeInterface::me_;
    const auto on = [this](Line l) { return lines_[size_t(l)].getBool(); };
    const auto add = [&](Line l, const QString& text) { painted.append({&lines_[size_t(l)], text}); };
    if (on(ElapsedTime))
        add(ElapsedTime, QStringLiteral("Elapsed time %1: %2").arg(unit).arg(elapsedSeconds_ / minutes, 0, 'g', 6));
    if (on(TimeToFinish)) {
        double estimate = 0.0;
        if (runSimulationTime_ > 0.0) {
            const double r = (runSimulationTime_ - t) / runSimulationTime_;
            // With a run time of 100, a simulation time of 25 and 30 s elapsed, r is 0.75 and the
            // estimate 30 x 0.75 / 0.25 = 90 s. The open range keeps out r = 1, which would divide
            // by zero at the start, and negative values past the end.
            if (r > 0.0 && r < 1.0) estimate = elapsedSeconds_ * r / (1.0 - r);
        }
        add(TimeToFinish, QStringLiteral("Time to finish %1: %2").arg(unit).arg(estimate / minutes, 0, 'g', 6));
    }
    // A Kb is 1000 bytes here, so 12288000 bytes are shown as 12288, with the locale's digit
    // grouping.
    if (on(Memory)) add(Memory, QStringLiteral("Memory usage (Kb): %L1").arg(uint32_t(residentBytes() / 1000)));
    if (on(NodeCount)) add(NodeCount, QStringLiteral("Number of nodes: %L1").arg(lattice ? lattice->getNNodes() : 0));
    if (on(SpringCount))
        add(SpringCount, QStringLiteral("Number of springs: %L1").arg(lattice ? lattice->getSpringCount() : 0));
    if (on(FluidTimeStep))
        add(FluidTimeStep, QStringLiteral("Fluid time step %1: %2")
                               .arg(unit)
                               .arg((lattice ? lattice->getFluidTimeStep() : 0.0) / minutes, 0, 'e', 5));
    if (on(MatrixTimeStep))
        add(MatrixTimeStep, QStringLiteral("Matrix time step %1: %2")
                                .arg(unit)
                                .arg((lattice ? lattice->getMatrixTimeStep() : 0.0) / minutes, 0, 'e', 5));
    if (lattice && lattice->isSubLatticeActive()) {
        if (on(SubLatticeNodeCount))
            add(SubLatticeNodeCount, QStringLiteral("Number of sub-lattice nodes: %L1").arg(lattice->getSBNodeCount()));
        if (on(SubLatticeSpringCount))
            add(SubLatticeSpringCount,
                QStringLiteral("Number of sub-lattice springs: %L1").arg(lattice->getSBSpringCount()));
    }
    return painted;
}

unsigned PlotItemsSimulationTime::renderDevice(QPainter& painter, RenderTarget*, unsigned) {
    const QList<QPair<const AttText*, QString>> painted = paintedLines();
    // Must come before the layout below, which takes the front entry without a check.
    if (painted.isEmpty()) return 0;
    QPaintDevice* device = painter.device();
    // On a printer the fonts follow the printed width.
    int printerWidth = 0;
    if (device && device->devType() == QInternal::Printer) {
        // At least 1, because a resolution of 0 would make the divisor in the next step 0. At 600
        // dpi the divisor is ceil(sqrt(8.33)) = 3, and at 72 dpi it is 1.
        const int dpi = std::max(1, device->logicalDpiX());
        printerWidth = device->width() / int(std::ceil(std::sqrt(dpi / 72.0)));
    }
    const auto fontOf = [&](const AttText& text) {
        return printerWidth > 0 ? text.getFont(printerWidth) : text.getFont();
    };
    // Left margin: a twentieth of the print image's width, beside a legend
    // shown on the left.
    const int printWidth =
        GlobalPlotPageProperties::global_ ? GlobalPlotPageProperties::global_->getPrintImageSize().width() : 1650;
    // The fallback width of 1650 gives 82.5, cut to 82. A left legend spanning 0 to 199 then adds
    // 200, so the text starts at 282.
    int x = int(0.05 * printWidth);
    if (PlotModule* module = PlotModule::global_)
        if (PlotPage* page = module->getCurrentPlotPage())
            if (Legend* legend = page->getLegend())
                if (page->getLegendShown() && legend->getPlacement() == Legend::Left)
                    x += legend->getPainterRect().right() - legend->getPainterRect().left() + 1;
    painter.save();
    // Measured against the target device, since the same font has a different pixel height on a
    // printer than on the screen.
    const int h0 = QFontMetrics(fontOf(*painted.front().first), device).height();
    // drawText takes y as the baseline, so the first line has to start about one font height down
    // to be inside the page.
    int y = h0 + 2;
    for (int i = 0; i < painted.size(); ++i) {
        const AttText& text = *painted[i].first;
        const QFont font = fontOf(text);
        painter.setFont(font);
        painter.setPen(text.getColor());
        painter.drawText(QPoint(x, y), painted[i].second);
        // The step down uses the height of the line just drawn, so texts of different sizes each
        // take their own room.
        y += i == 0 ? h0 : QFontMetrics(font, device).height();
    }
    painter.restore();
    // The text registers no numbered objects, so there is nothing here for picking to find.
    return 0;
}
