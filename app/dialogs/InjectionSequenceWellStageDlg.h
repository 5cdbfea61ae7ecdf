#pragma once
// Chooses one (well, stage) pair of an injection entry: a borehole of the
// model and one of the stage names its segments and clusters carry. Save
// keeps the two combos' texts in wellName and stageName, untested.

#include "ui_InjectionSequenceWellStageDlg.h"

#include <QDialog>
#include <QString>

namespace morvellattice {
class ModelData;
}

class InjectionSequenceWellStageDlg : public QDialog {
    Q_OBJECT

public:
    InjectionSequenceWellStageDlg(bool editable, morvellattice::ModelData* model, const QString& wellName,
                                  const QString& stageName, QWidget* parent = nullptr);

    Ui::InjectionSequenceWellStageDlgClass ui;
    QString wellName;
    QString stageName;

private slots:
    void on_saveBt_clicked();
    void on_cancelBt_clicked() { reject(); }
    void on_wellNameCb_currentIndexChanged(const QString& well);

private:
    morvellattice::ModelData* model_;
};
