#pragma once
// The study's fracture networks (the DFN table of the parametric-study
// dialog): one row per entry of the set-up's dfn list (label, file name,
// description). Add and edit run ParamDfnDlg on a new record or a copy and
// store it only when the dialog is accepted; delete and clone act on the
// selected rows, highest first; a clone is labelled
// "<label>-hh:mm:ss.zzz-clone". The project file's path, copied here, is
// where the dialog's Browse starts.

#include "form/GuiItem.h"

#include <QObject>

class QStandardItem;

namespace morvellattice {
class ParamDfn;
class ParametricStudyData;
} // namespace morvellattice

class ParamDfnGuiItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    ParamDfnGuiItem(morvellattice::ParametricStudyData* study, morvellattice::ModelData* model,
                    const QString& projectFileName, bool fieldUnits, QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits), study_(study), projectFileName_(projectFileName) {}

    void setupTable(QWidget* view) override;
    void populate() override;
    void addRow() override;
    void deleteRows() override;
    void cloneRows() override;

    QList<QStandardItem*> buildRow(const morvellattice::ParamDfn& record) const;

public slots:
    void editRow(const QModelIndex& idx) override;

private:
    morvellattice::ParametricStudyData* study_;
    QString projectFileName_;
};
