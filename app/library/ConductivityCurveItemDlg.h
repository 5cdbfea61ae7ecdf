#pragma once
// One conductivity curve of a proppant: its concentration and its
// (stress, conductivity) pairs, as the model holds them (the field-units
// flag picks the labels only). The pairs are edited in the curve handed in
// at once (the caller's working copy, dropped on Cancel); OK writes the
// concentration. For a new proppant the name is typed here and OK refuses a
// name the library already holds (exact); the caller reads
// proppantNameEdt after exec().

#include "model/MaterialRecords.h"

#include <QDialog>
#include <memory>

namespace Ui {
class ConductivityCurveItemDlgClass;
}

class StressConductivityItem;

namespace morvellattice {
class ModelData;
}

// The warning before a table is read from another file: true on OK, false
// on Abort (or Escape).
bool confirmSameUnits(QWidget* parent);

class ConductivityCurveItemDlg : public QDialog {
    Q_OBJECT

public:
    ConductivityCurveItemDlg(const QString& proppantName, bool existingProppant, morvellattice::ModelData* modelData,
                             morvellattice::ConductivityCurve* curve, bool fieldUnits, QWidget* parent);
    ~ConductivityCurveItemDlg() override;
    StressConductivityItem* pairs() const { return pairTable; }
    // The name in the proppant-name field.
    QString proppantName() const;

private slots:
    void cancel() { reject(); }
    void acceptEntries();
    void importTable();
    void pasteTable();
    void deletePair();
    void addPair();
    void clonePair();

private:
    morvellattice::ConductivityCurve* curve;
    morvellattice::ModelData* modelData;
    StressConductivityItem* pairTable = nullptr;
    std::unique_ptr<Ui::ConductivityCurveItemDlgClass> ui_;
};
