#pragma once
// The base of the plot items that show a range while it is edited: the
// things of the range's type drawn and coloured by a render filter (the
// selected range element). It is told when the range's membership changed
// (scanRequired: the things are tested again before the next drawing) and
// when only the colouring changed (colorUpdateRequired); a derived item
// reads and clears both flags as it draws. The edited plot item hands it
// what it needs of its own settings (setRangePlotItemData, from
// PlotItem::getRangePlotItemData).

#include "cassel/PlotItem.h"

namespace morvel3d {

class IRenderFilter;

class PlotItemRange : public PlotItem {
    Q_OBJECT

public:
    explicit PlotItemRange(QObject* parent = nullptr, int type = 0);

    void setRangePlotItemData(const QVariant& data) { data_ = data; }
    QVariant getRangePlotItemData() const override { return data_; }
    void setRenderFilter(IRenderFilter* filter) { filter_ = filter; }
    IRenderFilter* getRenderFilter() const { return filter_; }
    // The colour title and label of an object: the filter's, "Uniform" and
    // an empty label without one.
    QString colorTitle() const;
    QString colorLabel(const PickObject& pick) const;

    // A range item draws for its range.
    bool usesRange() const override { return true; }
    // A new range counts as a change of membership.
    void setRange(GuiRange* range) override;

    // Both ask for a new drawing when on.
    void scanRequired(bool on);
    void colorUpdateRequired(bool on);
    bool getScanRequired() const { return scan_; }
    bool getColorUpdateRequired() const { return colorUpdate_; }
    void copy(const Entity* other) override;

private:
    QVariant data_;
    IRenderFilter* filter_ = nullptr;
    bool scan_ = true;
    bool colorUpdate_ = true;
};

} // namespace morvel3d
