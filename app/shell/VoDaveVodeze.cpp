#include "VoDaveVodeze.h"

#include "DisplayOptionsTab.h"
#include "OptionsDialog.h"

#include "dialogs/HfMovieOptionsTab.h"

VoDaveVodeze::VoDaveVodeze(QObject* parent) : PlotModule(parent) { setAllowCutPlanes(true); }

// The display tab and the program's movie tab; the framework's movie tab is
// not offered.
void VoDaveVodeze::optionsDialog(morvel3d::OptionsDialog* dialog) {
    if (!dialog) return;
    dialog->addTab(new morvel3d::DisplayOptionsTab());
    dialog->addTab(new HfMovieOptionsTab());
}
