#pragma once
// The kernel's user-defined symmetric tensors (IUDTensorList) drawn as
// their principal axes, each tensor three pickable parts. Colour by one of
// the tensor display item's 15 modes, or 15 Group (a group slot) or 16
// Extra (an extra index), both from 1 and handed to the kernel as given;
// label checks hide tensors only while colouring by group or extra.
// Keyword "udtensor", menu entry "User Defined Data/Tensors".
//
// Save block "PlotItemUDTensor" version 0: the plot item's block, then the
// colour-by mode, the slot and the index (int32).

#include "brandol/PlotItemUDColorBy.h"

#include "cassel/DI2Tensors.h"

#include <QVector>

namespace morvel3d {

template <class V> class IUDElement;

class PlotItemUDTensor : public PlotItemUDColorBy {
    Q_OBJECT

public:
    static constexpr int Group = 15;
    static constexpr int Extra = 16;

    explicit PlotItemUDTensor(QObject* parent = nullptr);
    ~PlotItemUDTensor() override;

    // The display item's colour-by names and keywords, then Group and Extra.
    static const QStringList& getTensorColorByNames();
    static const QStringList& getTensorColorByKeywords();

    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    QStringList getHelp() const override;
    AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("UDTensor"); }
    void generate(RenderTarget* target) override;
    PickObject getPickObject(unsigned index) const override;
    QStringList processMouseOver(RenderTarget* target, const QPoint& point) override;
    PlotItem* getClone(QObject* parent) const override;
    QString getKeyword() const override { return QStringLiteral("udtensor"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("User Defined Data/Tensors"), QStringLiteral("User defined tensor data")}};
    }

    DI2Tensors* getTensors() { return &tensors_; }
    int getLabelIndex(const IUDElement<SymTensor>& element);

public slots:
    void setColorBy(int colorBy);
    void setColorGroup(int slot);
    void setColorExtra(int index);

private:
    DI2Tensors tensors_;
};

} // namespace morvel3d
