#pragma once
// The simulation-sequence library: add, edit (double click), delete, clone
// and import from another dataset, each changing the model at once; Close
// only ends the dialog. It opens only over a model with pumping schedules:
// otherwise the constructor warns, builds nothing and leaves ready false,
// and the caller does not show it.

#include "LibraryTableDlg.h"

#include <memory>

namespace Ui {
class SimSeqResourcesItemsDlgClass;
}

class SimSequenceIResourcetem;

class SimSeqResourcesItemsDlg : public LibraryTableDlg {
    Q_OBJECT

public:
    SimSeqResourcesItemsDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent);
    ~SimSeqResourcesItemsDlg() override;
    bool ready = false;
    SimSequenceIResourcetem* item() const { return item_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void importRecords(morvellattice::ModelData& other) override;

    SimSequenceIResourcetem* item_ = nullptr;
    std::unique_ptr<Ui::SimSeqResourcesItemsDlgClass> ui_;
};
