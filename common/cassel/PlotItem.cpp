#include "cassel/PlotItem.h"

#include "cassel/Listen.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"

#include "morvel/IParse.h"

#include <QDataStream>

namespace morvel3d {

PlotItem::PlotItem(QObject* parent, int type) : Entity(parent), type_(type) {}

PlotItem::~PlotItem() {
    if (Listen::global_) Listen::global_->notInterestedIn(this, Listen::allNotices);
}

void PlotItem::interestedIn(quint32 type) {
    if (Listen::global_) Listen::global_->interestedIn(this, type);
}

void PlotItem::notInterestedIn(quint32 type) {
    if (Listen::global_) Listen::global_->notInterestedIn(this, type);
}

bool PlotItem::getInterestedIn(quint32 type, const quint64&) {
    return Listen::global_ && Listen::global_->isInterested(this, type);
}

PlotItem* PlotItem::safeClone(QObject* parent) const {
    try {
        return getClone(parent);
    } catch (...) {
        return nullptr;
    }
}

QString PlotItem::safeKeyword() const {
    try {
        return getKeyword();
    } catch (...) {
        return QString();
    }
}

QList<PlotItem::Entry> PlotItem::safeTreeNames() const {
    try {
        return getTreeNames();
    } catch (...) {
        return {};
    }
}

QStringList PlotItem::getHelp() const {
    return utility::getFileContents(QStringLiteral(":/doc/cmd_%1.txt").arg(getKeyword().toLower())) + Entity::getHelp();
}

bool PlotItem::modify(morvel::IParse& parse) {
    bool any = false;
    for (;;) {
        bool on = false;
        if (parse.readOnOff(&on)) {
            setActive(on);
            any = true;
        } else if (Entity::modify(parse)) {
            any = true;
        } else {
            return any;
        }
    }
}

QStringList PlotItem::getCommandSwitches() const {
    return QStringList{active_ ? QStringLiteral("on") : QStringLiteral("off")} + Entity::getCommandSwitches();
}

QString PlotItem::getFullCommand() const { return (QStringList{getKeyword()} + getCommandSwitches()).join(' '); }

void PlotItem::copy(const Entity* other) {
    const auto* item = qobject_cast<const PlotItem*>(other);
    if (!item || item == this) return;
    Entity::copy(other);
    setActive(item->active_);
    transparency_ = item->transparency_;
    setRange(item->range_);
    regenerateRequired();
}

void PlotItem::save(QDataStream& stream) const {
    SaveBlock block(stream, 1, QStringLiteral("PlotItem"));
    stream << active_;
    Entity::save(stream);
}

void PlotItem::restore(QDataStream& stream) {
    RestoreBlock block(stream, 1, QStringLiteral("PlotItem"));
    bool active = active_;
    stream >> active;
    if (stream.status() != QDataStream::Ok) return;
    setActive(active);
    Entity::restore(stream);
    regenerateRequired();
}

unsigned PlotItem::render(RenderTarget* target, bool useAlpha, unsigned firstNumber) {
    if (regenerate_) {
        regenerate_ = false;
        generate(target);
    }
    return Entity::render(target, useAlpha, firstNumber);
}

void PlotItem::setRange(GuiRange* range) {
    if (range == range_) return;
    range_ = range;
    emit rangeChanged();
    regenerateRequired();
}

void PlotItem::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    emit activeChanged(active);
    emit changed();
    emit renderRequired();
}

void PlotItem::regenerateRequired(bool required) {
    regenerate_ = regenerate_ || required;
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
