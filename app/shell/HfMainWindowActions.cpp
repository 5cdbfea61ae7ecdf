// The model actions, the menus and the relay slots of the main window.

#include "HfMainWindow.h"

#include "HfPage.h"

#include "form/HfGui.h"

#include "GuiInterface.h"

#include "model/ModelData.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaObject>

namespace {

// A menu entry whose trigger emits the given signal of the main window.
using WindowSignal = void (HfMainWindow::*)();

// Builds one menu entry and connects its trigger straight to a signal of target, so no slot sits
// between. The bool that triggered carries is dropped because WindowSignal takes no argument. The
// menu owns the returned action; callers that ignore the result keep no handle to enable or
// disable it later.
QAction* addEntry(QMenu* menu, const QString& text, const QString& icon, const QString& tip, HfMainWindow* target,
                  WindowSignal signal) {
    // An empty icon name picks the text-only overload, as the two sub-lattice test entries do.
    QAction* action = icon.isEmpty() ? menu->addAction(text) : menu->addAction(QIcon(icon), text);
    if (!tip.isEmpty()) {
        action->setToolTip(tip);
        action->setWhatsThis(tip);
    }
    QObject::connect(action, &QAction::triggered, target, signal);
    return action;
}

// Accepts null because some actions may not exist: the save-as, state and results entries are made
// in createFileMenu, which returns early when there is no File menu, and their members then stay
// null.
void enableAction(QAction* action, bool on) {
    if (action) action->setEnabled(on);
}

} // namespace

// Reshapes the framework's menus and adds Resources. Each framework menu may be absent, and its
// part is then skipped. This has to run before createFileMenu, since it empties the File menu and
// would take out the entries added there.
void HfMainWindow::adjustMenus() {
    if (QMenu* file = getFileMenu()) {
        // removed, not deleted: the framework keeps its project actions
        for (QAction* action : file->actions())
            file->removeAction(action);
        file->addSeparator();
    }
    if (QMenu* layout = getLayoutMenu()) {
        // actions() returns a copy of the list, so removing entries from the menu inside the loop
        // does not disturb the iteration.
        for (QAction* action : layout->actions()) {
            const QString text = action->text();
            // The match is case-sensitive and runs on the raw text, including any "&" for the
            // mnemonic. "&Horizontal" matches, while "Hori&zontal" would not. "ingle" leaves out
            // the first letter, so both "Single" and "single" are caught.
            if (text.contains(QLatin1String("Horizontal")) || text.contains(QLatin1String("Vertical")) ||
                text.contains(QLatin1String("ingle")) || text.contains(QLatin1String("Wide")))
                layout->removeAction(action);
        }
        // Added after the loop above, so that the new entries are not tested against its patterns.
        // Restore ends in restoreDefaultLayout(0).
        QAction* restore = layout->addAction(QStringLiteral("&Restore"));
        // An empty key sequence leaves the entry without a shortcut.
        restore->setShortcut(QKeySequence());
        connect(restore, &QAction::triggered, this, &HfMainWindow::restoreOriginalLayout);
        layout->addSeparator();
        QAction* console = layout->addAction(QStringLiteral("&Console"));
        connect(console, &QAction::triggered, this, &HfMainWindow::showConsole);
        QAction* state = layout->addAction(QStringLiteral("Model &State"));
        connect(state, &QAction::triggered, this, &HfMainWindow::showModelState);
    }
    if (QMenu* tools = getToolsMenu()) {
        tools->addSeparator();
        // These are new actions, separate from the toolbar-style ones of createActions even where
        // they emit the same signal, as batchSimulate does. They are not kept in members, so
        // setSimulationRunning and enableModelActions do not change them.
        addEntry(tools, QStringLiteral("Batch simulation..."), QStringLiteral(":/hf/batch.png"),
                 QStringLiteral("Runs a batch simulation"), this, &HfMainWindow::batchSimulate);
        tools->addSeparator();
        addEntry(tools, QStringLiteral("Parametric study..."), QStringLiteral(":/hf/paramstudy.png"),
                 QStringLiteral("Invoke Parametric Study dialog"), this, &HfMainWindow::emitInvokeParamStudyDlg);
        tools->addSeparator();
        addEntry(tools, QStringLiteral("Test sub-lattice activation..."), QString(),
                 QStringLiteral("Activates a sub-lattice zone for testing"), this, &HfMainWindow::activateZone);
        addEntry(tools, QStringLiteral("Test sub-lattice connectivity..."), QString(),
                 QStringLiteral("Test sub-lattice connectivity"), this, &HfMainWindow::testSubConnectivity);
    }
    // The window is the parent and so the owner: inserting a menu into a menu bar does not
    // transfer ownership. Without a menu bar the menu is still built, but it is not placed
    // anywhere.
    auto* resources = new QMenu(QStringLiteral("&Resources"), this);
    const struct {
        const char* text;
        const char* icon;
        WindowSignal signal;
    } entries[] = {
        {"&Conductivity curves...", ":/hf/conductivity_curves.png", &HfMainWindow::emitConductivityCurves},
        {"&Cluster Design...", ":/hf/edit_clust_design.png", &HfMainWindow::emitEditClusterDesign},
        {"&Fluid...", ":/hf/edit_fluid.png", &HfMainWindow::emitEditFluid},
        {"&Materials...", ":/hf/edit_materials.png", &HfMainWindow::emitEditRock},
        {"&Pumping Schedule...", ":/hf/edit_pump_sched.png", &HfMainWindow::emitEditPumpingSchedule},
        {"&Simulation Sequence Design...", ":/hf/edit_simseqesign.png", &HfMainWindow::emitEditResourceSimSeqDesign},
        {"&Stage Design...", ":/hf/edit_stagedesign.png", &HfMainWindow::emitEditResourceStageDesign},
    };
    // The table holds Latin-1 literals and a signal pointer for each row, so a new resource editor
    // needs one more row and its signal. The tip is passed empty, which makes addEntry leave Qt's
    // default tool tip, derived from the text.
    for (const auto& e : entries)
        addEntry(resources, QString::fromLatin1(e.text), QString::fromLatin1(e.icon), QString(), this, e.signal);
    if (QMenuBar* bar = frameworkMenuBar()) {
        bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Resources goes directly before the Layout menu, or at the end of the bar when there is
        // no Layout menu.
        QMenu* layout = getLayoutMenu();
        if (layout)
            bar->insertMenu(layout->menuAction(), resources);
        else
            bar->addMenu(resources);
    }
    if (QMenu* help = helpMenu()) {
        // The first Help entry that carries a submenu is taken as the About menu. The break keeps
        // the Voro++ entry from being added to a second submenu.
        for (QAction* action : help->actions()) {
            if (QMenu* about = action->menu()) {
                // One icon with two pixmaps: Qt shows the Active one while the entry is
                // highlighted and the Normal one otherwise.
                QIcon icon;
                icon.addPixmap(QPixmap(QStringLiteral(":/Icons/about_normal.png")), QIcon::Normal);
                icon.addPixmap(QPixmap(QStringLiteral(":/Icons/about_active.png")), QIcon::Active);
                about->addAction(icon, QStringLiteral("About Voro++"), this, &HfMainWindow::aboutVoro);
                break;
            }
        }
        // A separate pass, because the loop above stops at the first submenu and might not reach
        // this entry. Only the first match is removed.
        for (QAction* action : help->actions()) {
            if (action->text().contains(QLatin1String("Modifications"))) {
                help->removeAction(action);
                break;
            }
        }
    }
}

// Creates the model actions and records them, separators included, in modelActionList in the order
// of the calls below; modelActions() hands out that order. It must run before createFileMenu,
// which uses the load, save, start and stop actions without a null check.
void HfMainWindow::createActions() {
    // This empties the list but does not delete the actions, which stay children of the window. A
    // second call would therefore create a second set beside the first.
    modelActionList.clear();
    // Separators are real actions in the list, so code that walks modelActions() meets them among
    // the commands and can tell them by isSeparator().
    auto separator = [this] {
        auto* s = new QAction(this);
        s->setSeparator(true);
        modelActionList << s;
    };
    // Makes an enabled action owned by the window, appends it to the list and returns it, so that
    // the caller can store it in a member or just connect it.
    auto action = [this](const QString& text, const QString& icon) {
        auto* a = new QAction(QIcon(icon), text, this);
        a->setEnabled(true);
        modelActionList << a;
        return a;
    };
    resetModelAction_ = action(QStringLiteral("Reset model"), QStringLiteral(":/hf/reset.png"));
    connect(resetModelAction_, &QAction::triggered, this, &HfMainWindow::resetModel);
    separator();
    newDatasetAction_ = action(QStringLiteral("New dataset"), QStringLiteral(":/hf/newfile.png"));
    connect(newDatasetAction_, &QAction::triggered, this, &HfMainWindow::newDataset);
    loadDatasetAction_ = action(QStringLiteral("Load dataset"), QStringLiteral(":/hf/loaddataset.png"));
    // Goes through a slot because loadDataset takes a bool. Connected directly, triggered would
    // pass its checked state, which is false for a plain action, and that would mean loading
    // without plot pages; the slot sends true.
    connect(loadDatasetAction_, &QAction::triggered, this, &HfMainWindow::onLoadDataset);
    saveDatasetAction_ = action(QStringLiteral("Save dataset"), QStringLiteral(":/hf/savedataset.png"));
    connect(saveDatasetAction_, &QAction::triggered, this, &HfMainWindow::saveDataset);
    separator();
    startSimulationAction_ = action(QStringLiteral("&Start simulation"), QStringLiteral(":/hf/simulation_stage.png"));
    // Start and stop go through slots so that the running state and the enabled actions change
    // before the signal goes out.
    connect(startSimulationAction_, &QAction::triggered, this, &HfMainWindow::onStartSimulation);
    stopSimulationAction_ = action(QStringLiteral("&Stop simulation"), QStringLiteral(":/hf/stop.png"));
    connect(stopSimulationAction_, &QAction::triggered, this, &HfMainWindow::onStopSimulation);
    resetSpringCountersAction_ =
        action(QStringLiteral("&Reset spring counters, displacements"), QStringLiteral(":/hf/resetLatt.png"));
    connect(resetSpringCountersAction_, &QAction::triggered, this, &HfMainWindow::onResetLattice);
    separator();
    recordAviAction_ = action(QStringLiteral("Record AVI"), QStringLiteral(":/hf/avi.png"));
    recordAviAction_->setCheckable(true);
    // Uses toggled, not triggered: setChecked(false) in onStopSimulation emits toggled but never
    // triggered, and the recorder has to hear of that change as well.
    connect(recordAviAction_, &QAction::toggled, this, &HfMainWindow::recordAVI);
    // This action and the edit, batch and study ones below have no member. They can be reached
    // through modelActionList, but the running and enabling switches leave them as they are.
    connect(action(QStringLiteral("Capture screen"), QStringLiteral(":/hf/capture.png")), &QAction::triggered, this,
            &HfMainWindow::captureScreen);
    separator();
    connect(action(QStringLiteral("Edit rock properties"), QStringLiteral(":/hf/edit_materials.png")),
            &QAction::triggered, this, &HfMainWindow::emitEditRock);
    connect(action(QStringLiteral("Edit fluid properties"), QStringLiteral(":/hf/edit_fluid.png")), &QAction::triggered,
            this, &HfMainWindow::emitEditFluid);
    separator();
    connect(action(QStringLiteral("Batch simulation..."), QStringLiteral(":/hf/batch.png")), &QAction::triggered, this,
            &HfMainWindow::batchSimulate);
    connect(action(QStringLiteral("Parametric study"), QStringLiteral(":/hf/paramstudy.png")), &QAction::triggered,
            this, &HfMainWindow::emitInvokeParamStudyDlg);
    separator();
}

// Fills the File menu that adjustMenus has emptied, partly with actions shared with createActions
// and partly with new ones. Without a File menu it returns at once, so the members set here stay
// null and the stop action is not disabled.
void HfMainWindow::createFileMenu() {
    QMenu* file = getFileMenu();
    if (!file) return;
    // Sets both help texts. On a shared action this changes the texts wherever the action is
    // shown, not just in this menu.
    auto describe = [](QAction* a, const QString& tip, const QString& help) {
        a->setToolTip(tip);
        a->setWhatsThis(help);
    };
    // Adds an entry owned by the menu, connected to a slot without arguments. It returns the
    // action so that the ones to be switched during a run can be kept in members.
    auto add = [&](const QString& text, const QString& tip, const QString& help, void (HfMainWindow::*slot)()) {
        QAction* a = file->addAction(text);
        describe(a, tip, help);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    file->addSeparator();
    // The same action object as in modelActionList, so one setEnabled call greys it out in the
    // menu and in every other place that shows it.
    file->addAction(loadDatasetAction_);
    describe(loadDatasetAction_, QStringLiteral("Load dataset"), QStringLiteral("Loads model data from XML file"));
    file->addAction(saveDatasetAction_);
    describe(saveDatasetAction_, QStringLiteral("Save dataset"), QStringLiteral("Saves model data into a XML file"));
    saveDatasetAsAction_ = add(QStringLiteral("Save &dataset as..."), QStringLiteral("Save dataset as"),
                               QStringLiteral("Saves model data into a XML file"), &HfMainWindow::onSaveDatasetAs);
    file->addSeparator();
    // Load state and Load dataset emit the same signal and differ in its flag: onLoadState sends
    // loadDataset(false), onLoadDataset sends loadDataset(true). Save state and Save dataset as
    // differ in the same way through saveDatasetAs.
    loadStateAction_ =
        add(QStringLiteral("Load &state..."), QStringLiteral("Load state"),
            QStringLiteral("Loads a .xml file and the associated .sav file. Restores the state of the model only."),
            &HfMainWindow::onLoadState);
    saveStateAction_ =
        add(QStringLiteral("Save &State..."), QStringLiteral("Save state"),
            QStringLiteral("Saves a .xml file and the associated .sav file. Saves the state of the model only."),
            &HfMainWindow::onSaveState);
    file->addSeparator();
    saveResultsAction_ = add(QStringLiteral("Save &Results file..."), QStringLiteral("Save results file"),
                             QStringLiteral("Saves a .xml file and the associated .sav file. The .sav file will "
                                            "contain only broken springs and cannot be recycled."),
                             &HfMainWindow::onSaveResultFile);
    file->addSeparator();
    file->addAction(startSimulationAction_);
    describe(startSimulationAction_, QStringLiteral("Simulate"), QStringLiteral("Start simulation"));
    // createActions makes every action enabled; a window with no run must offer no stop, so it is
    // turned off here until setSimulationRunning(true).
    stopSimulationAction_->setEnabled(false);
    describe(stopSimulationAction_, QStringLiteral("Stop simulation"), QStringLiteral("Stops a simulation"));

    file->addSeparator();
    QMenu* exports = file->addMenu(QStringLiteral("&Export data..."));
    // One row for each export: text, tool tip, longer help and the signal to emit. The tip may be
    // null, the help may not be left out. Adding an export takes a row here and a signal in the
    // class.
    const struct {
        const char* text;
        const char* tip;
        const char* help;
        WindowSignal signal;
    } exportEntries[] = {
        {"&Clusters", "Export cluster location, injection rate and fluid pressure",
         "Export cluster location, injection rate and fluid pressure to a CSV file", &HfMainWindow::exportClusters},
        {"&Displacement history", "Export displacement history", "Exports displacement history data to a CSV file",
         &HfMainWindow::exportDispHistory},
        {"&Export fluid nodes (pre-existing joints and microcracks)...",
         "Export fluid element location, fluid pressure, proppant concentration, aperture and conductivity",
         "Export fluid element (microcracks and pre-existing joint/DFN) location, fluid pressure, proppant "
         "concentration, aperture and conductivity to a CSV file",
         &HfMainWindow::exportFluidElements},
        {"&History...", "Export history", "Exports history data to a CSV file", &HfMainWindow::exportHistory},
        {"&Joint and microcracks normal displacement", "Export joint and microcracks normal displacement",
         "Exports joint and microcracks normal displacement to a CSV file", &HfMainWindow::exportJointDisplacement},
        {"Matri&x (intact springs)...", "Export matrix location, matrix pressure and temperature",
         "Export matrix(intact springs) location, matrix pressure and temperature to a CSV file",
         &HfMainWindow::exportMatrix},
        {"&Microcracks ...",
         "Exports microcracks location, fluid pressure, reset counter, time create, proppant concentration, "
         "aperture and conductivity",
         "Exports microcracks location, fluid pressure, reset counter, time create, proppant concentration, "
         "aperture and conductivity to a CSV file",
         &HfMainWindow::exportMicrocracks},
        {"&Fluid nodes to FRACMAN ...", "Exports fluid nodes to a file in FRACMAN format",
         "Exports fluid nodes to a file in FRACMAN format", &HfMainWindow::exportFracman},
        {"&Microseismicity...", "Export Microseismicity (X,Y,Z, time, type, moment and magnitude)",
         "Export Microseismicity (X,Y,Z, time, type, moment and magnitude) to a CSV file",
         &HfMainWindow::exportAcousticEmissions},
        {"&Nodes", "Export nodes location, displacement and velocity",
         "Export nodes location, displacement and velocity to a CSV file", &HfMainWindow::exportNodes},
        {"&Pipes", "Export pipe location and flow rate", "Export pipe location and flow rate to a CSV file",
         &HfMainWindow::exportPipes},
        {"&Sub-lattice nodes", nullptr, "Export Sub-lattice nodes to a CSV file", &HfMainWindow::exportSBNodes},
        {"&Sub-lattice springs", nullptr, "Export Sub-lattice springs to a CSV file", &HfMainWindow::exportSBSprings},
    };
    for (const auto& e : exportEntries) {
        QAction* a = exports->addAction(QString::fromLatin1(e.text));
        // The two sub-lattice rows have a null tip. Skipping the call keeps Qt's default, which is
        // the entry's text without the mnemonic mark: "&Sub-lattice nodes" shows "Sub-lattice
        // nodes".
        if (e.tip) a->setToolTip(QString::fromLatin1(e.tip));
        a->setWhatsThis(QString::fromLatin1(e.help));
        connect(a, &QAction::triggered, this, e.signal);
    }
    file->addSeparator();
    addEntry(file, QStringLiteral("&Create export grid..."), QString(), QStringLiteral("Create export grid"), this,
             &HfMainWindow::createExportGrid);
    file->addSeparator();
    QMenu* imports = file->addMenu(QStringLiteral("&Import data..."));
    // The import counterpart of the export loop, written as a function because separators stand
    // between the groups. The lambda captures imports by reference, which holds because it is
    // called only within this method; the connection itself stores just the signal.
    auto importEntry = [&](const char* text, const char* tip, const char* help, WindowSignal signal) {
        QAction* a = imports->addAction(QString::fromLatin1(text));
        a->setToolTip(QString::fromLatin1(tip));
        a->setWhatsThis(QString::fromLatin1(help));
        connect(a, &QAction::triggered, this, signal);
    };
    importEntry("DFN from a file in &XML format", "Import DFN from a file in XML format",
                "Imports DFN joint sets from a XML file", &HfMainWindow::importDFN);
    importEntry("DFN from a file in &CSV (Morvel-Quill) format", "Import DFN from a file in ascii format",
                "Imports DFN joint sets from a CSV (Morvel-Quill) formatted file", &HfMainWindow::importJoints);
    importEntry("DFN from a file in &FRACMAN format", "DFN from a file in FRACMAN format",
                "Imports DFN joint sets from a FRACMAN file", &HfMainWindow::importFracman);
    imports->addSeparator();
    importEntry("DFN and Seams from a D&XF file", "Import DFN and Seams form a file DXF format",
                "Imports DFN and seams created in a DXF formatted file", &HfMainWindow::importDXFData);
    imports->addSeparator();
    importEntry("Tarqa3D Block Model (stresses and lithology)", "Import stresses and lithology from a Tarqa3D model",
                "Import stresses and lithology from a Tarqa3D model", &HfMainWindow::importTarqa3DBlockModel);
    imports->addSeparator();
    importEntry("Microseismic events", "Import microseismic events", "Import microseismic events from a .CSV file",
                &HfMainWindow::importMicroseismicEvents);
    file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("&Quit"));
    quit->setShortcut(QKeySequence());
    // through the close handling, which refuses while a run is on
    connect(quit, &QAction::triggered, this, [this] {
        // close() returns false when the close event is refused, and the program then goes on.
        // quit() is called explicitly, so the program ends even if another top-level window is
        // still open.
        if (close()) QCoreApplication::quit();
    });
}

// Switches state only and emits no start or stop signal, so it can be called to report a state
// without triggering a run. With running true, the nine listed actions and the spring reset go off
// and stop goes on; with false, the reverse.
void HfMainWindow::setSimulationRunning(bool running) {
    simulationRunning = running;
    for (QAction* a :
         {resetModelAction_, startSimulationAction_, newDatasetAction_, loadDatasetAction_, saveDatasetAction_,
          saveDatasetAsAction_, loadStateAction_, saveStateAction_, saveResultsAction_})
        enableAction(a, !running);
    enableAction(stopSimulationAction_, running);
    // Follows the start action, so it must come after the loop. Read earlier, it would pick up the
    // state from before this call.
    if (resetSpringCountersAction_ && startSimulationAction_)
        resetSpringCountersAction_->setEnabled(startSimulationAction_->isEnabled());
}

// Leaves the stop action and simulationRunning alone and does not consult them. Passing true while
// a run is on would therefore enable the start action again; setSimulationRunning is the call that
// keeps all of them in step.
void HfMainWindow::enableModelActions(bool enable) {
    for (QAction* a :
         {resetSpringCountersAction_, resetModelAction_, newDatasetAction_, loadDatasetAction_, saveDatasetAction_,
          saveDatasetAsAction_, startSimulationAction_, loadStateAction_, saveStateAction_, saveResultsAction_})
        enableAction(a, enable);
}

// The state is set before the signal. A directly connected receiver that cannot start may call
// setSimulationRunning(false) during the emit, and that has the last word; in the reverse order
// the window would be left showing a run.
void HfMainWindow::onStartSimulation() {
    setSimulationRunning(true);
    emit startSimulation();
}

void HfMainWindow::onStopSimulation() {
    // If recording is on, unchecking emits recordAVI(false) through toggled, so the recording is
    // ended before stopSimulation goes out. If it is already off, nothing is emitted.
    if (recordAviAction_) recordAviAction_->setChecked(false);
    // The window turns idle before the receivers of stopSimulation are called, so
    // isSimulationRunning() is already false for them.
    setSimulationRunning(false);
    emit stopSimulation();
}

// Stores the colour under the cluster's name and then passes it on. The data is written first, so
// directly connected receivers that read currentModelData find the new colour. Without model data
// the signal still goes out.
void HfMainWindow::onClusterColorChanged(QColor c, QString name) {
    if (currentModelData) {
        // Taken by reference, so the assignments below change the stored entry itself.
        auto& entry = currentModelData->clusterColors[name];
        entry.red = c.red();
        entry.green = c.green();
        entry.blue = c.blue();
        // The field receives QColor's alpha, where 0 is fully transparent and 255 is opaque.
        entry.transparency = c.alpha();
    }
    emit clusterColorChanged(c, name);
}

// Each arg() replaces the lowest-numbered marker still left, so the calls must keep the order
// title, major, minor. Width 3 with fill "0" pads the numbers: major 4 and minor 7 give "004-007".
void HfMainWindow::aboutGui() {
    QMessageBox::about(this, QStringLiteral("About Dravo"),
                       QStringLiteral("%1\nHydraulic fracturing in 3-D rock.\nFramework version %2-%3")
                           .arg(programTitle())
                           .arg(morvel3d::GuiInterface::getMajorVersion(), 3, 10, QChar('0'))
                           .arg(morvel3d::GuiInterface::getMinorVersion(), 3, 10, QChar('0')));
}

// Opened from the entry that adjustMenus puts into the About submenu. The box is modal, so the
// call returns when the user closes it. The notice is to stay complete: its condition (2) asks for
// it to be reproduced with binary distributions.
void HfMainWindow::aboutVoro() {
    QMessageBox::about(
        this, QStringLiteral("About Voro++"),
        QStringLiteral(
            "Voro++ Copyright (c) 2008, The Regents of the University of California, through Lawrence Berkeley "
            "National Laboratory (subject to receipt of any required approvals from the U.S. Dept. of Energy). "
            "All rights reserved.\n\n"
            "Redistribution and use in source and binary forms, with or without modification, are permitted "
            "provided that the following conditions are met: (1) Redistributions of source code must retain the "
            "above copyright notice, this list of conditions and the following disclaimer. (2) Redistributions in "
            "binary form must reproduce the above copyright notice, this list of conditions and the following "
            "disclaimer in the documentation and/or other materials provided with the distribution. (3) Neither "
            "the name of the University of California, Lawrence Berkeley National Laboratory, U.S. Dept. of "
            "Energy nor the names of its contributors may be used to endorse or promote products derived from "
            "this software without specific prior written permission.\n\n"
            "THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS \"AS IS\" AND ANY EXPRESS OR "
            "IMPLIED WARRANTIES, INCLUDING, BUT NOT LIMITED TO, THE IMPLIED WARRANTIES OF MERCHANTABILITY AND "
            "FITNESS FOR A PARTICULAR PURPOSE ARE DISCLAIMED. IN NO EVENT SHALL THE COPYRIGHT OWNER OR "
            "CONTRIBUTORS BE LIABLE FOR ANY DIRECT, INDIRECT, INCIDENTAL, SPECIAL, EXEMPLARY, OR CONSEQUENTIAL "
            "DAMAGES ARISING IN ANY WAY OUT OF THE USE OF THIS SOFTWARE, EVEN IF ADVISED OF THE POSSIBILITY OF "
            "SUCH DAMAGE."));
}

// The kernel's setting updates reach the form's operation of the same name.
namespace {
// Gives null both without a page and when the page has no form, so the relays need a single test.
// They ask again on every call and do not keep the pointer, so a form that appears later is found.
HfGui* formOf(HfPage* page) { return page ? page->form() : nullptr; }
} // namespace

// This and the relays below run the form's operation directly when there is a form. Without one
// the update is dropped, not queued, so a form created afterwards has to take its values from
// elsewhere.
void HfMainWindow::onUpdateJointPage() {
    if (HfGui* form = formOf(page_)) form->onUpdateJointPage();
}
void HfMainWindow::onUpdateHistoryPage() {
    if (HfGui* form = formOf(page_)) form->onUpdateHistoryPage();
}
void HfMainWindow::onUpdateSeamPage() {
    if (HfGui* form = formOf(page_)) form->onUpdateSeamPage();
}
void HfMainWindow::onUpdateFluidTimeStepFactor(const double& factor) {
    if (HfGui* form = formOf(page_)) form->onUpdateFluidTimeStepFactor(factor);
}
void HfMainWindow::onUpdateActivateMicroseismicity(bool active) {
    if (HfGui* form = formOf(page_)) form->onUpdateActivateMicroseismicity(active);
}
void HfMainWindow::onUpdateEventMinMag(const double& value) {
    if (HfGui* form = formOf(page_)) form->onUpdateEventMinMag(value);
}
void HfMainWindow::onUpdateThermalTimeStepFactor(const int& factor) {
    if (HfGui* form = formOf(page_)) form->onUpdateThermalTimeStepFactor(factor);
}
void HfMainWindow::onUpdateActivateSink(bool on) {
    if (HfGui* form = formOf(page_)) form->onUpdateActivateSink(on);
}
void HfMainWindow::onUpdateActivateMultistep(bool on) {
    if (HfGui* form = formOf(page_)) form->onUpdateActivateMultistep(on);
}
void HfMainWindow::onUpdateFluidMaxTimeStep(const double& value) {
    if (HfGui* form = formOf(page_)) form->onUpdateFluidMaxTimeStep(value);
}
// The slot is spelled with a small "a" after onUpdate, the form's operation with a capital one.
// Anything that connects by name has to use the spelling of the slot.
void HfMainWindow::onUpdateadvectionTimeStepFactor(const double& value) {
    if (HfGui* form = formOf(page_)) form->onUpdateAdvectionTimeStepFactor(value);
}
void HfMainWindow::onUpdateImplicitConvergenceFactor(const double& value) {
    if (HfGui* form = formOf(page_)) form->onUpdateImplicitConvergenceFactor(value);
}
void HfMainWindow::onUpdateSimpPressureDropRelaxFact(const double& factor) {
    if (HfGui* form = formOf(page_)) form->onUpdateSimpPressureDropRelaxFact(factor);
}
void HfMainWindow::onUpdateSimplifiedRelaxationFactor(const double& f) {
    if (HfGui* form = formOf(page_)) form->onUpdateSimplifiedRelaxationFactor(f);
}
// The step limit arrives as a double and is handed on without rounding or range check here.
void HfMainWindow::onUpdateSimplifiedMaxNoMechSteps(const double& f) {
    if (HfGui* form = formOf(page_)) form->onUpdateSimplifiedMaxNoMechSteps(f);
}
void HfMainWindow::onUpdateHistorySamplingInterval(const int& i) {
    if (HfGui* form = formOf(page_)) form->onUpdateHistorySamplingInterval(i);
}
// This and the next two slots carry no value. They only tell the form that a shared resource has
// changed, and the form's refresh operations, which have names of their own, do the rest.
void HfMainWindow::onRockPropertyChanged() {
    if (HfGui* form = formOf(page_)) form->refreshRockMaterials();
}
void HfMainWindow::onFluidPropertyChanged() {
    if (HfGui* form = formOf(page_)) form->populateFluidPropComboBoxes();
}
void HfMainWindow::onPermFunctionConductivityCurvesChanged() {
    if (HfGui* form = formOf(page_)) form->refreshConductivityCurves();
}
