// A plot-item library for the registry's tests: types 0 and 1 are two
// items that draw nothing, type 2 and above are none.

#include "cassel/PlotItem.h"

namespace {

class PluginItem : public morvel3d::PlotItem {
public:
    explicit PluginItem(int type, QObject* parent = nullptr) : PlotItem(parent, type) {}
    QString getTypeName() const override { return QStringLiteral("PluginItem%1").arg(getType()); }
    QString getTypeNameString() const override { return QStringLiteral("Plug-in Item %1").arg(getType()); }
    PlotItem* getClone(QObject* parent) const override { return new PluginItem(getType(), parent); }
};

} // namespace

extern "C" Q_DECL_EXPORT morvel3d::PlotItem* createPlotItem(int type) {
    return type >= 0 && type < 2 ? new PluginItem(type) : nullptr;
}
