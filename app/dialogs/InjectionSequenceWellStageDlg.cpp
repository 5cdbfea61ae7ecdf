/*
 * Fills a well combo from the model's boreholes and a stage combo from the well selected in it,
 * then hands the choice back through two public strings. Changing the well refills the stage list
 * through selectWell, so the constructor selects the well before the stage. A caller runs exec()
 * and reads the strings after acceptance; until then they hold what the dialog was opened with, or
 * the first borehole's name when no well was given.
 */
#include "InjectionSequenceWellStageDlg.h"

#include "ui_InjectionSequenceWellStageDlg.h"

#include "model/ModelData.h"

#include <QSet>

InjectionSequenceWellStageDlg::InjectionSequenceWellStageDlg(bool editable, morvellattice::ModelData* model,
                                                             const QString& well, const QString& stage, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::InjectionSequenceWellStageDlgClass>()), model_(model) {
    ui_->setupUi(this);
    connect(ui_->saveBt, &QPushButton::clicked, this, &InjectionSequenceWellStageDlg::saveAndClose);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->wellNameCb, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { selectWell(ui_->wellNameCb->itemText(index)); });
    ui_->saveBt->setEnabled(editable);
    // The first name inserted becomes current and lists its stages.
    if (model_)
        for (const morvellattice::HfBorehole& borehole : model_->boreholes)
            ui_->wellNameCb->addItem(borehole.name);
    selectWell(well);
    wellName = well;
    stageName = stage;
    if (wellName.isEmpty() && model_ && !model_->boreholes.empty()) wellName = model_->boreholes.front().name;
    // A name the combo lacks gives index -1, which leaves nothing selected. The stage has to come
    // second, because a change of well clears and refills the stage combo.
    ui_->wellNameCb->setCurrentIndex(ui_->wellNameCb->findText(wellName));
    ui_->stageNameCb->setCurrentIndex(ui_->stageNameCb->findText(stageName));
}

InjectionSequenceWellStageDlg::~InjectionSequenceWellStageDlg() = default;

void InjectionSequenceWellStageDlg::saveAndClose() {
    // accept() hides the dialog, but exec() returns only after this slot has finished, so its
    // caller still sees the strings set below.
    accept();
    wellName = ui_->wellNameCb->currentText();
    stageName = ui_->stageNameCb->currentText();
}

// The distinct non-empty stage names of the well's segments and clusters;
// an unknown well keeps the list as it is.
void InjectionSequenceWellStageDlg::selectWell(const QString& well) {
    if (!model_) return;
    for (const morvellattice::HfBorehole& borehole : model_->boreholes) {
        if (borehole.name != well) continue;
        QStringList stages;
        const auto note = [&stages](const QString& s) {
            if (!s.isEmpty() && !stages.contains(s)) stages << s;
        };
        for (const morvellattice::Segment& segment : borehole.segments) {
            note(segment.tunnelStageName);
            for (const morvellattice::ClusterSpecification& cluster : segment.clusters)
                note(cluster.stageName);
        }
        ui_->stageNameCb->clear();
        ui_->stageNameCb->addItems(stages);
        return;
    }
}
