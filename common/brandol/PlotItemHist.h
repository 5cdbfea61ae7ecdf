#pragma once
// The framework's history chart: kernel histories (IHistoryList) drawn as
// chart series against the step number or against another history.
// Keyword "history", menu entry "Charts/History". Each series carries its
// history's identifier; the points are read again from the kernel's
// records at every generation, under the program claim.
//
// A record walk keeps a counter of the records returned, those before
// begin included: with skip 2 or more only records whose counter is a
// multiple of skip are plotted; the walk stops at the first step above a
// non-zero end. A missing value (flag off or index outside the record)
// drops its point; a missing x value drops the record.
//
// Save block "PlotItemHist" version 0 after the base's: begin, end, skip,
// vs (int32), vsReversed, vsRangeCaption (bool), then the chart's block
// (its series) and the caption attribute's block.

#include "cassel/AttText.h"
#include "cassel/PlotItemChart.h"

namespace morvel3d {

class PlotItemHist : public PlotItemChart {
    Q_OBJECT

public:
    explicit PlotItemHist(QObject* parent = nullptr);
    ~PlotItemHist() override;

    void copy(const Entity* other) override;
    void renderCaption(QPainter& painter, LegendBase* legend) override;
    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    QStringList getHelp() const override;
    AWList addControls(QWidget* parent) override;
    AWList addCaptionControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("history"); }
    QString getTypeNameString() const override { return QStringLiteral("History"); }
    void generate(RenderTarget* target) override;
    PlotItem* getClone(QObject* parent) const override;
    QString getKeyword() const override { return QStringLiteral("history"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("Charts/History"), QStringLiteral("2D Chart of the values of quantities over time.")}};
    }

    int getBegin() const { return begin_; }
    int getEnd() const { return end_; }
    int getSkip() const { return skip_; }
    int getVs() const { return vs_; }
    bool getVsReversed() const { return vsReversed_; }
    bool getVsRangeCaption() const { return vsRangeCaption_; }
    const QString& getVsName() const { return vsName_; }
    AttText* getVsCaption() { return &vsCaption_; }
    // The legend's range line for the drawn x range.
    static QString rangeText(double minimum, double maximum);

public slots:
    int addHistory(quintptr id);
    void setBegin(int begin);
    void setEnd(int end);
    void setSkip(int skip);
    void setVs(int vs);
    void setVsReversed(bool on);
    void setVsRangeCaption(bool on);

signals:
    void beginChanged(int begin);
    void endChanged(int end);
    void skipChanged(int skip);
    void vsChanged(int vs);
    void vsReversedChanged(bool on);
    void vsRangeCaptionChanged(bool on);

private:
    int begin_ = 0;
    int end_ = 0;
    int skip_ = 0;
    int vs_ = 0;
    bool vsReversed_ = false;
    QString vsName_;
    AttText vsCaption_;
    bool vsRangeCaption_ = false;
};

} // namespace morvel3d
