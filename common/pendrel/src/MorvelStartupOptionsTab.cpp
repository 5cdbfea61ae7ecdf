/*
 * Shows the splash switch and the start-up choice and writes them back when the options are
 * applied. The constructor copies both from the application, and the controls then change only
 * these copies. Until apply() runs, the application keeps its old values.
 */
#include "MorvelStartupOptionsTab.h"

#include "MorvelApplication.h"

#include "ui_MorvelStartupOptionsTab.h"

#include <QButtonGroup>

namespace morvel3d {

MorvelStartupOptionsTab::MorvelStartupOptionsTab(MorvelMainWindow* mainWindow, QWidget* parent)
    : OptionsTab(parent), ui_(std::make_unique<Ui::MorvelStartupOptionsTab>()), mainWindow_(mainWindow) {
    if (MorvelApplication* app = MorvelApplication::instance) {
        splash_ = app->isSplashEnabled();
        project_ = app->startupProjectChoice();
    }
    ui_->setupUi(this);
    auto* group = new QButtonGroup(this);
    // The ids are the choice numbers that runStartupDialog acts on, so they must stay in step. No
    // button has 2; with that choice none is checked.
    group->addButton(ui_->showDialog, 0);
    group->addButton(ui_->mostRecent, 1);
    group->addButton(ui_->startNew, 3);
    group->addButton(ui_->doNothing, 4);
    if (QAbstractButton* b = group->button(project_)) b->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, &MorvelStartupOptionsTab::setProject);
    ui_->splash->setChecked(splash_);
    connect(ui_->splash, &QCheckBox::toggled, this, &MorvelStartupOptionsTab::setSplash);
}

MorvelStartupOptionsTab::~MorvelStartupOptionsTab() = default;

QVBoxLayout* MorvelStartupOptionsTab::innerLayout() const { return ui_->inner; }

void MorvelStartupOptionsTab::apply(morvel::IProgram*) {
    if (MorvelApplication* app = MorvelApplication::instance) {
        app->setSplashEnabled(splash_);
        app->setStartupProjectChoice(project_);
    }
}

} // namespace morvel3d
