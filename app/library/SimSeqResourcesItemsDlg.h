#pragma once
// The simulation-sequence library: add, edit (double click), delete, clone
// and import from another dataset, each changing the model at once; Close
// only ends the dialog. It opens only over a model with pumping schedules:
// otherwise the constructor warns, builds nothing and leaves ready false,
// and the caller does not show it.

#include "ui_SimSeqResourcesItemsDlg.h"

#include <QDialog>

class SimSequenceIResourcetem;

namespace morvellattice {
class ModelData;
}

class SimSeqResourcesItemsDlg : public QDialog {
    Q_OBJECT

public:
    SimSeqResourcesItemsDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent);
    ~SimSeqResourcesItemsDlg() override;

    Ui::SimSeqResourcesItemsDlgClass ui;
    bool ready = false;
    SimSequenceIResourcetem* item() const { return item_; }
    // Copies every library entry of the project file fileName into the library.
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
    SimSequenceIResourcetem* item_ = nullptr;
};
