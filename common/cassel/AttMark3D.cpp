/*
 * Keeps which glyph stands for a marker in model space. setType is the one way in for commands,
 * the list tool, copying and restoring, and it lets only known types through.
 */
#include "cassel/AttMark3D.h"

#include "cassel/AttributeWidget.h"

#include "morvel/IParse.h"

#include <QDataStream>

namespace morvel3d {

namespace {
// The order is that of the Type enum. The list tool takes the words as a list; the parser gets
// them joined by commas.
const QStringList typeWords{QStringLiteral("point"), QStringLiteral("sphere"), QStringLiteral("cube")};
}

AttMark3D::AttMark3D(QObject* parent) : Attribute(parent) {}

AttMark3D::~AttMark3D() = default;

void AttMark3D::setType(int type) {
    // An unknown type is ignored, not clamped: 7 leaves a sphere a sphere. type_ is therefore
    // always a valid position in typeWords.
    if (type < Point || type > Cube || type == type_) return;
    type_ = type;
    emit typeChanged(type);
    announce();
}

bool AttMark3D::modify(morvel::IParse& parse) {
    bool any = false;
    for (;;) {
        if (Attribute::modify(parse)) {
            any = true;
        } else if (parse.matchKeyword(QStringLiteral("type"))) {
            setType(parse.requireKeyword(typeWords.join(QLatin1Char(','))) - 1);
            any = true;
        } else {
            return any;
        }
    }
}

QStringList AttMark3D::getCommandSwitches() const {
    return Attribute::getCommandSwitches() << QStringLiteral("type") << typeWords.at(type_);
}

void AttMark3D::copy(const Entity* other) {
    Attribute::copy(other);
    if (const auto* m = qobject_cast<const AttMark3D*>(other)) setType(m->type_);
}

AttributeWidget* AttMark3D::addControls(QWidget* parent, const QString& name) {
    AttributeWidget* w = Attribute::addControls(parent, name);
    w->addListTool(typeWords, type_);
    w->listConnect(this, SLOT(setType(int)), SIGNAL(typeChanged(int)));
    return w;
}

void AttMark3D::saveFields(QDataStream& stream) const { stream << qint32(type_); }

void AttMark3D::restoreFields(QDataStream& stream, quint32) {
    qint32 type = type_;
    stream >> type;
    // A failed read and a stored number outside the range both leave the present type.
    if (stream.status() == QDataStream::Ok) setType(type);
}

} // namespace morvel3d
