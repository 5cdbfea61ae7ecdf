#include "InjectionSequenceWellStageDlg.h"

#include "model/ModelData.h"

#include <QSet>

InjectionSequenceWellStageDlg::InjectionSequenceWellStageDlg(bool editable, morvellattice::ModelData* model,
                                                             const QString& well, const QString& stage, QWidget* parent)
    : QDialog(parent), model_(model) {
    ui.setupUi(this);
    ui.saveBt->setEnabled(editable);
    // The first name inserted becomes current and lists its stages.
    if (model_)
        for (const morvellattice::HfBorehole& borehole : model_->boreholes)
            ui.wellNameCb->addItem(borehole.name);
    on_wellNameCb_currentIndexChanged(well);
    wellName = well;
    stageName = stage;
    if (wellName.isEmpty() && model_ && !model_->boreholes.empty()) wellName = model_->boreholes.front().name;
    ui.wellNameCb->setCurrentIndex(ui.wellNameCb->findText(wellName));
    ui.stageNameCb->setCurrentIndex(ui.stageNameCb->findText(stageName));
}

void InjectionSequenceWellStageDlg::on_saveBt_clicked() {
    accept();
    wellName = ui.wellNameCb->currentText();
    stageName = ui.stageNameCb->currentText();
}

// The distinct non-empty stage names of the well's segments and clusters;
// an unknown well keeps the list as it is.
void InjectionSequenceWellStageDlg::on_wellNameCb_currentIndexChanged(const QString& well) {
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
        ui.stageNameCb->clear();
        ui.stageNameCb->addItems(stages);
        return;
    }
}
