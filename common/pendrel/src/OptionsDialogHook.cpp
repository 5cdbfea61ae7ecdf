/*
 * Keeps global_ on the newest hook; a destroyed hook clears it only while still registered.
 */
#include "OptionsDialogHook.h"

namespace morvel3d {

OptionsDialogHook* OptionsDialogHook::global_ = nullptr;

OptionsDialogHook::OptionsDialogHook(QObject* parent) : QObject(parent) { global_ = this; }

OptionsDialogHook::~OptionsDialogHook() {
    if (global_ == this) global_ = nullptr;
}

} // namespace morvel3d
