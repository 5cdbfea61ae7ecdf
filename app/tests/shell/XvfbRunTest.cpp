// The program's main window on the X server of xvfb-run, through a whole
// use: the small sample loaded, a simulation started from the Start action
// and run to its end while the plot refreshes arrive and the histories
// grow, the dataset saved with its state and plot pages, the window (form
// and base page, the control panel following the base page once it is
// activated) compared with its reference image, and the saved dataset
// read back equal to the one loaded, and a page of the run's results (the
// clusters' pressure history, the cluster nodes and fluid joints beside a
// legend) compared with its reference; and the control panel of a page
// with the items added from its menu.

#include "support/ImageCompare.h"
#include "support/MessageBoxNotices.h"
#include "support/ShellFixture.h"

#include "dialogs/RunModelDlg.h"
#include "model/ModelGlobals.h"
#include "plotitems/fluid/PlotItemsClusterNodes.h"
#include "plotitems/fluid/PlotitemClusterFJoints.h"
#include "plotitems/history/HistoryKinds.h"

#include "ModalAnswer.h"

#include "ControlPanelEntryPlotPage.h"
#include "ControlSetItem.h"
#include "Legend.h"
#include "ModelStatePage.h"
#include "PlotItemList.h"
#include "PlotItemMenu.h"
#include "PlotModule.h"
#include "PlotPage.h"
#include "TerminalPage.h"
#include "TextOutput.h"

#include "brandol/ControlPanel2.h"
#include "brandol/View.h"
#include "cassel/CutPlaneList.h"

#include "core/IGlobal.h"
#include "core/Kernel.h"
#include "history/IHistoryContainer.h"
#include "model/History.h"
#include "model/ModelData.h"
#include "study/BatchSimulation.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <climits>

namespace {

using morvellattice::Kernel;

const QRect windowArea(0, 0, 1024, 700);

// As the start-up screenshot: per-channel tolerance 8 of 255, 0.5 % of the
// pixels may differ (antialiased text).
constexpr int tolerance = 8;
constexpr double share = 0.005;

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QImage grabArea() {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, windowArea.x(), windowArea.y(), windowArea.width(), windowArea.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The window's area once it has stayed the same for a second; null when it
// does not settle within the limit.
QImage settledArea(int limitMs) {
    QElapsedTimer clock;
    clock.start();
    QImage last;
    int still = 0;
    while (clock.elapsed() < limitMs) {
        QTest::qWait(200);
        const QImage now = grabArea();
        still = now == last ? still + 1 : 0;
        if (still == 5) return now;
        last = now;
    }
    return QImage();
}

// The project file the kernel writes for a description and batch.
QByteArray written(morvellattice::ModelData& model, morvellattice::BatchSimulation& batch, const QString& path) {
    QFile file(path);
    QString error;
    EXPECT_TRUE(Kernel::me_->saveXmlFile(file, &model, &batch, nullptr, error)) << error.toStdString();
    return contents(path);
}

// A page of the run's results drawn into an image: the cluster-pressure
// chart with every cluster-pressure history of the description, the cluster
// nodes and the cluster fluid joints, the legend on the left.
// series gets the chart's series, points the fewest points of one.
QImage resultsPage(const morvellattice::ModelData& model, int* series, int* points) {
    morvel3d::PlotPage page(51, "Results.plt", false);
    page.initialize();
    page.resize(800, 600);
    page.show();
    if (!QTest::qWaitForWindowExposed(&page)) return QImage();
    page.setBackgroundColor(Qt::white);
    auto* chart = new morvellattice::PlotItemClusterPressureHistory;
    page.addPlotItem(chart);
    chart->initialize(nullptr);
    for (size_t i = 0; i < model.histories.size(); ++i)
        if (model.histories[i].type == morvellattice::History::ClusterPressure) chart->addHistory(quintptr(i + 1));
    auto* nodes = new PlotItemsClusterNodes(nullptr);
    auto* joints = new PlotitemClusterFJoints(nullptr);
    page.addPlotItem(nodes);
    page.addPlotItem(joints);
    morvel3d::Legend* legend = page.getLegend();
    legend->getTimeText()->setBool(false);
    legend->getCopyrightText()->setText("Copyright line");
    legend->setPlacement(morvel3d::Legend::Left);
    QImage image(800, 600, QImage::Format_ARGB32);
    auto draw = [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        page.renderDevice(painter, &page, false);
    };
    // the first frame generates the items; the view then fits the clusters
    draw();
    DCube clusters = nodes->getModelExtent();
    clusters.expand(joints->getModelExtent());
    page.getView()->setModelExtent(clusters);
    page.getView()->reset(true);
    draw();
    const morvel3d::DI2Chart* curves = chart->getChart();
    *series = curves->size();
    *points = *series ? INT_MAX : 0;
    for (int i = 0; i < *series; ++i)
        *points = std::min(*points, int(curves->getPoints(i).size()));
    return image.convertToFormat(QImage::Format_RGB32);
}

using XvfbRun = ShellFixture;

} // namespace

TEST_F(XvfbRun, loadRunSaveShowsTheWindowAndTheDatasetReadsBackEqual) {
    ASSERT_EQ(QStringLiteral("xcb"), QGuiApplication::platformName()) << "run under xvfb-run with QT_QPA_PLATFORM=xcb";
    window->setGeometry(QRect(windowArea.topLeft(), windowArea.size()));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("ci-sample.xml"));
    ASSERT_TRUE(loadSampleCopy(project));
    currentFileName = project; // as "Load dataset" leaves it
    HfMainWindow::updateTitle(window.get(), project);
    EXPECT_EQ(QStringLiteral("Dravo 4.0.36 (64bit) - ") + project, window->windowTitle());
    globalModelData.deterministicBehaviorType = 1; // the same image on any thread count
    const QByteArray loaded = written(globalModelData, manager()->batch(), dir.filePath(QStringLiteral("loaded.xml")));
    ASSERT_FALSE(loaded.isEmpty());

    // a refresh every 20 steps, from the Start action with its dialog accepted
    window->setPlotRefreshType(1);
    window->setPlotRefreshInterval(20);
    QSignalSpy plots(Kernel::me_, &Kernel::updatePlot);
    {
        MessageBoxNotices notices;
        auto answer = modal::answer([&](QWidget* w) {
            auto* dialog = qobject_cast<RunModelDlg*>(w);
            ASSERT_NE(nullptr, dialog);
            dialog->findChild<QDoubleSpinBox*>(QStringLiteral("timeDsb"))->setValue(0.004);
            dialog->accept();
        });
        window->startAction()->trigger();
        EXPECT_FALSE(notices.titles.contains(QStringLiteral("Error"))) << notices.texts.join('\n').toStdString();
    }
    EXPECT_FALSE(window->isSimulationRunning());
    ASSERT_NE(nullptr, Kernel::me_->getGlobal());
    const unsigned long steps = Kernel::me_->stepCount();
    EXPECT_GT(steps, 40u);
    EXPECT_GE(plots.size(), int(steps / 20)) << steps << " steps";
    auto* global = const_cast<morvellattice::IGlobal*>(Kernel::me_->getGlobal());
    EXPECT_GT(global->getHistories()->numRecords(), 1);
    EXPECT_TRUE(manager()->isChanged());

    manager()->saveDataset();
    EXPECT_FALSE(manager()->isChanged());
    for (const char* name : {"ci-sample.xml", "ci-sample.sav", "ci-sample.prj"})
        EXPECT_TRUE(QFile::exists(dir.filePath(QLatin1String(name)))) << name;

    // the user turns to the plot page: the panel follows it and the tool
    // bar takes the plot module's buttons
    ASSERT_NE(nullptr, morvel3d::PlotPage::base_);
    morvel3d::PlotPage::base_->setActive(true);
    const QImage shot = settledArea(300000);
    ASSERT_FALSE(shot.isNull()) << "the screen did not settle";
    EXPECT_TRUE(imagecompare::matchesReference(shot, QStringLiteral(DRAVO_APP_REFERENCE_DIR "/dravo-after-run.png"),
                                               tolerance, share));

    // the saved dataset, read by the kernel, writes what the loaded one wrote
    morvellattice::ModelData model;
    morvellattice::BatchSimulation batch;
    const QStringList read = Kernel::me_->loadXmlFile(project, &model, &batch, nullptr);
    ASSERT_EQ(QString(), read.value(0));
    EXPECT_EQ(loaded, written(model, batch, dir.filePath(QStringLiteral("readback.xml"))));

    // the run's results on a page of their own
    int series = 0, points = 0;
    const QImage results = resultsPage(globalModelData, &series, &points);
    ASSERT_FALSE(results.isNull());
    EXPECT_EQ(3, series);
    EXPECT_GT(points, 1) << "a curve needs two samples";
    EXPECT_TRUE(imagecompare::matchesReference(
        results, QStringLiteral(DRAVO_APP_REFERENCE_DIR "/dravo-run-results.png"), tolerance, share));

    auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("No")); });
    window.reset();
    currentFileName = QString();
}

// The control panel of a page that shows items added from the panel: the
// Plot Items list (the items, a cut plane, then the legend and the
// settings rows) over the first item's attributes, floated at a fixed size
// and drawn by the panel itself.
TEST_F(XvfbRun, thePlotPanelOfAPageWithItemsAddedFromItsMenu) {
    ASSERT_EQ(QStringLiteral("xcb"), QGuiApplication::platformName()) << "run under xvfb-run with QT_QPA_PLATFORM=xcb";
    window->setGeometry(QRect(windowArea.topLeft(), windowArea.size()));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTemporaryDir dir;
    ASSERT_TRUE(loadSampleCopy(dir.filePath(QStringLiteral("panel-sample.xml"))));

    morvel3d::PlotPage* page = morvel3d::PlotPage::base_;
    ASSERT_NE(nullptr, page);
    page->setActive(true);
    morvel3d::ControlPanelEntryPlotPage* entry = morvel3d::PlotModule::global_->getControlPanelEntry();
    ASSERT_NE(nullptr, entry);
    morvel3d::PlotItemMenu* menu = entry->itemSet()->menu();
    // the menu's leaves in tree order, double-clicked as the user would:
    // every plot item offered, then the first cut-plane type
    QList<QTreeWidgetItem*> items;
    QTreeWidgetItem* cut = nullptr;
    for (QTreeWidgetItemIterator it(menu); *it; ++it) {
        const QVariant kind = (*it)->data(0, Qt::UserRole + 2);
        if (kind == 0 && (*it)->childCount() == 0) items << *it;
        if (kind == 1 && !cut) cut = *it;
    }
    ASSERT_FALSE(items.isEmpty());
    ASSERT_NE(nullptr, cut);
    for (QTreeWidgetItem* leaf : items)
        emit menu->itemDoubleClicked(leaf, 0);
    emit menu->itemDoubleClicked(cut, 0);
    ASSERT_EQ(items.size(), page->getPlotItemList().size());
    ASSERT_EQ(1, page->getCutPlaneList()->size());

    auto* list = qobject_cast<morvel3d::PlotItemList*>(entry->itemSet()->listStack()->currentWidget());
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(items.size() + 4, list->topLevelItemCount());
    list->setCurrentItem(list->topLevelItem(0)); // its attributes below
    EXPECT_EQ(entry->itemSet()->attributeStack(), entry->itemSet()->tabs()->currentWidget());

    morvel3d::ControlPanel2* panel = morvel3d::ControlPanel2::global_;
    ASSERT_NE(nullptr, panel);
    panel->setFloating(true);
    panel->resize(320, 760);
    // The floating panel settles in a few event rounds (longer on a loaded
    // machine): grab once two grabs 200 ms apart agree, for at most 10 s.
    QImage shot;
    for (int round = 0; round < 50; ++round) {
        QTest::qWait(200);
        const QImage next = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (round > 0 && next == shot) break;
        shot = next;
    }
    EXPECT_TRUE(imagecompare::matchesReference(shot, QStringLiteral(DRAVO_APP_REFERENCE_DIR "/dravo-plot-panel.png"),
                                               tolerance, share));

    auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("No")); });
    window.reset();
}

// The console after a run from the Start action: the kernel's messages of
// the run and a warning, each in its kind's font and colour, opened from the
// Layout menu.
TEST_F(XvfbRun, theConsoleShowsTheKernelsMessagesOfARunInTheirKinds) {
    ASSERT_EQ(QStringLiteral("xcb"), QGuiApplication::platformName()) << "run under xvfb-run with QT_QPA_PLATFORM=xcb";
    window->setGeometry(QRect(windowArea.topLeft(), windowArea.size()));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTemporaryDir dir;
    ASSERT_TRUE(loadSampleCopy(dir.filePath(QStringLiteral("ci-sample.xml"))));
    globalModelData.deterministicBehaviorType = 1;
    {
        MessageBoxNotices notices;
        auto answer = modal::answer([&](QWidget* w) {
            auto* dialog = qobject_cast<RunModelDlg*>(w);
            ASSERT_NE(nullptr, dialog);
            dialog->findChild<QDoubleSpinBox*>(QStringLiteral("timeDsb"))->setValue(0.002);
            dialog->accept();
        });
        window->startAction()->trigger();
        Kernel::me_->warning(QStringLiteral("Time step limited by the fluid network"));
        EXPECT_FALSE(notices.titles.contains(QStringLiteral("Error"))) << notices.texts.join('\n').toStdString();
    }
    QAction* open = nullptr;
    for (QAction* action : window->getLayoutMenu()->actions())
        if (action->text() == QLatin1String("&Console")) open = action;
    ASSERT_NE(nullptr, open);
    open->trigger();
    morvel3d::TerminalPage* console = window->console();
    ASSERT_NE(nullptr, console);
    EXPECT_TRUE(console->isVisible());
    // the model-state page is reached from the same menu
    for (QAction* action : window->getLayoutMenu()->actions())
        if (action->text() == QLatin1String("Model &State")) action->trigger();
    ASSERT_NE(nullptr, window->modelState());
    EXPECT_TRUE(window->modelState()->isVisible());
    const morvel3d::Document& lines = console->output()->document();
    bool warned = false;
    for (const auto* line : lines)
        if (line->kind == 2 && line->text == QLatin1String("+++ Time step limited by the fluid network")) warned = true;
    EXPECT_TRUE(warned);
    // The initial balance's line ends in its wall time, which differs from
    // run to run: its digits are masked (same length, so the wrap holds).
    static const QRegularExpression seconds(QStringLiteral("(iterations, )[0-9]\\.[0-9]+( s)"));
    for (morvel3d::DocumentLine* line : lines)
        line->text.replace(seconds, QStringLiteral("\\1#.##\\2"));

    morvel3d::TextOutput* output = console->output();
    output->setParent(nullptr);
    // The lines wrap at the viewport's width: with the scroll bar always on,
    // that width does not depend on how many lines the run printed.
    output->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    output->resize(640, 240);
    output->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(output));
    QTest::qWait(400); // the pane scrolls and paints on its 100 ms timer
    QImage shot = output->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The run's wall-clock time (the line above the warning) and the scroll
    // bar, whose range follows how many lines the lattice printed, differ
    // from run to run: both are painted over in the pane's background.
    {
        QPainter painter(&shot);
        const int spacing = QFontMetrics(output->getTextFont(0)).lineSpacing();
        const int baseline = output->viewport()->height() - 3 * spacing;
        const QColor background = output->getBackground();
        painter.fillRect(QRect(0, baseline - spacing + 2, shot.width(), spacing + 2), background);
        const int bar = output->verticalScrollBar()->isVisible() ? output->verticalScrollBar()->width() : 0;
        painter.fillRect(QRect(shot.width() - bar, 0, bar, shot.height()), background);
    }
    EXPECT_TRUE(imagecompare::matchesReference(shot, QStringLiteral(DRAVO_APP_REFERENCE_DIR "/dravo-console.png"),
                                               tolerance, share));
    output->setParent(console);
    auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("No")); });
    window.reset();
    currentFileName = QString();
}
