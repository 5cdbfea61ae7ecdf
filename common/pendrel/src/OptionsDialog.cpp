/*
 * Builds a dialog around a tool box, lets the hook's listeners fill it during construction, and
 * passes the buttons on to the collected tabs. addTab enters a page both in the tool box and in
 * tabs_, so run visits the pages in the order they were added. accept and reject finish their pass
 * before the base class closes the dialog.
 */
#include "OptionsDialog.h"

#include "MorvelMainWindow.h"
#include "OptionsDialogHook.h"
#include "OptionsTab.h"

#include "brandol/Application.h"

#include "cassel/ProgramAccess.h"

#include "ui_OptionsDialog.h"

#include <QIcon>
#include <QToolBox>

namespace morvel3d {

OptionsDialog::OptionsDialog(MorvelMainWindow* mainWindow)
    : QDialog(mainWindow), ui_(std::make_unique<Ui::OptionsDialog>()) {
    ui_->setupUi(this);
    const QFontMetrics metrics(font());
    setMinimumSize(65 * metrics.averageCharWidth(), 35 * metrics.height());
    setWindowTitle(Application::getDialogTitle() + tr(" Options"));
    ui_->pages->hide();
    // Listeners call addTab from here, which uses ui_->pages, so setupUi has to run first.
    if (OptionsDialogHook::global_) emit OptionsDialogHook::global_->optionsDialog(this);
    connect(ui_->ok, &QPushButton::pressed, this, &OptionsDialog::accept);
    connect(ui_->cancel, &QPushButton::pressed, this, &OptionsDialog::reject);
    connect(ui_->apply, &QPushButton::pressed, this, &OptionsDialog::apply);
    ui_->pages->show();
}

OptionsDialog::~OptionsDialog() = default;

QToolBox* OptionsDialog::toolBox() const { return ui_->pages; }

void OptionsDialog::addTab(OptionsTab* tab) {
    tab->hide();
    const int index = ui_->pages->insertItem(-1, tab, QIcon(), tab->getTitle());
    ui_->pages->setItemToolTip(index, tab->getDescription());
    QIcon icon;
    // The open page (On) gets getIconName and a closed one (Off) getSelectedIconName, in line with
    // the "active" and "normal" defaults in OptionsTab.
    icon.addPixmap(QPixmap(tab->getIconName()), QIcon::Normal, QIcon::On);
    icon.addPixmap(QPixmap(tab->getSelectedIconName()), QIcon::Normal, QIcon::Off);
    ui_->pages->setItemIcon(index, icon);
    tabs_ << tab;
}

void OptionsDialog::run(Pass pass) {
    ClaimProgram claim(ProgramAccess::noTimeout);
    morvel::IProgram* program = claim.program();
    for (OptionsTab* tab : tabs_) {
        if (pass == Pass::Apply)
            tab->apply(program);
        else
            tab->cancel(program);
    }
}

void OptionsDialog::accept() {
    run(Pass::Apply);
    QDialog::accept();
}

void OptionsDialog::reject() {
    run(Pass::Cancel);
    QDialog::reject();
}

void OptionsDialog::apply() { run(Pass::Apply); }

} // namespace morvel3d
