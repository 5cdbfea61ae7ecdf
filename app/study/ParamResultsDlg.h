#pragma once
// The statistics a parametric study's runs left in the post-processing
// folder of the batch: the peak pressure and the fracture area per cluster,
// as the kernel gathers them. Reads only.

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class ParamResultsDlgClass;
}

namespace morvellattice {
class ParametricStudyData;
} // namespace morvellattice

class ParamResultsDlg : public QDialog {
    Q_OBJECT

public:
    ParamResultsDlg(morvellattice::ParametricStudyData* study, const QString& savedFilesDirectory,
                    QWidget* parent = nullptr);
    ~ParamResultsDlg() override;

private slots:
    void createResults();
    void cancel() { reject(); }

private:
    morvellattice::ParametricStudyData* paramStudyData;
    QString savedFilesDirectory;
    std::unique_ptr<Ui::ParamResultsDlgClass> ui_;
};
