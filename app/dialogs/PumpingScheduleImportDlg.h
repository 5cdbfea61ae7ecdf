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

#include "ColumnTextImportDlg.h"

#include <memory>

namespace morvellattice {
class ModelData;
struct InjectionRate;
struct PumpingSchedule;
} // namespace morvellattice

namespace Ui {
class PumpingScheduleImportDlgClass;
}

class PumpingScheduleImportDlg : public ColumnTextImportDlg {
    Q_OBJECT

public:
    PumpingScheduleImportDlg(morvellattice::ModelData* model, morvellattice::PumpingSchedule* schedule, bool fieldUnits,
                             QWidget* parent);
    ~PumpingScheduleImportDlg() override;

protected:
    void takeConversions() override;
    QList<QStandardItem*> readLine(const QStringList& fields, const QStringList& columns) override;
    void clearRecords() override;

private:
    void saveAndClose();

private:
    double timeFactor() const;
    double volumeFactor() const;
    double rateFactor() const;
    double concentrationFactor() const;

    std::unique_ptr<Ui::PumpingScheduleImportDlgClass> ui_;
    morvellattice::ModelData* model_;
    morvellattice::PumpingSchedule* schedule_;
    bool fieldUnits_;
    double time_ = 1.0, volume_ = 1.0, rate_ = 1.0, conc_ = 1.0; // the conversions of a paste
};
