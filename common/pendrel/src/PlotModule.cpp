#include "PlotModule.h"

#include "DisplayOptionsTab.h"
#include "GlobalPlotPageProperties.h"
#include "MovieOptionsTab.h"
#include "OptionsDialog.h"
#include "OptionsDialogHook.h"
#include "PlotPage.h"
#include "PlotPageProperties.h"

namespace morvel3d {

PlotModule* PlotModule::global_ = nullptr;

PlotModule::PlotModule(QObject* parent)
    : GuiModule(parent), defaults_(new PlotPageProperties(this, true)),
      global_properties_(new GlobalPlotPageProperties(this, false)) {
    global_ = this;
    if (OptionsDialogHook::global_)
        connect(OptionsDialogHook::global_, &OptionsDialogHook::optionsDialog, this, &PlotModule::optionsDialog);
}

PlotModule::~PlotModule() {
    delete defaults_;
    delete global_properties_;
    if (global_ == this) global_ = nullptr;
}

void PlotModule::prune() const { pages_.removeAll(QPointer<PlotPage>()); }

int PlotModule::getNumberOfPlotPages() const {
    prune();
    return pages_.size();
}

PlotPage* PlotModule::getPlotPage(int index) const {
    prune();
    return index >= 0 && index < pages_.size() ? pages_[index].data() : nullptr;
}

void PlotModule::addPlotPage(PlotPage* page) {
    if (page && !pages_.contains(page)) pages_ << page;
}

void PlotModule::optionsDialog(OptionsDialog* dialog) {
    dialog->addTab(new DisplayOptionsTab);
    dialog->addTab(new MovieOptionsTab);
}

} // namespace morvel3d
