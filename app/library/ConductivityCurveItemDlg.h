#pragma once
// One conductivity curve of a proppant: its concentration and its
// (stress, conductivity) pairs, as the model holds them (the field-units
// flag picks the labels only). The pairs are edited in the curve handed in
// at once (the caller's working copy, dropped on Cancel); OK writes the
// concentration. For a new proppant the name is typed here and OK refuses a
// name the library already holds (exact); the caller reads
// proppantNameEdt after exec().

#include "ui_ConductivityCurveItemDlg.h"

#include "model/MaterialRecords.h"

#include <QDialog>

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

    Ui::ConductivityCurveItemDlgClass ui;
    StressConductivityItem* pairs() const { return pairTable; }

private slots:
    void on_cancelBt_clicked() { reject(); }
    void on_okBt_clicked();
    void on_importBt_clicked();
    void on_pasteBt_clicked();
    void on_deleteBt_clicked();
    void on_addBt_clicked();
    void on_cloneBt_clicked();

private:
    morvellattice::ConductivityCurve* curve;
    morvellattice::ModelData* modelData;
    StressConductivityItem* pairTable = nullptr;
};
