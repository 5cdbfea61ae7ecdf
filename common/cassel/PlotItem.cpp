#include "cassel/PlotItem.h"

#include "cassel/Utility.h"

namespace morvel3d {

PlotItem::PlotItem(QObject* parent) : QObject(parent) {}

PlotItem::~PlotItem() = default;

QStringList PlotItem::getHelp() const {
    return utility::getFileContents(QStringLiteral(":/doc/cmd_%1.txt").arg(getTypeName().toLower()));
}

void PlotItem::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    emit activeChanged(active);
    emit renderRequired();
}

QVector<PickObject> PlotItem::getPickObjects(const QList<unsigned>& numbers) const {
    QVector<PickObject> objects;
    for (unsigned n : numbers) {
        PickObject o;
        o.objectNumber = n;
        o.source = const_cast<PlotItem*>(this);
        objects << o;
    }
    return objects;
}

} // namespace morvel3d
