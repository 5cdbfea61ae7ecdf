/*
 * Fetches the statistics of a study's runs from the kernel and shows them as text. Each press of
 * the results button builds the path again and replaces the text from the press before.
 */
#include "ParamResultsDlg.h"
#include "ui_ParamResultsDlg.h"

#include "core/Kernel.h"
#include "study/ParametricStudyData.h"
#include "study/PostProcess.h"

ParamResultsDlg::ParamResultsDlg(morvellattice::ParametricStudyData* study, const QString& savedFilesDirectory,
                                 QWidget* parent)
    : QDialog(parent), paramStudyData(study), savedFilesDirectory(savedFilesDirectory),
      ui_(std::make_unique<Ui::ParamResultsDlgClass>()) {
    ui_->setupUi(this);
    connect(ui_->resultsBt, &QPushButton::clicked, this, &ParamResultsDlg::createResults);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &ParamResultsDlg::cancel);
}

void ParamResultsDlg::createResults() {
    // The three parts are joined without adding a separator here, so the directory parts have to
    // bring their own.
    const QString path = savedFilesDirectory + QLatin1String(morvellattice::PostProcess::postProcDirNamedir()) +
                         paramStudyData->ppRun().getBaseFileName();
    // me_ may be null, and then one fixed message stands in for the kernel's lines. The box states
    // are read at the moment of the press.
    const QStringList lines = morvellattice::Kernel::me_
                                  ? morvellattice::Kernel::me_->createParamResults(
                                        path, ui_->peakPressureCBx->isChecked(), ui_->fractureAreaCBx->isChecked())
                                  : QStringList{QStringLiteral("No statistics found.")};
    ui_->resultsEdt->setPlainText(lines.join(QLatin1Char('\n')));
}

ParamResultsDlg::~ParamResultsDlg() = default;
