#pragma once
// The statistics a parametric study's runs left in the post-processing
// folder of the batch: the peak pressure and the fracture area per cluster,
// as the kernel gathers them. Reads only.

#include "ui_ParamResultsDlg.h"

#include <QDialog>
#include <QString>

namespace morvellattice {
class ParametricStudyData;
}

class ParamResultsDlg : public QDialog {
    Q_OBJECT

public:
    ParamResultsDlg(morvellattice::ParametricStudyData* study, const QString& savedFilesDirectory,
                    QWidget* parent = nullptr);

    Ui::ParamResultsDlgClass ui;

private slots:
    void on_resultsBt_clicked();
    void on_cancelBt_clicked() { reject(); }

private:
    morvellattice::ParametricStudyData* paramStudyData;
    QString savedFilesDirectory;
};
