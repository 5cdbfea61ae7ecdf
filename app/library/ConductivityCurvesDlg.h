#pragma once
// The library of proppant conductivity curves: the proppants in a tree (in
// key order at the start; added, cloned and imported ones at the end), the
// curves of the bound proppant in a table (ConductivityCurvesItem). Proppants
// are added (with their first curve, ConductivityCurveItemDlg), deleted
// without a question, cloned under "<name>-hh:mm:ss.zzz-clone", renamed by a
// double click (PropNameDlg; a name in use is refused) and imported whole
// from another dataset (a name in use is skipped with a warning). Every
// change goes into the model at once; after any change, imports included,
// the destructor emits permFunctionConductivityCurvesChanged() once.

#include "ui_ConductivityCurvesDlg.h"

#include <QDialog>

class ConductivityCurvesItem;
class QTreeWidgetItem;

namespace morvellattice {
class ModelData;
}

class ConductivityCurvesDlg : public QDialog {
    Q_OBJECT

public:
    ConductivityCurvesDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent);
    ~ConductivityCurvesDlg() override;

    Ui::ConductivityCurvesDlgClass ui;
    ConductivityCurvesItem* item() const { return item_; }
    bool dataChanged() const { return dataChanged_; }
    // Takes the proppants of the project file fileName that the library
    // lacks.
    void importFrom(const QString& fileName);

signals:
    void permFunctionConductivityCurvesChanged();

public slots:
    void setDataChanged(bool changed) { dataChanged_ = changed; }

private slots:
    void on_okButton_clicked() { accept(); }
    void on_cloneBt_clicked();
    void on_deleteBt_clicked();
    void on_addBt_clicked();
    void on_importBt_clicked();
    void on_cloneProppantBt_clicked();
    void on_deleteProppantBt_clicked();
    void on_addProppantBt_clicked();
    void on_condCurvesTreeItemClicked(QTreeWidgetItem* treeItem, int column);
    void on_condCurvesTreeItemDoubleClicked(QTreeWidgetItem* treeItem, int column);

private:
    // Binds the table to the proppant name (none when the library lacks it)
    // and refills it.
    void bind(const QString& name);
    QTreeWidgetItem* appendProppant(const QString& name);
    void enableCurveButtons();
    void importProppants(const morvellattice::ModelData& other, const QString& fileName);

    morvellattice::ModelData* model_;
    ConductivityCurvesItem* item_ = nullptr;
    bool fieldUnits_;
    bool dataChanged_ = false;
};
