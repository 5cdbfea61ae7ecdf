/*
 * Connects the pumping-schedule form to its table controller and brings in schedules from text or
 * from another dataset. Adding, editing, cloning and deleting are left to the controller. The
 * import paths instead write to the model's schedule map themselves and then have the controller
 * append a matching row, so map and table must be kept in step here.
 */
#include "EditPumpingScheduleDlg.h"
#include "ui_EditPumpingScheduleDlg.h"

#include "DatasetImport.h"
#include "EditPumpingScheduleItem.h"
#include "RecordEntry.h"

#include "dialogs/PumpingScheduleImportDlg.h"
#include "model/ModelData.h"

#include <QCoreApplication>

using morvellattice::PumpingSchedule;

EditPumpingScheduleDlg::EditPumpingScheduleDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent)
    : QDialog(parent), model_(model), fieldUnits_(fieldUnits),
      ui_(std::make_unique<Ui::PumpingScheduleItemsDlgClass>()) {
    ui_->setupUi(this);
    connect(ui_->okButton, &QPushButton::clicked, this, &EditPumpingScheduleDlg::acceptEntries);
    connect(ui_->cloneBt, &QPushButton::clicked, this, &EditPumpingScheduleDlg::cloneSelected);
    connect(ui_->deleteBt, &QPushButton::clicked, this, &EditPumpingScheduleDlg::deleteSelected);
    connect(ui_->addBt, &QPushButton::clicked, this, &EditPumpingScheduleDlg::addItem);
    connect(ui_->importBt, &QPushButton::clicked, this, &EditPumpingScheduleDlg::importFromDataset);
    connect(ui_->generateBt, &QPushButton::clicked, this, &EditPumpingScheduleDlg::generateSchedule);
    item_ = new EditPumpingScheduleItem(model, fieldUnits, this);
    // A direct connection runs editRow inside the double click, while the index it receives is
    // still current.
    connect(ui_->pumpingScheduleTableView, &QTableView::doubleClicked, item_, &EditPumpingScheduleItem::editRow,
            Qt::DirectConnection);
    item_->setupTable(ui_->pumpingScheduleTableView);
    item_->populate();
}

// The controller goes first, while the dialog is whole.
EditPumpingScheduleDlg::~EditPumpingScheduleDlg() { delete item_; }

void EditPumpingScheduleDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // No controller or no view yet means there is nothing to size; otherwise the table stays 10
    // pixels narrower than the dialog.
    if (item_ && item_->view()) item_->view()->resize(width() - 10, height());
}

void EditPumpingScheduleDlg::cloneSelected() { item_->cloneRows(); }
void EditPumpingScheduleDlg::deleteSelected() { item_->deleteRows(); }
void EditPumpingScheduleDlg::addItem() { item_->addRow(); }

void EditPumpingScheduleDlg::generateSchedule() {
    if (!model_) return;
    // The dialog fills this local schedule, so cancelling leaves the library untouched.
    PumpingSchedule schedule;
    PumpingScheduleImportDlg dialog(model_, &schedule, fieldUnits_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // insert does not overwrite: if the name is already a key, the stored schedule stays and no
    // row is added, which keeps one row per key.
    if (model_->pumpingSchedules.insert({schedule.name.toUtf8().toStdString(), schedule}).second)
        item_->appendRecordRow(schedule);
}

void EditPumpingScheduleDlg::importFromDataset() {
    // Holds the other dataset only for this call; importSchedules copies what it takes, so nothing
    // refers to it afterwards.
    morvellattice::ModelData other;
    if (readOtherDataset(this, other)) importSchedules(other);
}

void EditPumpingScheduleDlg::importFrom(const QString& fileName) {
    morvellattice::ModelData other;
    if (readDatasetFile(fileName, other)) importSchedules(other);
}

// In the other file's key order, below the rows there; a taken name gets a
// clone name, numbered on while it is still taken (the clock's millisecond
// repeats within one import).
void EditPumpingScheduleDlg::importSchedules(const morvellattice::ModelData& other) {
    if (!model_) return;
    auto& library = model_->pumpingSchedules;
    for (const auto& [key, imported] : other.pumpingSchedules) {
        // Lets pending events run between schedules, so the window keeps repainting during a long
        // import.
        QCoreApplication::processEvents();
        PumpingSchedule schedule = imported;
        std::string newKey = key;
        // A free key skips the loop and is kept. For a taken key "A" the first try is
        // cloneName("A"), the next cloneName("A-2"), then cloneName("A-3"), until one is free.
        for (int n = 1; library.count(newKey); ++n)
            newKey = cloneName(n == 1 ? key : key + "-" + std::to_string(n));
        // The name must equal the key, because the controller finds a record again from the name
        // in its row.
        schedule.name = QString::fromStdString(newKey);
        library.insert({newKey, schedule});
        item_->appendRecordRow(schedule);
    }
}
