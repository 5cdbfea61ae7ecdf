#include "SceneItemAccess.h"

#include "cassel/Entity.h"

#include "core/IGlobal.h"
#include "core/Kernel.h"

#include "gorsk/Exception.h"

#include <QByteArray>

namespace sceneitems {

using morvellattice::Kernel;

const morvellattice::ModelData* description() { return Kernel::me_ ? Kernel::me_->modelData() : nullptr; }

morvellattice::IGlobal* readyModel() {
    // The kernel hands the model out as const; the read interfaces declare
    // their part accessors non-const. The items only read.
    auto* global = Kernel::me_ ? const_cast<morvellattice::IGlobal*>(Kernel::me_->getGlobal()) : nullptr;
    return global && global->isModelReady() ? global : nullptr;
}

void restoreOrKeep(morvel3d::Entity& item, const std::function<void()>& read) {
    QByteArray kept;
    {
        QDataStream out(&kept, QIODevice::WriteOnly);
        item.save(out);
    }
    try {
        read();
    } catch (...) {
        QDataStream in(kept);
        item.restore(in);
        throw;
    }
}

void checkStream(const QDataStream& stream, const QString& block) {
    if (stream.status() != QDataStream::Ok)
        throw Exception("The plot block %1 is truncated or damaged", block.toStdString());
}

} // namespace sceneitems
