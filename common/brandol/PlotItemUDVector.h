#pragma once
// The kernel's user-defined vectors (IUDVectorList) drawn as arrows at
// their positions, coloured uniformly, by magnitude, by a group slot or by
// an extra value (labels of the vectors' list). Keyword "udvector", menu
// entry "User Defined Data/Vectors". The slot and index are handed to the
// kernel as the user gives them. Picks carry the vector's identifier and
// the kernel's vector type.
//
// Save block "PlotItemUDVector" version 0: the plot item's block, then
// the colour-by mode (int32); the slot and the index are not kept.

#include "cassel/DI2Vectors.h"
#include "cassel/PlotItem.h"

#include <QVector>

namespace morvel3d {

template <class V> class IUDElement;

class PlotItemUDVector : public PlotItem {
    Q_OBJECT

public:
    enum ColorBy { Uniform, Magnitude, Group, Extra };

    explicit PlotItemUDVector(QObject* parent = nullptr);
    ~PlotItemUDVector() override;

    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    QStringList getHelp() const override;
    AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("UDVector"); }
    QString getTypeNameString() const override { return getTypeName(); }
    bool usesRange() const override { return true; }
    bool usesCutPlane() const override { return true; }
    bool usesClipBox() const override { return true; }
    void generate(RenderTarget* target) override;
    PickObject getPickObject(unsigned index) const override;
    QStringList processMouseOver(RenderTarget* target, const QPoint& point) override;
    PlotItem* getClone(QObject* parent) const override;
    QString getKeyword() const override { return QStringLiteral("udvector"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("User Defined Data/Vectors"),
                 QStringLiteral("User Defined Vector data - rendered as vectors")}};
    }

    int getColorBy() const { return colorBy_; }
    int getColorGroup() const { return colorGroup_; }
    int getColorExtra() const { return colorExtra_; }
    const QVector<quint64>& getIds() const { return ids_; }
    DI2Vectors* getVectors() { return &vectors_; }
    int getLabelIndex(const IUDElement<DVect3>& element);

public slots:
    void setColorBy(int colorBy);
    void setColorGroup(int slot);
    void setColorExtra(int index);

signals:
    void colorByChanged(int colorBy);
    void colorGroupChanged(int slot);
    void colorExtraChanged(int index);
    void colorGroupActiveChanged(bool on);
    void colorExtraActiveChanged(bool on);

private:
    int colorBy_ = Group;
    int colorGroup_ = 1;
    int colorExtra_ = 1;
    QVector<quint64> ids_;
    DI2Vectors vectors_;
};

} // namespace morvel3d
