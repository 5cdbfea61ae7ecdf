#pragma once
// One entry of the model's simulation-sequence library: the form of
// SimSequenceDlg without the resolution domains (the entry keeps its own
// untouched) and with entries that name no wells or stages. Save checks the
// entries' order and writes the record; it does not mark the dataset
// changed, the library's table does.

#include "SimSequenceDlg.h"

#include <QDialog>
#include <QModelIndex>

#include <memory>

namespace Ui {
class SimSequenceResourceDlgClass;
}

class SimSequenceResourceDlg : public QDialog {
    Q_OBJECT

public:
    SimSequenceResourceDlg(bool editable, bool fieldUnits, morvellattice::ModelData* model,
                           morvellattice::SimSequence* record, QWidget* parent = nullptr);
    ~SimSequenceResourceDlg() override;

    PumpingSchedule2SimSeqItem* entryItem() const { return item_; }

public slots:
    void updatePumpTime(const QModelIndex& = QModelIndex());

private:
    void saveAndClose();

private:
    using Form = SimSequenceForm<Ui::SimSequenceResourceDlgClass>;

    std::unique_ptr<Ui::SimSequenceResourceDlgClass> ui_;
    morvellattice::SimSequence* record_;
    PumpingSchedule2SimSeqItem* item_ = nullptr;
};
