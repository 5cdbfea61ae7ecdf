#include "ParamResultsDlg.h"

#include "core/Kernel.h"
#include "study/ParametricStudyData.h"
#include "study/PostProcess.h"

ParamResultsDlg::ParamResultsDlg(morvellattice::ParametricStudyData* study, const QString& savedFilesDirectory,
                                 QWidget* parent)
    : QDialog(parent), paramStudyData(study), savedFilesDirectory(savedFilesDirectory) {
    ui.setupUi(this);
}

void ParamResultsDlg::on_resultsBt_clicked() {
    const QString path = savedFilesDirectory + QLatin1String(morvellattice::PostProcess::postProcDirNamedir()) +
                         paramStudyData->ppRun().getBaseFileName();
    const QStringList lines = morvellattice::Kernel::me_
                                  ? morvellattice::Kernel::me_->createParamResults(
                                        path, ui.peakPressureCBx->isChecked(), ui.fractureAreaCBx->isChecked())
                                  : QStringList{QStringLiteral("No statistics found.")};
    ui.resultsEdt->setPlainText(lines.join(QLatin1Char('\n')));
}
