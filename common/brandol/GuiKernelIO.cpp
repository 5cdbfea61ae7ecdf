/*
 * Each constructor points global_ at the newest object, and the destructor clears it only while it
 * still names the object being destroyed, so deleting an older one leaves its successor reachable.
 */
#include "brandol/GuiKernelIO.h"

namespace morvel3d {

GuiKernelInput* GuiKernelInput::global_ = nullptr;
GuiKernelOutput* GuiKernelOutput::global_ = nullptr;

GuiKernelInput::GuiKernelInput(QObject* parent) : QObject(parent) { global_ = this; }

GuiKernelInput::~GuiKernelInput() {
    if (global_ == this) global_ = nullptr;
}

GuiKernelOutput::GuiKernelOutput(QObject* parent) : QObject(parent) { global_ = this; }

GuiKernelOutput::~GuiKernelOutput() {
    if (global_ == this) global_ = nullptr;
}

} // namespace morvel3d
