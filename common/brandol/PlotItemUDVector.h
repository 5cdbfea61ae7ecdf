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

#include "brandol/PlotItemUDColorBy.h"

#include "cassel/DI2Vectors.h"

#include <QVector>

namespace morvel3d {

template <class V> class IUDElement;

class PlotItemUDVector : public PlotItemUDColorBy {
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
    void generate(RenderTarget* target) override;
    PickObject getPickObject(unsigned index) const override;
    QStringList processMouseOver(RenderTarget* target, const QPoint& point) override;
    PlotItem* getClone(QObject* parent) const override;
    QString getKeyword() const override { return QStringLiteral("udvector"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("User Defined Data/Vectors"),
                 QStringLiteral("User Defined Vector data - rendered as vectors")}};
    }

    DI2Vectors* getVectors() { return &vectors_; }
    int getLabelIndex(const IUDElement<DVect3>& element);

public slots:
    void setColorBy(int colorBy);
    void setColorGroup(int slot);
    void setColorExtra(int index);

private:
    DI2Vectors vectors_;
};

} // namespace morvel3d
