#pragma once
// The base of the node vector fields (displacement, velocity): one arrow
// per node of the main lattice from the node's position (feet in field
// units) along the node's vector (the subclass's kind, in display units),
// coloured by its length, without arrow heads. Nodes in a removed core and
// excavated nodes are skipped, and so is a node whose vector is longer
// than the threshold (one as long is drawn). With the display's label
// "<name>" switched off nothing is drawn. Every arrow the display keeps
// (with a cut plane, not one behind it) gets a record of the node's index
// plus 1 and the vector, so that arrow n is record n. A generation that
// drew nothing ends the caption with "No nodes to show".
//
// The display saves itself in the subclass's block, not in the base's.

#include "FieldRecords.h"

#include "cassel/DI2Vectors.h"
#include "cassel/PlotItem.h"

#include "gorsk/FArray.h"

class PlotItemNodeVectors : public morvel3d::PlotItem {
    Q_OBJECT

public:
    // name: the display's list name, heading and only label.
    PlotItemNodeVectors(QObject* parent, const QString& name);
    ~PlotItemNodeVectors() override;

    QString getTypeNameString() const override { return getTypeName(); }
    bool usesClipBox() const override { return true; }
    // Forgets what was drawn and the pick records.
    void clear() override;
    void generate(morvel3d::RenderTarget* target) override;
    // "Node ID <n> <word> <|vector|>".
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;

    morvel3d::DI2Vectors* getVectorDisplay() { return &vectorDisplay_; }
    const FArray<NodeVectorRecord, 32>& records() const { return records_; }
    double getThreshold() const { return threshold_; }

protected:
    enum class Vector { Displacement, TotalDisplacement, Velocity };
    // The vector drawn, asked once per generation.
    virtual Vector vectorKind() const = 0;
    // The word of the mouse-over line.
    virtual QString vectorWord() const = 0;
    // "No nodes to show" after a generation that drew nothing; the
    // subclasses end their captions with it.
    void nothingLine(QPainter& painter, morvel3d::LegendBase* legend) const;
    // Stores a differing threshold (a NaN always differs) and asks for a
    // regeneration; whether it changed.
    bool changeThreshold(double threshold);
    // The threshold row: "<caption>" with a double edit bound to slot and
    // signal, help as its what's-this text when not empty.
    morvel3d::AttributeWidget* thresholdRow(const QString& caption, const QString& help, const char* slot,
                                            const char* signal, QWidget* parent);

    morvel3d::DI2Vectors vectorDisplay_;
    FArray<NodeVectorRecord, 32> records_;
    double threshold_ = 1e30;

private:
    void fill();
};
