#pragma once
// The rock-material library: add, edit (double click), delete, clone and
// import from another dataset, each changing the model at once; Close only
// ends the dialog. The item's materialPropertyChanged tells of the
// dialog's own changes once, when it closes.

#include "LibraryTableDlg.h"

#include <memory>

namespace Ui {
class EditMaterialsDlgClass;
}

class EditRockGuiItem;

class EditRockDlg : public LibraryTableDlg {
    Q_OBJECT

public:
    EditRockDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent);
    ~EditRockDlg() override;
    EditRockGuiItem* item() const { return item_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void importRecords(morvellattice::ModelData& other) override;

    EditRockGuiItem* item_ = nullptr;
    std::unique_ptr<Ui::EditMaterialsDlgClass> ui_;
};
