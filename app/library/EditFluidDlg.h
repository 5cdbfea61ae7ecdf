#pragma once
// The fluid library: add, edit (double click), delete and clone, each
// changing the model at once; Close only ends the dialog. The item's
// fluidPropertyChanged tells of the changes once, when the dialog closes.

#include <QDialog>
#include <memory>

namespace Ui {
class EditFluidDlgClass;
}

class EditFluidGuiItem;

namespace morvellattice {
class ModelData;
}

class EditFluidDlg : public QDialog {
    Q_OBJECT

public:
    EditFluidDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent);
    ~EditFluidDlg() override;
    EditFluidGuiItem* item() const { return item_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void addItem();
    void deleteSelected();
    void cloneSelected();
    void acceptEntries() { accept(); }

private:
    morvellattice::ModelData* model_;
    EditFluidGuiItem* item_ = nullptr;
    std::unique_ptr<Ui::EditFluidDlgClass> ui_;
};
