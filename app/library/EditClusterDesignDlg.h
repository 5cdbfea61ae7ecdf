#pragma once
// The cluster-design library: add, edit (double click), delete, clone and
// import from another dataset (each design with its installed joint), each
// changing the model at once; Close only ends the dialog.

#include <QDialog>
#include <memory>

namespace Ui {
class ClusterDesignItemsDlgClass;
}

class EditClusterDesignItem;

namespace morvellattice {
class ModelData;
}

class EditClusterDesignDlg : public QDialog {
    Q_OBJECT

public:
    EditClusterDesignDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent);
    ~EditClusterDesignDlg() override;
    EditClusterDesignItem* item() const { return item_; }
    // Copies every cluster design of the project file fileName into the library.
    void importFrom(const QString& fileName);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void acceptEntries() { accept(); }
    void cloneSelected();
    void deleteSelected();
    void addItem();
    void importFromDataset();

private:
    void importRecords(const morvellattice::ModelData& other);

    morvellattice::ModelData* model_;
    EditClusterDesignItem* item_ = nullptr;
    std::unique_ptr<Ui::ClusterDesignItemsDlgClass> ui_;
};
