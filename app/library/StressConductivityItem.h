#pragma once
// Table controller of one conductivity curve's (stress, conductivity) pairs
// (stressVsConductivityTableView of ConductivityCurveItemDlg): one row per
// pair in table order, numbers in 'E' format with five decimals, as the
// model holds them. Add and edit run StressConductivityDlg on a new pair or
// a copy; delete and clone work on the selected rows. paste appends the
// pairs of the clipboard's delimited text (two fields a line); importFile
// reads a text file through the clipboard. It edits the curve dialog's
// working copy and reports nothing.

#include "form/GuiItem.h"

#include "model/MaterialRecords.h"

#include <QObject>

class StressConductivityItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    using Pair = QPair<double, double>;
    StressConductivityItem(morvellattice::ModelData* model, morvellattice::ConductivityCurve* curve, bool fieldUnits,
                           QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits), curve(curve) {}

    void setupTable(QWidget* view) override;
    void populate() override;
    void addRow() override;
    void deleteRows() override;
    void cloneRows() override;
    QList<QStandardItem*> buildRow(const Pair& pair) const;
    void appendRecordRow(const Pair& pair) { appendRow(buildRow(pair)); }

    // Asks for a text file and pastes its pairs.
    void importFile();
    // Puts the file's text on the clipboard (an unreadable file leaves it
    // as it was) and pastes.
    void readFileToClipboard(const QString& fileName);

public slots:
    void editRow(const QModelIndex& idx) override;
    // Appends the pairs of the clipboard's text: a line that does not hold
    // exactly two fields ends the paste with a warning, silently when it is
    // the last; a field that is not a number reads 0.
    void paste();

private:
    morvellattice::ConductivityCurve* curve;
};
