#pragma once
// A new pumping schedule from delimited text, one row per line. The user
// names the text columns by dropping caption labels on the table (in drop
// order; "Skip" ignores a column) and picks a conversion per quantity;
// Paste reads the clipboard, Import a file (through the clipboard), and a
// file dropped on the table is read the same way. Fields are split at tabs,
// commas and semicolons (empty fields dropped); a line of the wrong field
// count asks whether to go on (the last line is dropped silently). A row
// without a pumping time gets fluid volume / final rate, one without a
// volume gets pumping time x final rate. Rows accumulate in the schedule's
// rows until Reset. Save refuses an empty name and a key already in the
// library (exact), else names the schedule and accepts.

#include "ui_PumpingScheduleImportDlg.h"

#include "ColumnTextImport.h"

#include <QDialog>

#include <memory>

namespace morvellattice {
class ModelData;
struct InjectionRate;
struct PumpingSchedule;
} // namespace morvellattice

class PumpingScheduleImportDlg : public QDialog {
    Q_OBJECT

public:
    PumpingScheduleImportDlg(morvellattice::ModelData* model, morvellattice::PumpingSchedule* schedule, bool fieldUnits,
                             QWidget* parent);

    Ui::PumpingScheduleImportDlgClass ui;
    DropTableView* table() const { return import_->table(); }
    QStandardItemModel* items() const { return import_->items(); }

public slots:
    void readFileToClipboard(const QString& filename);

private slots:
    void on_pasteBt_clicked();
    void on_importBt_clicked();
    void on_resetBt_clicked();
    void on_saveBt_clicked();
    void on_cancelBt_clicked() { reject(); }

private:
    QList<QStandardItem*> readLine(const QStringList& fields, const QStringList& columns, double time, double volume,
                                   double rate, double conc);
    double timeFactor() const;
    double volumeFactor() const;
    double rateFactor() const;
    double concentrationFactor() const;

    morvellattice::ModelData* model_;
    morvellattice::PumpingSchedule* schedule_;
    bool fieldUnits_;
    std::unique_ptr<ColumnTextImport> import_;
};
