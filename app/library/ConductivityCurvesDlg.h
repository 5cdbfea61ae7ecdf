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

#include <QDialog>
#include <memory>

namespace Ui {
class ConductivityCurvesDlgClass;
}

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
    void acceptEntries() { accept(); }
    void cloneCurve();
    void deleteCurve();
    void addCurve();
    void importFromDataset();
    void cloneProppant();
    void deleteProppant();
    void addProppant();
    void showProppantCurves(QTreeWidgetItem* treeItem, int column);
    void renameProppant(QTreeWidgetItem* treeItem, int column);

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
    std::unique_ptr<Ui::ConductivityCurvesDlgClass> ui_;
};
