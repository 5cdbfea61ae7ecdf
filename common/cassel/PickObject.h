#pragma once
// What a pick under the mouse found: the object number the display drew it
// with, the plot item that drew it, and the item's own index and kind of
// the object (a node, a spring, a fluid joint ...).

#include <QMetaType>
#include <QPointer>

#include "gorsk/Vector.h"

class QObject;

namespace morvel3d {

struct PickObject {
    unsigned objectNumber = 0;
    QPointer<QObject> source;
    quint64 index = 0;
    int kind = 0;
    DVect3 position;
};

} // namespace morvel3d

Q_DECLARE_METATYPE(morvel3d::PickObject)
