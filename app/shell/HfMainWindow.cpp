/*
 * Builds the main window, ties the kernel, the plot module, the project page and the console
 * together, and takes them down in a fixed order. The constructor creates them one after another
 * and reads the stored settings; start-up events that arrive meanwhile are held back until it has
 * finished. Afterwards the window mostly passes things on: kernel steps to the legend,
 * notifications to a signal, and requests to open or close to receivers that answer through a
 * reference argument. The globals mainWindowInstance and currentModelData give other code access
 * and are set back to null in the destructor.
 */
#include "HfMainWindow.h"

#include "ConsoleTrace.h"
#include "HfPage.h"
#include "RaVizozezoroz.h"
#include "VoDaveVodeze.h"

#include "Legend.h"
#include "ModelStatePage.h"
#include "MorvelApplication.h"
#include "PlotModule.h"
#include "PlotPage.h"
#include "PlotPageProperties.h"
#include "TerminalPage.h"
#include "UserInterface.h"

#include "brandol/GuiRangeElementRegistry.h"
#include "brandol/MorvelDockWidget.h"
#include "dialogs/HfStartupOptionsTab.h"
#include "model/Hf.h"
#include "model/ModelManager.h"
#include "registration/PlotItemRegistration.h"

#include "core/Kernel.h"
#include "cycle/LatticeInterface.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QThread>
#include <QToolBar>

#include <algorithm>

HfMainWindow* mainWindowInstance = nullptr;
morvellattice::ModelData* currentModelData = nullptr;

namespace {

// These texts are the stored names themselves, shared by readSettings and writeSettings. Changing
// one leaves values saved under the old name unread, and the default is used instead.
const QString startupGroup = QStringLiteral("startup");
const QString keyPath = QStringLiteral("Path for Dravo files");
const QString keyRefreshInterval = QStringLiteral("Plot items refresh interval");
const QString keyRefreshType = QStringLiteral("Plot items update refresh type");
const QString keyAutoSave = QStringLiteral("Auto save model after simulation");
const QString keyThreads = QStringLiteral("Number of threads");

// The plot pages add their actions to the page tool bar once.
bool plotPageActionsAdded = false;

} // namespace

int HfMainWindow::defaultThreads() { return std::clamp(QThread::idealThreadCount(), 1, mostDefaultThreads); }

HfMainWindow::HfMainWindow(const QStringList&, QWidget* parent, bool acknowledge)
    : MorvelMainWindow(QString(), QString(), QStringList(), parent), acknowledge_(acknowledge),
      filesPath_(QDir::currentPath()) {
    kernel_ = new morvellattice::Kernel();
    mainWindowInstance = this;
    // the plot module makes its base page when it is initialised
    auto* plots = new VoDaveVodeze(this);
    registerModule(plots);
    plots->initialize();
    // Has to come before readSettings, which falls back on this count when none is stored or the
    // stored text is no number.
    runSettings_.threads = defaultThreads();
    adjustMenus();
    page_ = new HfPage(this);
    currentModelData = page_->modelData();
    QDockWidget* baseDock = morvel3d::PlotPage::base_ ? morvel3d::PlotPage::base_->getDock() : nullptr;
    addDockWidget(new morvel3d::MorvelDockWidget(page_, this), baseDock);
    createConsole();
    page_->setActive(true);
    new morvel3d::GuiRangeElementRegistry(this);
    readSettings();
    if (morvel3d::UserInterface* ui = morvel3d::UserInterface::global_) {
        connect(ui, &morvel3d::UserInterface::notifySignal, this, &HfMainWindow::notifySlot, Qt::QueuedConnection);
    }
    connect(kernel_, &morvellattice::Kernel::updatePlot, this, &HfMainWindow::onStepCountChanged);
    onStepCountChanged(0);
    restoreDefaultLayout(0);
    constructed_ = true;
    // The flag holds no count, so several early events end in one new event. It is posted, not
    // sent, so it waits for the event loop instead of running inside this call, and Qt deletes it
    // after delivery.
    if (startupHeld_) QCoreApplication::postEvent(this, new QEvent(QEvent::Type(startupEventType)));
}

// Loading the first dataset lets pending events run while the window is
// being built; the start-up stages wait for the finished window.
void HfMainWindow::customEvent(QEvent* event) {
    if (!constructed_ && event->type() == QEvent::Type(startupEventType)) {
        startupHeld_ = true;
        return;
    }
    MorvelMainWindow::customEvent(event);
}

// The console shows what the kernel reports, each message in its kind; it and
// the model-state page are docked with the project page and opened from the
// Layout menu.
void HfMainWindow::createConsole() {
    console_ = new morvel3d::TerminalPage(false);
    addDockWidget(new morvel3d::MorvelDockWidget(console_, this), page_->getDock());
    trace_ = std::make_unique<ConsoleTrace>(console_);
    modelState_ = new morvel3d::ModelStatePage;
    addDockWidget(new morvel3d::MorvelDockWidget(modelState_, this), console_->getDock());
    ModelManager* manager = page_->project() ? page_->project()->manager() : nullptr;
    if (!manager) return;
    // The console is the context object of this connection, so Qt drops the connection when the
    // page is destroyed and the lambda cannot run for a dead page. A kind other than 1 or 2 is
    // shown as an error.
    connect(&manager->output(), &KernelOutput::messageSignal, console_, [this](int kind, const QString& text) {
        if (kind == 1)
            console_->informationOutput(text);
        else if (kind == 2)
            console_->warningOutput(text);
        else
            console_->errorOutput(text, 0, QString(), true);
    });
}

void HfMainWindow::showConsole() { showPage(console_); }

void HfMainWindow::showModelState() { showPage(modelState_); }

void HfMainWindow::showPage(morvel3d::Page* page) {
    if (!page) return;
    if (QDockWidget* dock = page->getDock()) {
        dock->show();
        dock->raise();
    }
    page->setActive(true);
}

// The order matters. Settings are written while the members still hold them, and the message
// handler is taken out before the console it writes to goes. The page is deleted before the
// kernel, and currentModelData, which came from the page, is cleared straight after it.
HfMainWindow::~HfMainWindow() {
    writeSettings();
    trace_.reset();
    if (modelState_) delete modelState_->getDock();
    modelState_ = nullptr;
    if (console_) delete console_->getDock();
    console_ = nullptr;
    delete page_;
    page_ = nullptr;
    currentModelData = nullptr;
    delete kernel_;
    kernel_ = nullptr;
    mainWindowInstance = nullptr;
}

void HfMainWindow::readSettings() {
    QSettings settings;
    settings.beginGroup(startupGroup);
    filesPath_ = settings.value(keyPath, QDir::currentPath()).toString();
    runSettings_.refreshInterval = settings.value(keyRefreshInterval, defaultRefreshInterval).toInt();
    runSettings_.refreshType = settings.value(keyRefreshType, 0).toInt();
    runSettings_.autosave = settings.value(keyAutoSave, false).toBool();
    // A stored count that is no number keeps the default.
    bool number = false;
    const int threads = settings.value(keyThreads, runSettings_.threads).toInt(&number);
    if (number) runSettings_.threads = StartupRunSettings::boundedThreads(threads);
    settings.endGroup();
    // Without a lattice the count stays in runSettings_ only.
    if (morvellattice::LatticeInterface* lattice = morvellattice::LatticeInterface::me_)
        lattice->setNoThreads(runSettings_.threads);
}

void HfMainWindow::writeSettings() const {
    QSettings settings;
    settings.beginGroup(startupGroup);
    settings.setValue(keyPath, filesPath_);
    settings.setValue(keyRefreshInterval, runSettings_.refreshInterval);
    settings.setValue(keyRefreshType, runSettings_.refreshType);
    settings.setValue(keyAutoSave, runSettings_.autosave);
    settings.setValue(keyThreads, runSettings_.threads);
    settings.endGroup();
}

QString HfMainWindow::programTitle() {
    return QStringLiteral("%1 %2 (64bit)")
        .arg(QLatin1String(RaVizozezoroz::programName), QLatin1String(RaVizozezoroz::versionText));
}

void HfMainWindow::updateTitle(QWidget* window, const QString& fileName) {
    if (!window) return;
    // A window of this class keeps the file name, so generateWindowTitle can build the same title
    // again later; another window just gets the finished text. For "a.xml" the title ends in
    // "(64bit) - a.xml", and for an empty name in "(64bit)".
    if (auto* hf = qobject_cast<HfMainWindow*>(window)) {
        hf->titleFile_ = fileName;
        hf->applyWindowTitle();
        return;
    }
    QString title = programTitle();
    if (!fileName.isEmpty()) title += QStringLiteral(" - ") + fileName;
    window->setWindowTitle(title);
}

QString HfMainWindow::generateWindowTitle() {
    QString title = programTitle();
    if (!titleFile_.isEmpty()) title += QStringLiteral(" - ") + titleFile_;
    return title;
}

bool HfMainWindow::initializeUserInterface() {
    // The base class has to set up its part first; if that fails, nothing is registered and no
    // menu is built.
    if (!MorvelMainWindow::initializeUserInterface()) return false;
    PlotItemRegistration::registerAll();
    createActions();
    createFileMenu();
    updateTitle(this, QString());
    if (page_) page_->addToolBarActions(pageToolBar());
    return true;
}

morvel3d::OptionsTab* HfMainWindow::createStartupOptionsTab(QWidget* parent) {
    return new HfStartupOptionsTab(this, &runSettings_, parent);
}

QStringList HfMainWindow::getPluginList() { return kernel_ ? kernel_->loadSpringModels(9, 0) : QStringList(); }

QByteArray HfMainWindow::resetLayout() const { return readLayoutFile(QStringLiteral(":/gui/default.layout")); }

QByteArray HfMainWindow::getDefaultLayout() { return resetLayout(); }

void HfMainWindow::restoreDefaultLayout(unsigned kind) {
    // The constructor calls this too, so an exception let through would abandon the half-built
    // window; a warning is shown instead. An empty layout returns early and leaves the docks
    // unarranged, and a null entry in the module list ends the loop.
    try {
        const QByteArray state = resetLayout();
        if (state.isEmpty()) return;
        restoreState(state, 0);
        for (morvel3d::GuiModule* module : getModuleList()) {
            if (!module) break;
            module->arrangeDocks(kind);
        }
    } catch (...) {
        QMessageBox::warning(this, QStringLiteral("Restoring layout"), QStringLiteral("Unable to restore layout"));
    }
}

void HfMainWindow::onPageActivated(morvel3d::IPage* page) {
    QToolBar* toolBar = pageToolBar();
    // The flag belongs to the process, not to one window. It is set only after a plot page has
    // added its actions, so activating another kind of page first, or having no tool bar yet,
    // leaves the step open for later.
    if (!toolBar || plotPageActionsAdded) return;
    if (auto* plotPage = dynamic_cast<morvel3d::PlotPage*>(page)) {
        plotPage->addToolBarActions(toolBar);
        plotPageActionsAdded = true;
    }
}

bool HfMainWindow::openProject(const QString& file) {
    if (!file.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) return MorvelMainWindow::openProject(file);
    bool opened = false;
    // The receiver answers by writing to opened, so it must be connected directly and finish
    // before emit returns. With no receiver the result stays false.
    emit openDatasetRequested(QFileInfo(file).absoluteFilePath(), opened);
    return opened;
}

QString HfMainWindow::openFilter() const {
    return tr("%1 datasets (*.xml);;").arg(morvel3d::MorvelApplication::programName()) +
           MorvelMainWindow::projectFilter();
}

void HfMainWindow::closeEvent(QCloseEvent* event) {
    if (simulationRunning) {
        QMessageBox::warning(nullptr, QStringLiteral("Program is running a simulation"),
                             QStringLiteral("Please cancel the Simulation before closing the program!"));
        event->ignore();
        return;
    }
    // Closing is allowed unless a directly connected receiver sets this to false. The question
    // comes after the check for a running simulation, and the two signals below go out only once
    // closing is agreed.
    bool mayClose = true;
    emit closeRequested(mayClose);
    if (!mayClose) {
        event->ignore();
        return;
    }
    emit closeBatchSimulationDlg();
    emit stopSimulation();
    MorvelMainWindow::closeEvent(event);
}

void HfMainWindow::notifySlot(const QVariant& code, const QVariant& val, const QVariant& cap) {
    int c = code.toInt();
    QString text = QString::fromLocal8Bit(cap.toString().toLocal8Bit());
    // Directly connected receivers have finished when emit returns, so the acknowledgement below
    // follows their work.
    emit OnNotify(c, val.toInt(), text);
    if (morvel3d::UserInterface* ui = morvel3d::UserInterface::global_) {
        if (acknowledge_) ui->notifyAck(c);
    }
}

void HfMainWindow::onStepCountChanged(int stepCount) {
    morvel3d::PlotModule* module = morvel3d::PlotModule::global_;
    morvel3d::PlotPage* page = module ? module->getCurrentPlotPage() : nullptr;
    morvel3d::PlotPageProperties* properties = page ? page->getProperties() : nullptr;
    // Each link from the module to the legend may be missing, as when the constructor calls this
    // with 0, and the step is then dropped. Only the current plot page's legend is updated.
    if (morvel3d::Legend* legend = properties ? properties->getLegend() : nullptr) legend->setStep(qint64(stepCount));
}
