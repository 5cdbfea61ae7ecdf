/*
 * Keeps the pixel size of drawn points. Commands, the number tool, copying and restoring all hand
 * their value to setSize, the one place that bounds and announces it.
 */
#include "cassel/AttPoint.h"

#include "cassel/AttributeWidget.h"

#include "morvel/IParse.h"

#include <QDataStream>

namespace morvel3d {

AttPoint::AttPoint(QObject* parent) : Attribute(parent) {}

AttPoint::~AttPoint() = default;

void AttPoint::setSize(int size) {
    // Clamping comes before the comparison, so at size 50 a request for 80 counts as no change and
    // sends nothing.
    size = qBound(1, size, 50);
    if (size == size_) return;
    size_ = size;
    emit sizeChanged(size);
    announce();
}

bool AttPoint::modify(morvel::IParse& parse) {
    bool any = false;
    for (;;) {
        // The base is offered the input first on each round, so its keywords and "size" may come
        // in any order and repeat; the last value wins.
        if (Attribute::modify(parse)) {
            any = true;
        } else if (parse.matchKeyword(QStringLiteral("size"))) {
            setSize(parse.requireInt(1, 50));
            any = true;
        } else {
            return any;
        }
    }
}

QStringList AttPoint::getCommandSwitches() const {
    return Attribute::getCommandSwitches() << QStringLiteral("size") << QString::number(size_);
}

void AttPoint::copy(const Entity* other) {
    Attribute::copy(other);
    if (const auto* p = qobject_cast<const AttPoint*>(other)) setSize(p->size_);
}

AttributeWidget* AttPoint::addControls(QWidget* parent, const QString& name) {
    AttributeWidget* w = Attribute::addControls(parent, name);
    w->addIntTool(size_, 1, 50);
    w->intConnect(this, SLOT(setSize(int)), SIGNAL(sizeChanged(int)));
    return w;
}

void AttPoint::saveFields(QDataStream& stream) const { stream << qint32(size_); }

void AttPoint::restoreFields(QDataStream& stream, quint32) {
    qint32 size = size_;
    stream >> size;
    if (stream.status() == QDataStream::Ok) setSize(size);
}

} // namespace morvel3d
