#pragma once
// The axes plot item: the axes display item (DI2Axes) as its one child
// entity, drawn at its position with its size; keyword "axes", menu entry
// "Misc/Axes". Its controls are the arrows' line attributes and its size;
// its caption controls the caption switch. Items that place the axes from
// the model (the global coordinates) derive from it.

#include "cassel/DI2Axes.h"
#include "cassel/PlotItem.h"

namespace morvel3d {

class PlotItemAxes : public PlotItem {
    Q_OBJECT

public:
    explicit PlotItemAxes(QObject* parent = nullptr);
    ~PlotItemAxes() override;

    QString getTypeName() const override { return QStringLiteral("Axes"); }
    QString getTypeNameString() const override { return QStringLiteral("Axes"); }
    QString getKeyword() const override { return QStringLiteral("axes"); }
    QList<Entry> getTreeNames() const override { return {{QStringLiteral("Misc/Axes"), QStringLiteral("Axes")}}; }
    PlotItem* getClone(QObject* parent) const override;
    bool usesClipBox() const override { return false; }

    DI2Axes* getAxes() { return &axes_; }
    bool getCaption() const { return caption_; }

    void renderCaption(QPainter& painter, LegendBase* legend) override;
    AWList addControls(QWidget* parent) override;
    AWList addCaptionControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;

public slots:
    void setCaption(bool on);

signals:
    void captionChanged(bool on);

private:
    DI2Axes axes_;
    bool caption_ = false;
};

} // namespace morvel3d
