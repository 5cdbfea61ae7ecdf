#pragma once
// The table of loaded spring-model plug-ins, by the name each model gives
// itself. The kernel fills it at start-up (through the facade's
// springModels()); springs being built or restored find their model here.
// The table does not own the models. It is written only before a model is
// built or restored, so the lookups of a build read it unlocked.

#include <QMap>
#include <QString>

namespace morvellattice {

class ISpringModel;

class SpringModelLookup {
public:
    // The process's table, ordered by name.
    static QMap<QString, ISpringModel*>& models();
    // The model of exactly that name, null when none is loaded.
    static ISpringModel* find(const QString& name);
};

} // namespace morvellattice
