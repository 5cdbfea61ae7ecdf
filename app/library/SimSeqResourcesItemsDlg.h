#pragma once
// The simulation-sequence library: add, edit (double click), delete, clone
// and import from another dataset, each changing the model at once; Close
// only ends the dialog. It opens only over a model with pumping schedules:
// otherwise the constructor warns, builds nothing and leaves ready false,
// and the caller does not show it.

#include <QDialog>
#include <memory>

namespace Ui {
class SimSeqResourcesItemsDlgClass;
}

class SimSequenceIResourcetem;

namespace morvellattice {
class ModelData;
}

class SimSeqResourcesItemsDlg : public QDialog {
    Q_OBJECT

public:
    SimSeqResourcesItemsDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent);
    ~SimSeqResourcesItemsDlg() override;
    bool ready = false;
    SimSequenceIResourcetem* item() const { return item_; }
    // Copies every library entry of the project file fileName into the library.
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
    SimSequenceIResourcetem* item_ = nullptr;
    std::unique_ptr<Ui::SimSeqResourcesItemsDlgClass> ui_;
};
