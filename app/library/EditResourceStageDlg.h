#pragma once
// The stage-design library: add, edit (double click), delete (with the well
// stages that use the design), clone and import from another dataset, each
// changing the model at once; Close only ends the dialog. The table's
// stageDesignsChanged reports each change.

#include <QDialog>
#include <memory>

namespace Ui {
class EditResourceStageDlgClass;
}

class StageItem;

namespace morvellattice {
class ModelData;
}

class EditResourceStageDlg : public QDialog {
    Q_OBJECT

public:
    EditResourceStageDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent);
    ~EditResourceStageDlg() override;
    StageItem* item() const { return item_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void importFromDataset();
    void addStage();
    void deleteStage();
    void cloneStage();
    void acceptEntries() { accept(); }

private:
    [[maybe_unused]] morvellattice::ModelData* model_;
    StageItem* item_ = nullptr;
    std::unique_ptr<Ui::EditResourceStageDlgClass> ui_;
};
