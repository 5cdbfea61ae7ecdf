#pragma once
// The process-wide objects of the model manager. Readers test the pointers
// before use.

#include <QString>

class HfGui;
class ModelManager;

namespace morvellattice {
class ModelData;
}

// The program's version, as the application object and the batch log show
// it.
inline constexpr char programVersion[] = "4.0.36";

// The one model description of the program, built before main with the
// kernel's defaults and destroyed at exit.
extern morvellattice::ModelData globalModelData;
// The path of the current dataset; null for a new dataset.
extern QString currentFileName;
// The one model manager, from its construction to its destruction.
extern ModelManager* modelManagerInstance;
// The model-input form, null until the project page has made one (set by
// the form itself, form/HfGui.h).
extern HfGui* hfGuiInstance;
