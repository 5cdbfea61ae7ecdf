#pragma once
// Table controller of the model's stage-design library (stagesTableView):
// adds and edits through StageDesignDlg, deletes designs with the well
// stages that use them, clones designs and imports the stage designs of
// another dataset. Rows start in key order; additions, clones and imports
// are appended. Each change of the library emits stageDesignsChanged.

#include "form/GuiItem.h"

#include <QMap>
#include <QObject>
#include <QString>

class QStandardItem;

namespace morvellattice {
struct StageDesign;
}

class StageItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    using Library = QMap<QString, morvellattice::StageDesign>;

    // flag: stored, with no effect.
    StageItem(bool flag, morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), GuiItem(model, fieldUnits), flag_(flag) {}

    void setupTable(QWidget* view) override;
    void populate() override;
    void addRow() override;
    void deleteRows() override;
    void cloneRows() override;

    // The ten cells of one design's row.
    static QList<QStandardItem*> buildRow(const morvellattice::StageDesign& design);
    // Appends the design's row; the library stays.
    void appendRecordRow(const morvellattice::StageDesign& design) { appendRow(buildRow(design)); }
    // Asks for a project file and copies its stage designs into the library.
    void importFromDataset();
    // The same from the project file fileName.
    void importFrom(const QString& fileName);

signals:
    // After each change of the library (add, edit, delete, clone, import).
    void stageDesignsChanged();

public slots:
    void editRow(const QModelIndex& idx) override;

private:
    Library* library() const;
    void importRecords(const morvellattice::ModelData& other);
    QString nameAt(int row) const;

    [[maybe_unused]] bool flag_;
};
