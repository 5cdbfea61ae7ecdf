/*
 * Builds the project page and joins its parts: the form's edits go to the model manager as
 * signals, and the manager's reset and update signals come back through the page's slots to the
 * form. The form works directly on globalModelData, which the page only points to and does not
 * delete. The manager belongs to the project object and also receives the movie recorder, so the
 * order of destruction matters.
 */
#include "HfPage.h"

#include "HfMainWindow.h"

#include "form/HfGui.h"
#include "form/ResolutionDomainGuiItem.h"

#include "model/Hf.h"
#include "model/ModelGlobals.h"
#include "model/ModelInterface.h"
#include "model/ModelManager.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QResizeEvent>

HfPage::HfPage(QWidget* parent) : Page(true, parent) {
    setPageTitle(QStringLiteral("Dravo Controls"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    hf_ = new Hf(parent);
    model_ = &globalModelData;
    form_ = new HfGui(model_, this);
    ModelManager* manager = hf_->manager();
    connect(manager, &ModelManager::resetGui, this, &HfPage::resetGui);
    connect(manager, &ModelManager::updateModelData, this, &HfPage::updateModelData);
    connect(form_, &HfGui::createPerfTunnelResolution, manager, &ModelManager::onCreatePerfTunnelResolution);
    connect(form_, &HfGui::setChanged, manager, &ModelManager::setChanged);
    connect(form_, &HfGui::buildSimulationSequence, manager, &ModelManager::onBuildSimulationSequence);
    // the batch steps' own lists of resolution domains follow the model's
    if (ResolutionSpecGuiItem* domains = form_->resolutionController()) {
        connect(domains, &ResolutionSpecGuiItem::domainAppended, manager, &ModelManager::appendToBatchItems);
        connect(domains, &ResolutionSpecGuiItem::domainRemoved, manager, &ModelManager::deleteVARFromBatchItems);
    }
    // The main window's lock of the simulation settings; the form cannot
    // see the window's class.
    movie_ = new ModelInterface();
    // With a parent of another class the cast gives null: the page still works, but without the
    // settings lock and without the record action being unchecked when recording stops.
    if (auto* window = qobject_cast<HfMainWindow*>(parent)) {
        connect(window, &HfMainWindow::enableSimulationVariables, form_, &HfGui::onEnableSimulationVariables);
        connect(movie_, &ModelInterface::recordingStopped, window, [window] {
            if (QAction* record = window->recordAviAction()) record->setChecked(false);
        });
    }
    manager->setMovieInterface(movie_);
}

HfPage::~HfPage() {
    // The form and the recorder must still be alive here, as the manager refers to both while the
    // project closes.
    delete hf_;
    hf_ = nullptr;
    delete movie_;
    movie_ = nullptr;
    delete form_;
    form_ = nullptr;
}

void HfPage::addToolBarActions(QWidget* toolBar) {
    if (!toolBar) return;
    if (mainWindowInstance) toolBar->addActions(mainWindowInstance->modelActions());
    // Each call makes a new separator, owned by the tool bar it was made for.
    auto* separator = new QAction(toolBar);
    separator->setSeparator(true);
    toolBar->addAction(separator);
}

void HfPage::resetGui() {
    if (form_) form_->resetGui();
}

void HfPage::updateModelData() {
    if (form_) form_->updateModelData();
}

void HfPage::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    // sendEvent delivers at once, while the event is still valid; it passes on the notice but does
    // not itself resize the form.
    if (form_) QApplication::sendEvent(form_, event);
}
