#pragma once
// The scale box: a box framing the model (or a given range) with filled
// far faces, minor and major grid lines on the faces, coordinate labels
// with ticks along the outline edges, optional axis arrows at the lower
// corner and caption lines (range, major spacing, label exponent).
// Keyword "scalebox", menu entry "Misc/ScaleBox".
//
// Geometry (model units, metres):
//   centre = (lo + hi) / 2, half = (hi - lo) / 2 for the range's lower and
//   upper corners lo, hi (componentwise min and max of modelMin, modelMax);
//   mean edge length L = 2 (|half.x| + |half.y| + |half.z|) / 3;
//   the box is centre -/+ (half + m), m = rangeMargin L / 2, so each edge
//   grows by rangeMargin L.
// Label exponent: floor(log10) of the largest absolute component over the
// two range corners (0 for a zero corner); labels show coordinate / 10^e.
// |e| <= exponentLimit, so 10^e stays a normal double: the automatic
// exponent is clamped to it, a command's or a block's beyond it refused.
// Automatic spacing, p = 10^floor(log10(L) - 1), n = round(L / p):
//   minor p (n < 21), 2p (n < 51), 5p; major 5p (n <= 19), 10p (n <= 50), 20p.
// Grid lines and labels sit at multiples of the spacing counted from the
// origin; an edge holding more than 200 intervals (25 for labels) gets the
// spacing widened by a whole factor until it holds at most that many.
//
// Corners are numbered by bits: bit 0 upper x, bit 1 upper y, bit 2 upper z.
// With automatic range the box follows the display's model extent at each
// drawing and reports an empty model extent itself, so that it does not
// feed the extent it follows.
//
// Save block "PlotItemScaleBox" version 0 after the base's.

#include "cassel/AttLine.h"
#include "cassel/AttText.h"
#include "cassel/DI2Axes.h"
#include "cassel/DI2Labels.h"
#include "cassel/DI2Polygons.h"
#include "cassel/PlotItem.h"

#include <array>

namespace morvel3d {

class PlotItemScaleBox : public PlotItem {
    Q_OBJECT

public:
    static constexpr int exponentLimit = 300;

    explicit PlotItemScaleBox(QObject* parent = nullptr);
    ~PlotItemScaleBox() override;

    QString getTypeName() const override { return QStringLiteral("Scalebox"); }
    QString getTypeNameString() const override { return QStringLiteral("Scalebox"); }
    QString getKeyword() const override { return QStringLiteral("scalebox"); }
    QList<Entry> getTreeNames() const override {
        return {
            {QStringLiteral("Misc/ScaleBox"), QStringLiteral("Box to provide extent and scale of the visualization")}};
    }
    PlotItem* getClone(QObject* parent) const override;
    bool usesCutPlane() const override { return false; }

    bool getAutoRangeBool() const { return autoRange_; }
    const DVect3& getModelMin() const { return modelMin_; }
    const DVect3& getModelMax() const { return modelMax_; }
    double getRangeMargin() const { return margin_; }
    bool getShowAxesBool() const { return showAxes_; }
    bool getShowAxesLabelsBool() const { return showAxesLabels_; }
    bool getShowBoxBool() const { return showBox_; }
    bool getShowGridMinorBool() const { return showMinor_; }
    bool getShowGridMajorBool() const { return showMajor_; }
    bool getAutoGridMinorBool() const { return autoMinor_; }
    bool getAutoGridMajorBool() const { return autoMajor_; }
    double getGridMinorScale() const { return minorScale_; }
    double getGridMajorScale() const { return majorScale_; }
    bool getShowFrontBool() const { return showFront_; }
    bool getShowLabelsBool() const { return showLabels_; }
    bool getAutoExponentBool() const { return autoExponent_; }
    int getExponent() const { return exponent_; }
    double getMultiplier() const { return multiplier_; }

    AttText* getRangeCaptionText() { return &rangeCaption_; }
    AttText* getScaleCaptionText() { return &scaleCaption_; }
    DI2Axes* getAxes() { return &axes_; }
    DI2Polygons* getBox() { return &box_; }
    DI2Labels* getLabels() { return &labels_; }
    AttLine* getMajorGridLine() { return &majorLine_; }
    AttLine* getMinorGridLine() { return &minorLine_; }
    AttLine* getLabelLine() { return &labelLine_; }

    // The box with its margin: lower and upper corner, centre, half sizes,
    // and the mean edge length of the range (margin excluded).
    const DVect3& boxLower() const { return lower_; }
    const DVect3& boxUpper() const { return upper_; }
    const DVect3& boxCentre() const { return centre_; }
    const DVect3& boxHalf() const { return halfMargin_; }
    double meanEdgeLength() const { return meanEdge_; }
    // Recomputes the box when the range or margin changed; requests a
    // regeneration when it did.
    void updateBox();

    // Positions t in [0, 1] along a to b (the edge's main axis k) of the
    // multiples of spacing, at most limit intervals (the spacing widened
    // by a whole factor where needed) and 100 on either side of the middle.
    static QVector<double> gridPositions(const DVect3& a, const DVect3& b, double spacing, int limit);
    // Whether a surface at point with normal faces the viewer of target
    // (measure > 0), and the signed measure: n . (eye - point) in
    // perspective, n . (toward the viewer) in parallel projection.
    static double facing(RenderTarget* target, const DVect3& point, const DVect3& normal);

    void copy(const Entity* other) override;
    void initialize(RenderTarget* target) override;
    void reset(RenderTarget* target) override;
    unsigned render(RenderTarget* target, bool useAlpha, unsigned firstNumber) override;
    void generate(RenderTarget* target) override;
    void renderCaption(QPainter& painter, LegendBase* legend) override;
    DCube getExtent() const override;
    DCube getModelExtent() const override;
    bool getSurfacePosition(RenderTarget* target, const QPoint& point, unsigned index, DVect3* position) override;
    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    // The base's lines, then ":/doc/cmd_plotitemscalebox.txt" (a resource
    // of the program).
    QStringList getHelp() const override;
    // The panels Box, Minor grid, Major grid, Front?, Labels, Arrows and
    // Range, then the base's; building them switches the arrows off and the
    // automatic range on, announcing both.
    AWList addControls(QWidget* parent) override;
    // The base's, then the scale and range caption texts.
    AWList addCaptionControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;

public slots:
    void setAutoRangeBool(bool on);
    void setModelMin(const DVect3& v);
    void setModelMax(const DVect3& v);
    void setRangeMargin(const double& v);
    void setShowAxesBool(bool on);
    void setShowAxesLabelsBool(bool on);
    void setShowBoxBool(bool on);
    void setShowGridMinorBool(bool on);
    void setShowGridMajorBool(bool on);
    void setAutoGridMinorBool(bool on);
    void setAutoGridMajorBool(bool on);
    void setGridMinorScale(const double& v);
    void setGridMajorScale(const double& v);
    void setShowLabelsBool(bool on);
    void setShowFrontBool(bool on);
    // Clamped to +-exponentLimit.
    void setExponent(int e);
    void setAutoExponentBool(bool on);
    void updateExponent();

signals:
    void autoRangeBoolChanged(bool on);
    void modelMinChanged(const DVect3& v);
    void modelMaxChanged(const DVect3& v);
    void rangeMarginChanged(const double& v);
    void showAxesBoolChanged(bool on);
    void showAxesLabelsBoolChanged(bool on);
    void showBoxBoolChanged(bool on);
    void showGridMinorBoolChanged(bool on);
    void showGridMajorBoolChanged(bool on);
    void autoGridMinorBoolChanged(bool on);
    void autoGridMajorBoolChanged(bool on);
    void gridMinorScaleChanged(const double& v);
    void gridMajorScaleChanged(const double& v);
    void showLabelsBoolChanged(bool on);
    void showFrontBoolChanged(bool on);
    void exponentChanged(int e);
    void autoExponentBoolChanged(bool on);

private:
    void faceGrid(RenderTarget* target, const DVect3 p[4]);
    void outlineLabels(RenderTarget* target);
    void labelEdge(RenderTarget* target, const DVect3& a, const DVect3& b, int axis, double diag);
    void modifyRange(morvel::IParse& parse);
    void modifyGrid(morvel::IParse& parse);
    void addGridPanel(QWidget* parent, AWList* list, bool major);

    bool autoRange_ = true;
    DVect3 modelMin_{0, 0, 0};
    DVect3 modelMax_{1, 1, 1};
    double margin_ = 0.5;
    bool showAxes_ = false;
    bool showAxesLabels_ = true;
    bool showBox_ = true;
    bool showMinor_ = true;
    bool showMajor_ = true;
    bool autoMinor_ = true;
    bool autoMajor_ = true;
    double minorScale_ = 0.1;
    double majorScale_ = 0.2;
    bool showFront_ = false;
    bool showLabels_ = true;
    bool autoExponent_ = true;
    int exponent_ = 0;
    double multiplier_ = 1.0;
    int announcedExponent_ = 0;

    // The child entities: their changes are the box's, and they share its
    // render target.
    std::array<Entity*, 8> children();

    AttText rangeCaption_;
    DI2Axes axes_;
    DI2Polygons box_;
    AttLine majorLine_;
    AttLine minorLine_;
    AttText scaleCaption_;
    DI2Labels labels_;
    AttLine labelLine_;

    // the range of the last box update (none at first)
    bool haveLast_ = false;
    DVect3 lastMin_, lastMax_;
    double lastMargin_ = 0;
    DVect3 lower_, upper_, centre_, halfMargin_;
    double meanEdge_ = 0;
    bool haveCorners_ = false;
    DVect3 corners_[8];
};

} // namespace morvel3d
