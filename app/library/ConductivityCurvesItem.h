#pragma once
// Table controller of one proppant's conductivity curves
// (conductivityCurvesTableView of ConductivityCurvesDlg): one row per curve
// in list order, its concentration and its (stress, conductivity) pairs, as
// the model holds them. The owner binds it to a proppant (curves, the list
// inside the model's map, and proppantName); unbound, every operation does
// nothing. Add and edit run ConductivityCurveItemDlg on a new curve or a
// copy, stored only when accepted; delete and clone work on the selected
// rows. dataChanged(true) goes out before each change of the list.

#include "form/GuiItem.h"

#include "model/MaterialRecords.h"

#include <QObject>
#include <QVector>

class ConductivityCurvesItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    ConductivityCurvesItem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits) {}

    void setupTable(QWidget* view) override;
    void populate() override;
    void addRow() override;
    void deleteRows() override;
    void cloneRows() override;
    QList<QStandardItem*> buildRow(const morvellattice::ConductivityCurve& curve) const;
    void appendRecordRow(const morvellattice::ConductivityCurve& curve) { appendRow(buildRow(curve)); }

    // The bound proppant: its curves in the model's map (not owned) and name.
    QVector<morvellattice::ConductivityCurve>* curves = nullptr;
    QString proppantName;

signals:
    void dataChanged(bool changed);

public slots:
    void editRow(const QModelIndex& idx) override;
};
