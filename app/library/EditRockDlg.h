#pragma once
// The rock-material library: add, edit (double click), delete, clone and
// import from another dataset, each changing the model at once; Close only
// ends the dialog. The item's materialPropertyChanged tells of the
// dialog's own changes once, when it closes.

#include <QDialog>
#include <memory>

namespace Ui {
class EditMaterialsDlgClass;
}

class EditRockGuiItem;

namespace morvellattice {
class ModelData;
}

class EditRockDlg : public QDialog {
    Q_OBJECT

public:
    EditRockDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent);
    ~EditRockDlg() override;
    EditRockGuiItem* item() const { return item_; }
    // Copies every material of the project file fileName into the library.
    void importFrom(const QString& fileName);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void addItem();
    void deleteSelected();
    void cloneSelected();
    void acceptEntries() { accept(); }
    void importFromDataset();

private:
    void importRecords(morvellattice::ModelData& other);

    morvellattice::ModelData* model_;
    EditRockGuiItem* item_ = nullptr;
    std::unique_ptr<Ui::EditMaterialsDlgClass> ui_;
};
