#pragma once
// The rock-material library: add, edit (double click), delete, clone and
// import from another dataset, each changing the model at once; Close only
// ends the dialog. The parent's onRockPropertyChanged() hears of the
// dialog's own changes once, when it closes.

#include "ui_EditRockDlg.h"

#include "LibraryTableDlg.h"

class EditRockGuiItem;

namespace morvellattice {
class ModelData;
}

class EditRockDlg : public LibraryTableDlg {
    Q_OBJECT

public:
    EditRockDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent);
    ~EditRockDlg() override;

    Ui::EditMaterialsDlgClass ui;
    EditRockGuiItem* item() const { return item_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void importRecords(morvellattice::ModelData& other) override;

    EditRockGuiItem* item_ = nullptr;
};
