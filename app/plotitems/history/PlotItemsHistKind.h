#pragma once
// A history chart kind as one row of the kinds' table (HistoryKinds.cpp):
// its names, tree entry, Y-axis labels, the history codes it matches and
// the HistoryType it offers, its field-unit conversion (value x factor +
// offset), and whether it adds the reference pressure, uses stage time or
// plots the time derivative (the acceleration chart). The registered
// classes (HistoryKinds.h) are this class under their own names.
//
// Labels: the construction label (when the row has one) is set when the
// chart is made; initialize sets the SI or the field-unit label (rows
// without them keep the construction label).
//
// Derivative: with v the converted velocity of a row and dt the time from
// the previous row (seconds; the first row measures from time 0), the
// point is (v - previous v) / dt; a row with dt = 0 gives no point and
// only moves the previous value on.

#include "plotitems/history/PlotItemsHistBase.h"

#include <vector>

namespace morvellattice {

struct HistoryKind {
    const char* className;
    int itemType; // the item type of the kinds registered more than once, else 0
    const char* typeName;
    const char* keyword;
    const char* treePath;
    const char* constructionLabel; // null: none
    const char* siLabel;           // null: initialize keeps the label
    const char* fieldLabel;
    std::vector<int> codes;
    HistoryType historyType;
    double factor; // field units: value x factor + offset
    double offset;
    bool referencePressure;
    bool stageTime;
    bool derivative;
    // A new chart of the row's registered class.
    morvel3d::PlotItem* (*make)(QObject* parent, int type);
};

class PlotItemsHistKind : public PlotItemsHistBase {
    Q_OBJECT

public:
    PlotItemsHistKind(QObject* parent, const char* className, int type);
    ~PlotItemsHistKind() override;

    // Every row, in table order.
    static const std::vector<HistoryKind>& kinds();
    // The row of a class and item type; null when the table has none.
    static const HistoryKind* find(const char* className, int type);

    const HistoryKind& kind() const { return *kind_; }

    void initialize(morvel3d::RenderTarget* target) override;
    QString getTypeName() const override;
    QString getTypeNameString() const override { return getTypeName(); }
    QString getKeyword() const override;
    QList<Entry> getTreeNames() const override;
    morvel3d::PlotItem* getClone(QObject* parent) const override;

    bool usesReferencePressure() const override { return kind_->referencePressure; }
    bool matchesHistoryType(int code) const override;
    void prepareSeries(int count) override;
    void adjustPoint(int, DVect2&) override {}
    void transformPoint(int series, DVect2& point) override;
    HistoryType historyType() const override { return kind_->historyType; }
    double toDisplayUnits(const double& value) const override;
    bool usesStageTime() const override { return kind_->stageTime; }

protected:
    QString kindBlockName() const override { return QLatin1String(kind_->className); }

private:
    const HistoryKind* kind_;
    std::vector<double> previous_; // the derivative's previous values
};

} // namespace morvellattice
