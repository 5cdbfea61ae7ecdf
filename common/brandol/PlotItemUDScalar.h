#pragma once
// The kernel's user-defined scalars (IUDScalarList) as markers at their
// positions, sized by their value, an extra or uniformly, coloured through
// labels or on a contour scale (PlotItemUDBase). Keyword "udscalar", menu
// entry "User Defined Data/Scalars". Picks carry the scalar's id and the
// kernel's scalar type.
//
// Save block "PlotItemUDScalar" (the plot item format version): the
// markers' block, then the eight settings (int32).

#include "brandol/PlotItemUDBase.h"

#include "cassel/DI2Markers.h"

namespace morvel3d {

template <class V> class IUDElement;

class PlotItemUDScalar : public PlotItemUDBase {
    Q_OBJECT

public:
    explicit PlotItemUDScalar(QObject* parent = nullptr);
    ~PlotItemUDScalar() override;

    QStringList getHelp() const override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("udscalar"); }
    QString getTypeNameString() const override { return QStringLiteral("UDScalar"); }
    void generate(RenderTarget* target) override;
    PickObject getPickObject(unsigned index) const override;
    QStringList processMouseOver(RenderTarget* target, const QPoint& point) override;
    PlotItem* getClone(QObject* parent) const override;
    QString getKeyword() const override { return QStringLiteral("udscalar"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("User Defined Data/Scalars"), QStringLiteral("User defined scalar data")}};
    }
    AttList* labels() override { return markers_.getAttList(); }
    DI2Markers* getMarkers() { return &markers_; }

    virtual double getSize(const IUDElement<double>& e) const;
    virtual double getContourValue(const IUDElement<double>& e) const;
    virtual int getLabelIndex(const IUDElement<double>& e);

protected:
    QString valueWord() const override { return QStringLiteral("value"); }
    QString valueName() const override { return QStringLiteral("Value"); }
    void applyColorMode() override;
    bool modifyDisplay(morvel::IParse& parse) override { return markers_.modify(parse); }
    QStringList displaySwitches() const override { return markers_.getCommandSwitches(); }

private:
    DI2Markers markers_;
};

} // namespace morvel3d
