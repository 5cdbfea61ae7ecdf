#pragma once
// The stage-design library: add, edit (double click), delete (with the well
// stages that use the design), clone and import from another dataset, each
// changing the model at once; Close only ends the dialog. The table's
// stageDesignsChanged reports each change.

#include "ui_EditResourceStageDlg.h"

#include <QDialog>

class StageItem;

namespace morvellattice {
class ModelData;
}

class EditResourceStageDlg : public QDialog {
    Q_OBJECT

public:
    EditResourceStageDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent);
    ~EditResourceStageDlg() override;

    Ui::EditResourceStageDlgClass ui;
    StageItem* item() const { return item_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void on_stagesImportBt_clicked();
    void on_stagesAddBt_clicked();
    void on_stagesDeleteBt_clicked();
    void on_stagesCloneBt_clicked();
    void on_okButton_clicked() { accept(); }

private:
    [[maybe_unused]] morvellattice::ModelData* model_;
    StageItem* item_ = nullptr;
};
