#pragma once
// The toggle icon of a control set: the first picture for its on state,
// the second for its off state.

#include <QIcon>

namespace morvel3d {

inline QIcon controlSetIcon(const QString& on, const QString& off) {
    QIcon icon;
    icon.addPixmap(QPixmap(on), QIcon::Normal, QIcon::On);
    icon.addPixmap(QPixmap(off), QIcon::Normal, QIcon::Off);
    return icon;
}

} // namespace morvel3d
