#pragma once
// The control rows of the fluid and cluster items: a title, one tool and a
// stretch, the tool connected both ways to the item (its slot sets the
// value, its signal reports a change). A what's-this text is optional.

#include <QString>
#include <QStringList>

class QObject;
class QWidget;

namespace morvel3d {
class AttributeWidget;
}

class FluidItemControls {
public:
    static morvel3d::AttributeWidget* boolRow(QWidget* parent, const QString& title, bool value, QObject* item,
                                              const char* slot, const char* signal,
                                              const QString& whatsThis = QString());
    // Any finite value is accepted.
    static morvel3d::AttributeWidget* doubleRow(QWidget* parent, const QString& title, double value, QObject* item,
                                                const char* slot, const char* signal,
                                                const QString& whatsThis = QString());
    static morvel3d::AttributeWidget* listRow(QWidget* parent, const QString& title, const QStringList& names,
                                              int current, QObject* item, const char* slot, const char* signal,
                                              const QString& whatsThis = QString());
};
