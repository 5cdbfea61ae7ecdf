#pragma once
// The display target a page shows while a range is edited: a private copy
// of the range plot item registered for the range's type code, coloured
// by the selected range element. While it is exclusive (it has a range
// plot item and usePlotItem is on) it draws in place of the page's view;
// without a range plot item it draws nothing, answers every query with
// nothing and still colours ("Uniform", empty labels).
//
// The range item's objects are numbered in the window [first, end) of
// its last drawing; position queries outside it answer false, and inside
// it reach the item with the number less first.

#include "brandol/DisplayTarget.h"

#include "cassel/IRenderFilter.h"
#include "cassel/PlotItemRange.h"

#include <QPointer>
#include <QVariant>

namespace morvel3d {

class GuiRange;
class GuiRangeElement;

class DisplayTargetRange : public DisplayTarget, public IRenderFilter {
    Q_OBJECT

public:
    DisplayTargetRange(GuiRange* range, const QVariant& rangePlotItemData, QObject* parent = nullptr);
    ~DisplayTargetRange() override;

    PlotItemRange* getPlotItem() const { return plotItem_; }
    GuiRangeElement* getGuiRangeElement() const { return element_; }
    bool getUsePlotItem() const { return usePlotItem_; }
    // The range's membership or only its colouring changed.
    void scanRequired();
    void colorUpdateRequired();

    bool isExclusive() const override;
    void initialize(RenderTarget* target) override;
    // Reaches the range item whatever usePlotItem is.
    void reset(RenderTarget* target) override;
    void regenerateRequired() override;
    bool getRegenerate() const override;
    void generate(RenderTarget* target) override;
    DCube getExtent() const override;
    DCube getModelExtent() const override;
    unsigned render(RenderTarget* target, bool useAlpha, unsigned firstNumber) override;
    unsigned renderDevice(QPainter&, RenderTarget*, unsigned firstNumber) override { return firstNumber; }
    void renderCaption(QPainter& painter, LegendBase* legend) override;
    InteractiveTarget* getInteractiveTarget() override;
    bool getInterestedIn(unsigned noticeType, const quint64& value) override;
    QVector<PickObject> getPickObjects(const QList<unsigned>& numbers) override;
    bool getObjectPosition(RenderTarget* target, const QPoint& point, unsigned number, DVect3* position) override;
    bool getSurfacePosition(RenderTarget* target, const QPoint& point, unsigned number, DVect3* position) override;
    bool query(RenderTarget* target, const QPoint& point, unsigned number, bool show) override;

    // The element's, else "Uniform" and an empty label.
    QString getColorTitle() const override;
    QString getColorLabel(const PickObject& pick) const override;

public slots:
    // Moves the range item's notice interests from the old element's
    // types to the new one's (null allowed) and asks for new colours.
    void setGuiRangeElement(GuiRangeElement* element);
    void setUsePlotItem(bool use);

signals:
    void usePlotItemChanged(bool use);

private:
    // The range item's own number, when number lies in its window.
    bool local(unsigned number, unsigned* own) const;

    QPointer<GuiRangeElement> element_;
    QPointer<GuiRange> range_;
    bool usePlotItem_ = true;
    QPointer<PlotItemRange> plotItem_;
};

} // namespace morvel3d
