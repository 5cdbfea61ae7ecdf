#pragma once
// Entries of a borehole's stage boundary-condition schedule from delimited
// text, one entry per line. The user names the text columns by dropping
// caption labels on the table and picks a conversion per quantity; a value
// column is converted as a pressure when the line's "Bound. Cond*" field
// (read so far) starts with P, as a rate otherwise. Paste reads the
// clipboard, Import a file (through the clipboard), and a file dropped on
// the table is read the same way. Entries accumulate in rows until Reset;
// Close accepts, and the caller inserts rows into the schedule. Nothing is
// checked: a field that is no number reads 0.

#include "ColumnTextImportDlg.h"

#include "model/WellRecords.h"

#include <memory>
#include <vector>

namespace morvellattice {
class ModelData;
} // namespace morvellattice

namespace Ui {
class BoreholeImportPumpingScheduleDlgClass;
}

class BoreholeImportPumpingScheduleDlg : public ColumnTextImportDlg {
    Q_OBJECT

public:
    BoreholeImportPumpingScheduleDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent);
    ~BoreholeImportPumpingScheduleDlg() override;

    std::vector<morvellattice::InjectionRate> rows;

protected:
    void takeConversions() override;
    QList<QStandardItem*> readLine(const QStringList& fields, const QStringList& columns) override;
    void clearRecords() override { rows.clear(); }

private:
    struct Factors {
        double time = 1.0, pressure = 1.0, rate = 1.0, concentration = 1.0;
    };

    std::unique_ptr<Ui::BoreholeImportPumpingScheduleDlgClass> ui_;
    morvellattice::ModelData* model_;
    bool fieldUnits_;
    Factors factor_; // the conversions of a paste
};
