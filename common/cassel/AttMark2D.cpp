/*
 * Keeps the kind and pixel size of a chart's point mark. Values from commands, tools, another mark
 * or a saved block all pass through setKind and setSize, which clamp them and signal only when the
 * stored value changes.
 */
#include "cassel/AttMark2D.h"

#include "cassel/AttributeWidget.h"

#include "morvel/IParse.h"

#include <QDataStream>

namespace morvel3d {

namespace {
// Word positions equal the Kind values; commands, getCommandSwitches and the list tool all depend
// on this order.
const QString kindWords = QStringLiteral("none,square,circle,triangle,cross");
}

AttMark2D::AttMark2D(QObject* parent) : Attribute(parent) {}

AttMark2D::~AttMark2D() = default;

void AttMark2D::setKind(int kind) {
    // Clamping keeps kind_ a valid position in kindWords, which getCommandSwitches looks up
    // without a check of its own; 7 becomes 4, a cross.
    kind = qBound(0, kind, 4);
    if (kind == kind_) return;
    kind_ = kind;
    emit kindChanged(kind);
    announce();
}

void AttMark2D::setSize(int size) {
    size = qBound(1, size, 20);
    if (size == size_) return;
    size_ = size;
    emit sizeChanged(size);
    announce();
}

bool AttMark2D::modify(morvel::IParse& parse) {
    bool any = false;
    for (;;) {
        if (Attribute::modify(parse)) {
            any = true;
            continue;
        }
        switch (parse.matchKeyword(QStringLiteral("mark,size"))) {
        case 1:
            // The match counts from 1: "circle" is match 3 and kind 2.
            setKind(parse.requireKeyword(kindWords) - 1);
            break;
        case 2:
            setSize(parse.requireInt(1, 20));
            break;
        default:
            return any;
        }
        any = true;
    }
}

QStringList AttMark2D::getCommandSwitches() const {
    return Attribute::getCommandSwitches() << QStringLiteral("mark") << kindWords.split(QLatin1Char(',')).at(kind_)
                                           << QStringLiteral("size") << QString::number(size_);
}

void AttMark2D::copy(const Entity* other) {
    Attribute::copy(other);
    // Another type of attribute gives only what the base copies; kind and size then stay.
    if (const auto* m = qobject_cast<const AttMark2D*>(other)) {
        setKind(m->kind_);
        setSize(m->size_);
    }
}

AttributeWidget* AttMark2D::addControls(QWidget* parent, const QString& name) {
    AttributeWidget* w = Attribute::addControls(parent, name);
    w->addListTool(kindWords.split(QLatin1Char(',')), kind_);
    w->listConnect(this, SLOT(setKind(int)), SIGNAL(kindChanged(int)));
    w->addIntTool(size_, 1, 20);
    w->intConnect(this, SLOT(setSize(int)), SIGNAL(sizeChanged(int)));
    return w;
}

void AttMark2D::saveFields(QDataStream& stream) const { stream << qint32(kind_) << qint32(size_); }

void AttMark2D::restoreFields(QDataStream& stream, quint32) {
    qint32 kind = kind_, size = size_;
    stream >> kind >> size;
    // A block that ends early changes neither value, even if the kind was read.
    if (stream.status() != QDataStream::Ok) return;
    setKind(kind);
    setSize(size);
}

} // namespace morvel3d
