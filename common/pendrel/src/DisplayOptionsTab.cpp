/*
 * Lets the user edit copies of the page defaults and global properties, so that changes reach the
 * shared objects through apply alone.
 */
#include "DisplayOptionsTab.h"

#include "GlobalPlotPageProperties.h"
#include "PlotPageProperties.h"

#include "cassel/AttributeWidget.h"

#include <QLabel>
#include <QVBoxLayout>

namespace morvel3d {

DisplayOptionsTab::DisplayOptionsTab()
    : page_(new PlotPageProperties(this, false)), global_(new GlobalPlotPageProperties(this, true)) {
    // The values are copied before the controls are built from them. Where a shared object does
    // not exist, the copy keeps the values it was constructed with.
    if (PlotPageProperties::default_) page_->copy(PlotPageProperties::default_);
    if (GlobalPlotPageProperties::global_) global_->copy(GlobalPlotPageProperties::global_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new QLabel(tr("Display Settings"), this));
    auto* pagePanel = new AttributeWidgetContainer(this);
    layout->addWidget(pagePanel);
    page_->addControls(pagePanel->box()->content(), true);
    layout->addWidget(new QLabel(tr("Global Settings"), this));
    auto* globalPanel = new AttributeWidgetContainer(this);
    layout->addWidget(globalPanel);
    global_->addControls(globalPanel->box()->content(), true);
}

// Copies in the opposite direction to the constructor. The working copies stay, so apply can run
// repeatedly.
void DisplayOptionsTab::apply(morvel::IProgram*) {
    if (PlotPageProperties::default_) PlotPageProperties::default_->copy(page_);
    if (GlobalPlotPageProperties::global_) GlobalPlotPageProperties::global_->copy(global_);
}

} // namespace morvel3d
