#pragma once
// The kernel's user-defined vectors (IUDVectorList) as disks at their
// positions lying normal to the vector, sized by its magnitude, an extra
// or uniformly (times the item's scale), coloured through labels or on a
// contour scale (PlotItemUDBase). A vector of length 0 gets a zero normal.
// Keyword "uddisk", menu entry "User Defined Data/Vectors As Disks".
//
// Save block "PlotItemUDVectorDisk" (the plot item format version): the
// disks' block, the label list's, the scale's, then the eight settings.

#include "brandol/PlotItemUDBase.h"

#include "cassel/AttScale.h"
#include "cassel/DI2Disks.h"

#include <QVector>

namespace morvel3d {

template <class V> class IUDElement;

class PlotItemUDVectorDisk : public PlotItemUDBase {
    Q_OBJECT

public:
    explicit PlotItemUDVectorDisk(QObject* parent = nullptr);
    ~PlotItemUDVectorDisk() override;

    QStringList getHelp() const override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("uddisk"); }
    QString getTypeNameString() const override { return QStringLiteral("UDDisk"); }
    bool usesCutPlane() const override { return true; }
    void generate(RenderTarget* target) override;
    PickObject getPickObject(unsigned index) const override;
    QStringList processMouseOver(RenderTarget* target, const QPoint& point) override;
    PlotItem* getClone(QObject* parent) const override;
    QString getKeyword() const override { return QStringLiteral("uddisk"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("User Defined Data/Vectors As Disks"),
                 QStringLiteral("User Defined Vector data -- rendered as disks")}};
    }
    AttList* labels() override { return disks_.getAttList(); }
    DI2Disks* getDisks() { return &disks_; }
    AttScale* getScale() { return &scale_; }
    const QVector<quint64>& getIds() const { return ids_; }

    virtual double getSize(const IUDElement<DVect3>& e) const;
    virtual double getContourValue(const IUDElement<DVect3>& e) const;
    virtual int getLabelIndex(const IUDElement<DVect3>& e);

protected:
    QString valueWord() const override { return QStringLiteral("magnitude"); }
    QString valueName() const override { return QStringLiteral("Magnitude"); }
    void applyColorMode() override { disks_.setColorByContour(getColorMode() == ContourMode); }
    bool modifyDisplay(morvel::IParse& parse) override;
    QStringList displaySwitches() const override;
    AWList extraControls(QWidget* parent) override;

private:
    DI2Disks disks_;
    AttScale scale_;
    QVector<quint64> ids_;
};

} // namespace morvel3d
