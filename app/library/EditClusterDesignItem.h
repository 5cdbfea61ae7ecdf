#pragma once
// Table controller of the model's cluster-design library
// (clusterDesignTableView): adds and edits through ClusterDesignDlg; when
// destroyed after a change of its own (not an import) it emits
// clusterDesignPropertyChanged once.

#include "LibraryItem.h"

#include "dialogs/ClusterDesignDlg.h"
#include "model/DesignRecords.h"

#include <QObject>

// The cluster-design dialog opened the way the library tables open their
// record dialogs: row -1 adds a design, a row edits one.
class ClusterDesignRowDlg : public ClusterDesignDlg {
public:
    ClusterDesignRowDlg(morvellattice::ModelData* model, int row, morvellattice::ClusterDesign* design, bool fieldUnits,
                        QWidget* parent)
        : ClusterDesignDlg(model, row >= 0, design, fieldUnits, parent) {}
};

class EditClusterDesignItem : public QObject, public LibraryItem<morvellattice::ClusterDesign, ClusterDesignRowDlg> {
    Q_OBJECT

public:
    EditClusterDesignItem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), LibraryItem(model, fieldUnits) {}
    ~EditClusterDesignItem() override;

    void setupTable(QWidget* view) override;
    QList<QStandardItem*> buildRow(const morvellattice::ClusterDesign& record) const override;

public slots:
    void editRow(const QModelIndex& idx) override { editLibraryRow(idx); }

signals:
    void clusterDesignPropertyChanged();

protected:
    Library* library() const override;
};
