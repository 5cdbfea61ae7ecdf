#pragma once
// Table of a parametric study's simulation-sequence sets (the study's
// param0SimSequences), each edited in Param0SimSequenceDlg. Columns: the
// file id, the number of sequences, and the sum over the sequences of each
// one's end of pumping ('g', six digits, as held: s in SI, min in field
// units, as the header says).

#include "Param0FileSetItem.h"
#include "Param0SimSequenceDlg.h"

#include "study/Param0SimSequence.h"

#include <QObject>

class Param0SimSequenceItems : public QObject,
                               public Param0FileSetItem<morvellattice::Param0SimSequence, Param0SimSequenceDlg> {
    Q_OBJECT

public:
    Param0SimSequenceItems(morvellattice::ParametricStudyData* study, morvellattice::ModelData* model, bool fieldUnits,
                           QObject* parent)
        : QObject(parent), Param0FileSetItem(study, model, fieldUnits) {}

    void setupTable(QWidget* view) override;
    QList<QStandardItem*> buildRow(const morvellattice::Param0SimSequence& record) const override;

public slots:
    void editRow(const QModelIndex& idx) override { Param0FileSetItem::editRow(idx); }

protected:
    QVector<morvellattice::Param0SimSequence>* sets() const override;
};
