#pragma once
// The labels a user placed in the kernel's model (ILabelList): each text
// written at its label's position and, where the end point differs from
// the position, a leader line or (with its arrow switch) an arrow from the
// position to the end point. Keyword "label", menu entry "User Defined
// Data/Labels".
//
// Every label in the item's range gets an entry of the "Labels" list keyed
// by its identifier in decimal: its colour, and a switch that hides it.
// The arrows take the leader lines' width and style; their body is ten
// times the width. Object numbers run over the lines, then the arrows
// (texts are not drawn when picking and take none); picks and positions
// follow the layer (lines, texts or arrows) of the last mouse-over.
//
// Save block "PlotItemLabel" (the plot item format version) after the
// base's: the list attribute's block, then the arrows'.

#include "cassel/AttList.h"
#include "cassel/DI2Labels.h"
#include "cassel/DI2Lines.h"
#include "cassel/DI2Vectors.h"
#include "cassel/PlotItem.h"

#include <QVector>

namespace morvel3d {

class PlotItemLabel : public PlotItem {
    Q_OBJECT

public:
    enum Layer { NoLayer, LinesLayer, TextsLayer, ArrowsLayer };

    explicit PlotItemLabel(QObject* parent = nullptr);
    ~PlotItemLabel() override;

    void copy(const Entity* other) override;
    void initialize(RenderTarget* target) override;
    void reset(RenderTarget* target) override;
    void clear() override;
    unsigned render(RenderTarget* target, bool useAlpha, unsigned firstNumber) override;
    void renderCaption(QPainter& painter, LegendBase* legend) override;
    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    QStringList getHelp() const override;
    AWList addControls(QWidget* parent) override;
    AWList addCaptionControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Label test"); }
    QString getTypeNameString() const override { return QStringLiteral("Labels"); }
    bool usesRange() const override { return true; }
    bool usesCutPlane() const override { return false; }
    void generate(RenderTarget* target) override;
    // The range given is typed with the kernel's label type.
    void setRange(GuiRange* range) override;
    PickObject getPickObject(unsigned index) const override;
    QStringList processMouseOver(RenderTarget* target, const QPoint& point) override;
    bool getObjectPosition(RenderTarget* target, const QPoint& point, unsigned index, DVect3* position) override;
    PlotItem* getClone(QObject* parent) const override;
    QString getKeyword() const override { return QStringLiteral("label"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("User Defined Data/Labels"), QStringLiteral("User defined label data")}};
    }

    DI2Lines* getLines() { return &lines_; }
    DI2Labels* getTexts() { return &texts_; }
    DI2Vectors* getArrows() { return &arrows_; }
    AttList* getList() { return &list_; }
    const QVector<quint64>& getLineIds() const { return lineIds_; }
    const QVector<quint64>& getTextIds() const { return textIds_; }
    const QVector<quint64>& getArrowIds() const { return arrowIds_; }
    Layer getPickLayer() const { return layer_; }

public slots:
    void updateArrowBodySize(int width);

private:
    // The identifier object n names in the pick layer (0 outside).
    quint64 pickedId(unsigned n) const;

    AttList list_;
    DI2Lines lines_;
    DI2Labels texts_;
    DI2Vectors arrows_;
    QVector<quint64> lineIds_, textIds_, arrowIds_;
    Layer layer_ = NoLayer;
};

} // namespace morvel3d
