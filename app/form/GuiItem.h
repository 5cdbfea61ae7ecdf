#pragma once
// The table-controller interface lives with the record dialogs, whose own
// tables use it too.
#include "dialogs/GuiItem.h"
