#include "cassel/PlotItemRegistry.h"

#include "cassel/PlotItem.h"

namespace morvel3d {

PlotItemRegistry* PlotItemRegistry::global_ = nullptr;

PlotItemRegistry::PlotItemRegistry(QObject* parent) : QObject(parent) { global_ = this; }

PlotItemRegistry::~PlotItemRegistry() {
    if (global_ == this) global_ = nullptr;
}

bool PlotItemRegistry::registerPrototype(PlotItem* prototype) {
    if (!prototype) return false;
    if (find(prototype->getTypeName())) {
        delete prototype;
        return false;
    }
    prototype->setParent(this);
    prototypes_ << prototype;
    emit plotItemRegistered(prototype);
    return true;
}

PlotItem* PlotItemRegistry::find(const QString& typeName) const {
    for (PlotItem* p : prototypes_)
        if (p->getTypeName().compare(typeName, Qt::CaseInsensitive) == 0) return p;
    return nullptr;
}

PlotItem* PlotItemRegistry::create(const QString& typeName, QObject* parent) const {
    const PlotItem* p = find(typeName);
    return p ? p->clone(parent) : nullptr;
}

} // namespace morvel3d
