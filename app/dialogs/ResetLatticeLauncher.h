#pragma once
// The reset of the live lattice from the interface: the reset-lattice
// dialog over the program's model and, when it is accepted, the kernel's
// reset with a temporary empty batch, then the few controls of the
// model-input form the reset changes. The caller (the model manager) shows
// the wait notice and switches the model actions off around it, and has the
// form written into the model before.

#include <QString>

class QWidget;

namespace morvellattice {
class Kernel;
class ModelData;
struct ResetLattice;
} // namespace morvellattice

class ResetLatticeLauncher {
public:
    // Runs the dialog modally; true when it was accepted and the kernel's
    // reset succeeded. inputForm may be null.
    static bool run(morvellattice::Kernel& kernel, morvellattice::ModelData* model, QWidget* inputForm,
                    const QString& lastFolder);
    // The kernel's reset with accepted options and, on success, the form's
    // refresh; false (the form untouched) when the kernel refused or failed.
    static bool apply(morvellattice::Kernel& kernel, const morvellattice::ResetLattice& options, QWidget* inputForm,
                      const QString& lastFolder);
    // The form's controls a reset changed: "allow aperture change" from the
    // kernel, the grid edge, the relaxation grid factor and the switched
    // fluid from options. inputForm may be null.
    static void refreshForm(morvellattice::Kernel& kernel, const morvellattice::ResetLattice& options,
                            QWidget* inputForm);
    // Selects fluid in the form's fluid choice when its base fluid reads
    // "NONE" (any case); otherwise nothing.
    static void showSwitchedFluidType(QWidget* inputForm, const QString& fluid);
};
