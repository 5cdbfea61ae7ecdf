#pragma once
// The base of the sub-lattice's node arrows: one arrow per node of the
// sub-lattice (IGlobal::getSubLattice) that is neither excavated nor in a
// removed core nor in an inactive zone (both state bit 31), at the node's
// position (m, ft in field units), along its displacement (relative or
// total; m, in in field units) or its velocity (m/s, ft/s), coloured by
// length; arrows longer than the threshold are left out (equal passes).
// Switching the item's one label off hides every arrow. The two kinds
// differ only by the row of their texts.
//
// Mouse-over: "Node ID <index + 1> Displacement|Velocity <|v|>" (format e,
// 3 digits, of the stored floats).
// Save block "<class name>" version 0 after the base's: the arrows' own
// block, the threshold (double; a NaN read leaves it as it was), and for
// the displacement dispType (int32). A refused block leaves the item as it
// was.

#include "plotitems/sublattice/SbPlotItem.h"
#include "plotitems/sublattice/SbRecords.h"

#include "cassel/DI2Vectors.h"

#include "gorsk/FArray.h"

class PlotItemSbNodeField : public SbPlotItem {
    Q_OBJECT

public:
    enum Kind { Displacement, Velocity };

    PlotItemSbNodeField(QObject* parent, Kind kind);
    ~PlotItemSbNodeField() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    void clear() override;
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;

    Kind kind() const { return kind_; }
    double threshold() const { return threshold_; }
    int dispType() const { return dispType_; }
    morvel3d::DI2Vectors* vectors() { return &vectors_; }
    const FArray<SbVectorRecord, 32>& records() const { return records_; }

public slots:
    void setThreshold(const double& threshold);
    void setDispType(int type);

signals:
    void thresholdChanged(const double& threshold);
    void dispTypeChanged(int type);

protected:
    // The class's texts: label, block name, mouse-over word, threshold
    // caption.
    struct Texts {
        QString label, block, word, threshold;
    };
    static Texts texts(Kind kind);

private:
    void walk();

    Kind kind_;
    morvel3d::DI2Vectors vectors_;
    FArray<SbVectorRecord, 32> records_;
    double threshold_ = 1e30;
    int dispType_ = 0;
};
