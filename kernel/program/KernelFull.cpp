/*
 * Keeps the framework's modules in a registry that maps an interface name to an untyped pointer.
 * The constructor creates the settings, initialize() creates or reuses the other modules and
 * registers them, and the destructor deletes them all through their globals.
 */
#include "program/KernelFull.h"

#include "program/RangeListProject.h"

#include "gorsk/Exception.h"

#include <typeinfo>

namespace morvel3d {

KernelFull* KernelFull::global_ = nullptr;

KernelFull::KernelFull() : settings_(new Settings) { global_ = this; }

KernelFull::~KernelFull() {
    // Deleting a null global_ does nothing, so this also works when initialize() never ran.
    delete RangeListNamed::global_;
    delete RangeListProject::global_;
    delete NoticeManager::global_;
    delete settings_;
    if (global_ == this) global_ = nullptr;
}

// An unknown name gives null; a caller must cast the result back to exactly the interface type it
// was registered as.
void* KernelFull::findInterface(const QString& name) const { return registry_.value(name, nullptr); }

void KernelFull::registerInterface(const QString& name, void* pointer, bool throwIfPresent) {
    if (registry_.contains(name)) {
        if (throwIfPresent) throw Exception("Interface name \"%1\" is already registered.", name.toStdString());
        return;
    }
    registry_.insert(name, pointer);
}

bool KernelFull::initialize(morvel::IKernelInput*, morvel::IKernelOutput*, morvel::IPollster*) {
    // A second set-up reuses the modules of the first (they are owned through
    // their globals), so a refused registration leaks nothing.
    auto* notices = NoticeManager::global_ ? NoticeManager::global_ : new NoticeManager;
    auto* named = RangeListNamed::global_ ? RangeListNamed::global_ : new RangeListNamed;
    auto* project = RangeListProject::global_ ? RangeListProject::global_ : new RangeListProject;
    // Each cast to the interface comes before the conversion to void*, because a base subobject
    // may lie at another address than the whole object.
    registerInterface(QString::fromLatin1(typeid(morvel::IKernel).name()), static_cast<morvel::IKernel*>(this), true);
    registerInterface(QString::fromLatin1(typeid(morvel::INoticeManager).name()),
                      static_cast<morvel::INoticeManager*>(notices), true);
    registerInterface(QString::fromLatin1(typeid(IRangeList).name()), static_cast<IRangeList*>(named), true);
    registerInterface(QStringLiteral("RangeListProject"), project->rangeListInterface(), true);
    registerInterface(QString::fromLatin1(typeid(morvel::ISettings).name()), static_cast<morvel::ISettings*>(settings_),
                      true);
    return true;
}

} // namespace morvel3d
