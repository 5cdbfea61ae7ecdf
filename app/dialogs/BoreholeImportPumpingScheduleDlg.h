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

#include "ui_BoreholeImportPumpingScheduleDlg.h"

#include "ColumnTextImport.h"

#include "model/WellRecords.h"

#include <QDialog>

#include <memory>
#include <vector>

namespace morvellattice {
class ModelData;
} // namespace morvellattice

class BoreholeImportPumpingScheduleDlg : public QDialog {
    Q_OBJECT

public:
    BoreholeImportPumpingScheduleDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent);
    ~BoreholeImportPumpingScheduleDlg() override;

    Ui::BoreholeImportPumpingScheduleDlgClass ui;
    std::vector<morvellattice::InjectionRate> rows;

    DropTableView* table() const { return import_->table(); }
    QStandardItemModel* items() const { return import_->items(); }

public slots:
    void readFileToClipboard(const QString& filename);

private slots:
    void on_pasteBt_clicked();
    void on_importBt_clicked();
    void on_resetBt_clicked();
    void on_saveBt_clicked() { accept(); }
    void on_cancelBt_clicked() { reject(); }

private:
    struct Factors {
        double time, pressure, rate, concentration;
    };
    Factors factors() const;
    QList<QStandardItem*> readLine(const QStringList& fields, const QStringList& columns, const Factors& factor);

    morvellattice::ModelData* model_;
    bool fieldUnits_;
    std::unique_ptr<ColumnTextImport> import_;
};
