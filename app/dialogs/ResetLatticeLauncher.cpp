/*
 * Takes the options from the modal dialog to the kernel's reset and then brings the form into line
 * with the result. run passes the accepted record to apply, and apply calls refreshForm after a
 * successful reset, so a cancelled dialog never reaches the kernel and a failed reset skips the
 * refresh.
 */
#include "ResetLatticeLauncher.h"

#include "InputFormAccess.h"
#include "ResetLatticeDlg.h"

#include "core/Kernel.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudyData.h"

#include <QComboBox>

using morvellattice::ResetLattice;

bool ResetLatticeLauncher::run(morvellattice::Kernel& kernel, morvellattice::ModelData* model, QWidget* inputForm,
                               const QString& lastFolder) {
    const bool fieldUnits = InputFormAccess::checked(inputForm, "useFieldUnitsChk");
    ResetLatticeDlg dialog(model, fieldUnits, nullptr, inputForm);
    if (dialog.exec() != QDialog::Accepted) return false;
    return apply(kernel, dialog.options(), inputForm, lastFolder);
}

bool ResetLatticeLauncher::apply(morvellattice::Kernel& kernel, const ResetLattice& options, QWidget* inputForm,
                                 const QString& lastFolder) {
    // study is given the address of batch, so batch is declared first and is destroyed last.
    morvellattice::BatchSimulation batch;
    morvellattice::ParametricStudyData study(&batch);
    const bool fieldUnits = InputFormAccess::checked(inputForm, "useFieldUnitsChk");
    if (!kernel.resetLattice(fieldUnits, options.fluidTimeStepFactorActive, options, lastFolder, batch, study))
        return false;
    refreshForm(kernel, options, inputForm);
    return true;
}

void ResetLatticeLauncher::refreshForm(morvellattice::Kernel& kernel, const ResetLattice& options, QWidget* inputForm) {
    if (kernel.getGlobal()) {
        const bool allow = kernel.allowApertureChange();
        if (InputFormAccess::setChecked(inputForm, "allowApertureChangeCbx", allow))
            InputFormAccess::call(inputForm, "applyAllowApertureChange", allow);
    }
    // Each option is copied only when its own switch is on; otherwise the form keeps its current
    // number.
    if (options.resetGridEdge) InputFormAccess::setValue(inputForm, "latticeGridEdgeDsb", options.gridEdge);
    if (options.relaxationGridFactorActive)
        InputFormAccess::setValue(inputForm, "interGridFactorDsb", options.relaxationGridFactor);
    if (options.switchFluidType) showSwitchedFluidType(inputForm, options.newFluidType);
}

void ResetLatticeLauncher::showSwitchedFluidType(QWidget* inputForm, const QString& fluid) {
    if (InputFormAccess::text(inputForm, "baseFluidPropCb").compare(QLatin1String("NONE"), Qt::CaseInsensitive) != 0)
        return;
    // The search is exact and case-sensitive. A name missing from the list gives -1, and
    // setCurrentIndex(-1) leaves the box with no selection.
    if (auto* fluids = inputForm->findChild<QComboBox*>(QStringLiteral("fluidPropCb")))
        fluids->setCurrentIndex(fluids->findText(fluid, Qt::MatchExactly | Qt::MatchCaseSensitive));
}
