#pragma once
// A new well trajectory from a survey table held as delimited text, one
// station per line. The user names the text columns by dropping the labels
// MD, Azimuth, Inclination, TVD, Northing, Easting and Skip on the table (in
// drop order); fields are split at blanks, tabs, commas and semicolons.
// Lengths (all but azimuth and inclination) may be converted from foot to
// metre or back; nothing else is converted and nothing is derived (a column
// not named stays 0). Every paste appends its stations to the target at
// once, until Reset; Save refuses an empty name and a trajectory name
// already in the model, else writes the name, coordinate flag, radius and
// origin into the target and accepts.

#include "ColumnTextImportDlg.h"

#include <memory>

namespace morvellattice {
class ModelData;
class WellGeometry;
} // namespace morvellattice
namespace Ui {
class WellGeometryImportDlgClass;
}

class WellGeometryImportDlg : public ColumnTextImportDlg {
    Q_OBJECT

public:
    WellGeometryImportDlg(morvellattice::ModelData* model, morvellattice::WellGeometry* target, bool fieldUnits,
                          QWidget* parent);
    ~WellGeometryImportDlg() override;

protected:
    void takeConversions() override;
    QList<QStandardItem*> readLine(const QStringList& fields, const QStringList& columns) override;
    void clearRecords() override;

private:
    void saveAndClose();

    std::unique_ptr<Ui::WellGeometryImportDlgClass> ui_;
    morvellattice::ModelData* model_;
    morvellattice::WellGeometry* target_;
    bool fieldUnits_;
    double length_ = 1.0; // the length conversion of a paste
};
