#include "ModelGlobals.h"

#include "model/ModelData.h"

morvellattice::ModelData globalModelData;
QString currentFileName;
ModelManager* modelManagerInstance = nullptr;
HfGui* hfGuiInstance = nullptr;
