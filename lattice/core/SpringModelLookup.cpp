/*
 * The table is a function-local static, made on first use; find looks up with constFind, so a
 * missing name adds no entry.
 */
#include "core/SpringModelLookup.h"

namespace morvellattice {

QMap<QString, ISpringModel*>& SpringModelLookup::models() {
    static QMap<QString, ISpringModel*> table;
    return table;
}

ISpringModel* SpringModelLookup::find(const QString& name) {
    const QMap<QString, ISpringModel*>& table = models();
    const auto it = table.constFind(name);
    return it == table.constEnd() ? nullptr : it.value();
}

} // namespace morvellattice
