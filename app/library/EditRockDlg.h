#pragma once
// The rock-material library: add, edit (double click), delete, clone and
// import from another dataset, each changing the model at once; Close only
// ends the dialog. The parent's onRockPropertyChanged() hears of the
// dialog's own changes once, when it closes.

#include "ui_EditRockDlg.h"

#include <QDialog>

class EditRockGuiItem;

namespace morvellattice {
class ModelData;
}

class EditRockDlg : public QDialog {
    Q_OBJECT

public:
    EditRockDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent);
    ~EditRockDlg() override;

    Ui::EditMaterialsDlgClass ui;
    EditRockGuiItem* item() const { return item_; }
    // Copies every material of the project file fileName into the library.
    void importFrom(const QString& fileName);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void on_addBt_clicked();
    void on_deleteBt_clicked();
    void on_cloneBt_clicked();
    void on_okButton_clicked() { accept(); }
    void on_importBt_clicked();

private:
    void importRecords(morvellattice::ModelData& other);

    morvellattice::ModelData* model_;
    EditRockGuiItem* item_ = nullptr;
};
