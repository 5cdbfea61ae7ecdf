#pragma once
// The pumping-schedule library: add, edit (double click), delete and clone
// through EditPumpingScheduleItem, a new schedule from delimited text
// ("Import (text)", PumpingScheduleImportDlg) and the schedules of another
// dataset ("Import (XML)"; a taken name gets a clone name). Every change
// goes into the model at once; Close only ends the dialog. The imports
// append their rows and leave the change mark as it was.

#include <QDialog>
#include <memory>

namespace Ui {
class PumpingScheduleItemsDlgClass;
}

class EditPumpingScheduleItem;

namespace morvellattice {
class ModelData;
}

class EditPumpingScheduleDlg : public QDialog {
    Q_OBJECT

public:
    EditPumpingScheduleDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent);
    ~EditPumpingScheduleDlg() override;
    EditPumpingScheduleItem* item() const { return item_; }
    // Copies every pumping schedule of the project file fileName into the
    // library.
    void importFrom(const QString& fileName);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void acceptEntries() { accept(); }
    void cloneSelected();
    void deleteSelected();
    void addItem();
    void importFromDataset();
    void generateSchedule();

private:
    void importSchedules(const morvellattice::ModelData& other);

    morvellattice::ModelData* model_;
    EditPumpingScheduleItem* item_ = nullptr;
    bool fieldUnits_;
    std::unique_ptr<Ui::PumpingScheduleItemsDlgClass> ui_;
};
