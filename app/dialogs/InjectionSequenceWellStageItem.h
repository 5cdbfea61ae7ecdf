#pragma once
// Table controller of the (well, stage) pairs of one injection entry: the
// working copy of its pairs, one row each ("Well", "Stage"); add and edit
// choose a pair in InjectionSequenceWellStageDlg. Pairs are not tested.

#include "dialogs/GuiItem.h"

#include <QObject>
#include <QPair>
#include <QString>
#include <QVector>

class InjectionSequenceWellStageItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    InjectionSequenceWellStageItem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits) {}

    QVector<QPair<QString, QString>> wellStages;

    void setupTable(QWidget* view) override;
    void populate() override;
    void addRow() override;
    void deleteRows() override;
    void cloneRows() override;

public slots:
    void editRow(const QModelIndex& idx) override;

private:
    // Runs the pair dialog from (well, stage); true with the choice in pair.
    bool choose(QPair<QString, QString>& pair);
    QList<QStandardItem*> buildRow(const QPair<QString, QString>& pair) const;
};
