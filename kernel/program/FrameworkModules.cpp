/*
 * Defines the global_ pointer of each kernel-module class. A constructor points it at the newest
 * object, and the destructor clears it only while it still names that object, so destroying an
 * older instance leaves a newer one reachable.
 */
#include "program/FrameworkModules.h"

namespace morvel3d {

KernelBase* KernelBase::global_ = nullptr;
Settings* Settings::global_ = nullptr;
NoticeManager* NoticeManager::global_ = nullptr;
RangeListNamed* RangeListNamed::global_ = nullptr;

KernelBase::KernelBase(morvel::IKernelInput* input) : QObject(nullptr), input_(input) { global_ = this; }
KernelBase::~KernelBase() {
    if (global_ == this) global_ = nullptr;
}

Settings::Settings() { global_ = this; }
Settings::~Settings() {
    if (global_ == this) global_ = nullptr;
}

NoticeManager::NoticeManager() { global_ = this; }
NoticeManager::~NoticeManager() {
    if (global_ == this) global_ = nullptr;
}

RangeListNamed::RangeListNamed() { global_ = this; }
RangeListNamed::~RangeListNamed() {
    if (global_ == this) global_ = nullptr;
}

} // namespace morvel3d
