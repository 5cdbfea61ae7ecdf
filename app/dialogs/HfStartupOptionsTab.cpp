/*
 * Adds the run settings to the framework's startup page and hides two of that page's own controls.
 * The widgets write to copy_ through the slots, and apply puts the whole copy into the main
 * window's settings. Without settings the constructor stops early, and apply then does the
 * framework's part alone.
 */
#include "HfStartupOptionsTab.h"

#include "ui_HfStartupOptionsTab.h"

#include "cycle/LatticeInterface.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

HfStartupOptionsTab::HfStartupOptionsTab(morvel3d::MorvelMainWindow* mainWindow, StartupRunSettings* settings,
                                         QWidget* parent)
    : MorvelStartupOptionsTab(mainWindow, parent), settings_(settings) {
    copy_.autosave = false;
    if (!settings_) return;
    // The lookup takes the first group box found and checks its title. It runs before this page
    // adds its own rows, so it can only meet the framework's widgets; the check box lookup below
    // relies on the same order.
    if (auto* project = findChild<QGroupBox*>(); project && project->title() == QLatin1String("Project")) {
        project->setEnabled(false);
        project->hide();
    }
    if (auto* splash = findChild<QCheckBox*>(); splash && splash->text() == QLatin1String("Splash Screen")) {
        splash->setEnabled(false);
        splash->hide();
    }
    copy_ = *settings_;
    ui_ = std::make_unique<Ui::HfStartupOptionsTab>();
    auto* rows = new QWidget(this);
    ui_->setupUi(rows);
    innerLayout()->addWidget(rows);
    ui_->autosaveChk->setChecked(copy_.autosave);
    ui_->intervalSb->setValue(copy_.refreshInterval);
    // The position in this list is the stored refreshType, 0 for time and 1 for step count, so a
    // translation must keep the order and the single comma. Filling an empty box selects entry 0;
    // were the slot already connected, that would overwrite copy_.refreshType before the next line
    // reads it.
    ui_->intervalTypeCb->addItems(tr("Time(ms),Step count").split(QLatin1Char(',')));
    ui_->intervalTypeCb->setCurrentIndex(copy_.refreshType);
    ui_->threadsSb->setValue(copy_.threads);
    connect(ui_->autosaveChk, &QCheckBox::toggled, this, &HfStartupOptionsTab::setAutosave);
    connect(ui_->intervalSb, QOverload<int>::of(&QSpinBox::valueChanged), this, &HfStartupOptionsTab::setInterval);
    connect(ui_->intervalTypeCb, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HfStartupOptionsTab::setIntervalType);
    connect(ui_->threadsSb, QOverload<int>::of(&QSpinBox::valueChanged), this, &HfStartupOptionsTab::setNoThreads);
}

HfStartupOptionsTab::~HfStartupOptionsTab() = default;

void HfStartupOptionsTab::apply(morvel::IProgram* program) {
    MorvelStartupOptionsTab::apply(program);
    if (!settings_) return;
    *settings_ = copy_;
    // the refresh values reach the kernel at the next start of a run
    if (morvellattice::LatticeInterface* facade = morvellattice::LatticeInterface::me_)
        facade->setNoThreads(copy_.threads);
}
