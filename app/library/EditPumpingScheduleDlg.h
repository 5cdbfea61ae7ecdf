#pragma once
// The pumping-schedule library: add, edit (double click), delete and clone
// through EditPumpingScheduleItem, a new schedule from delimited text
// ("Import (text)", PumpingScheduleImportDlg) and the schedules of another
// dataset ("Import (XML)"; a taken name gets a clone name). Every change
// goes into the model at once; Close only ends the dialog. The imports
// append their rows and leave the change mark as it was.

#include "ui_EditPumpingScheduleDlg.h"

#include <QDialog>

class EditPumpingScheduleItem;

namespace morvellattice {
class ModelData;
}

class EditPumpingScheduleDlg : public QDialog {
    Q_OBJECT

public:
    EditPumpingScheduleDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent);
    ~EditPumpingScheduleDlg() override;

    Ui::PumpingScheduleItemsDlgClass ui;
    EditPumpingScheduleItem* item() const { return item_; }
    // Copies every pumping schedule of the project file fileName into the
    // library.
    void importFrom(const QString& fileName);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void on_okButton_clicked() { accept(); }
    void on_cloneBt_clicked();
    void on_deleteBt_clicked();
    void on_addBt_clicked();
    void on_importBt_clicked();
    void on_generateBt_clicked();

private:
    void importSchedules(const morvellattice::ModelData& other);

    morvellattice::ModelData* model_;
    EditPumpingScheduleItem* item_ = nullptr;
    bool fieldUnits_;
};
