#pragma once
// The fluid library: add, edit (double click), delete and clone, each
// changing the model at once; Close only ends the dialog. The parent's
// onFluidPropertyChanged() hears of the changes once, when it closes.

#include "ui_EditFluidDlg.h"

#include <QDialog>

class EditFluidGuiItem;

namespace morvellattice {
class ModelData;
}

class EditFluidDlg : public QDialog {
    Q_OBJECT

public:
    EditFluidDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent);
    ~EditFluidDlg() override;

    Ui::EditFluidDlgClass ui;
    EditFluidGuiItem* item() const { return item_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void on_addBt_clicked();
    void on_deleteBt_clicked();
    void on_cloneBt_clicked();
    void on_okButton_clicked() { accept(); }

private:
    morvellattice::ModelData* model_;
    EditFluidGuiItem* item_ = nullptr;
};
