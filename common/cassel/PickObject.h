#pragma once
// What a pick under the mouse found: the object number the display drew it
// with, the plot item that drew it, the object's identifier (index), its
// kind (a node, a spring, a fluid joint ...: the kernel's type identifier,
// which the type manager goes by), where it lies and data of the item's
// own.

#include <QMetaType>
#include <QPointer>
#include <QVariant>

#include "gorsk/Vector.h"

class QObject;

namespace morvel3d {

struct PickObject {
    unsigned objectNumber = 0;
    QPointer<QObject> source;
    quint64 index = 0;
    int kind = 0;
    DVect3 position;
    QVariant data;
};

} // namespace morvel3d

Q_DECLARE_METATYPE(morvel3d::PickObject)
