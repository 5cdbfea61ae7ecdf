/*
 * Keeps prototypes in a list that also owns them as Qt children, answers lookups by either of two
 * names without regard to case, and publishes the newest instance through a static pointer.
 */
#include "cassel/CutPlaneRegistry.h"

#include "cassel/CutPlaneObject.h"

namespace morvel3d {

CutPlaneRegistry* CutPlaneRegistry::global_ = nullptr;

CutPlaneRegistry::CutPlaneRegistry(QObject* parent) : QObject(parent) { global_ = this; }

CutPlaneRegistry::~CutPlaneRegistry() {
    // An older registry destroyed after a newer one was made must leave the newer one's pointer
    // alone.
    if (global_ == this) global_ = nullptr;
}

bool CutPlaneRegistry::add(CutPlaneObject* prototype) {
    if (!prototype) return false;
    if (find(prototype->getTypeName()) || find(prototype->getKeyword())) {
        delete prototype;
        return false;
    }
    prototype->setParent(this);
    prototypes_ << prototype;
    return true;
}

CutPlaneObject* CutPlaneRegistry::find(const QString& name) const {
    for (CutPlaneObject* p : prototypes_)
        if (p->getTypeName().compare(name, Qt::CaseInsensitive) == 0 ||
            p->getKeyword().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

} // namespace morvel3d
