// The test menu's sub-lattice dialogs: the zone activation in a box (with
// the input form's unit system) and the duplicate tests of two zones.

#include "ModelManager.h"

#include "dialogs/ActivateZoneDlg.h"
#include "dialogs/InputFormAccess.h"
#include "dialogs/TestSublatticeConnectivityDlg.h"

void ModelManager::onActivateZone() {
    ActivateZoneDlg dialog(InputFormAccess::checked(inputForm(), "useFieldUnitsChk"));
    dialog.exec();
}

void ModelManager::onTestSubConnectivity() {
    TestSublatticeConnectivityDlg dialog;
    dialog.exec();
}
