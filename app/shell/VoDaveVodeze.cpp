#include "VoDaveVodeze.h"

#include "DisplayOptionsTab.h"
#include "OptionsDialog.h"

VoDaveVodeze::VoDaveVodeze(QObject* parent) : PlotModule(parent) { setAllowCutPlanes(true); }

// The display tab; the program's movie tab joins it when it is built, the
// framework's movie tab is not offered.
void VoDaveVodeze::optionsDialog(morvel3d::OptionsDialog* dialog) {
    if (dialog) dialog->addTab(new morvel3d::DisplayOptionsTab());
}
