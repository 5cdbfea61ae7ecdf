#pragma once
// The base of the display items that hold objects made of vertices
// (points, markers, vectors, disks, spheres, cylinders, lines, polygons,
// tensors): the vertices in model coordinates (metres) with an outline
// flag and a value each, and the objects in add order, each a run of
// vertices with a label index, a value and an id.
//
// Colour of an object: with colour by magnitude on, its value on the
// contour scale (AttContour, whose automatic range takes every value
// added); otherwise, with colour by index on, its label's colour in the
// list attribute (the list's own colour for a label it does not hold);
// otherwise the list's own colour. In the list's index mode the objects of
// a label switched off are not drawn.
//
// Attributes: the list, the contour scale, the point (size in pixels), the
// line (width, style) and the scale of magnitudes. One given to the
// constructor is shared (the giver keeps, saves and restores it); the
// others are the item's own children, saved in its block. An item uses
// only those its class names; the rest take no part in keywords, controls
// and captions.
//
// Drawing: an item with alpha below 255 draws in the translucent pass, the
// others in the opaque one. Object n is drawn as number firstNumber + n
// (items whose objects take several numbers say so); render returns the
// next free number in both passes, so numbering never depends on the pass.
// clear forgets objects and vertices and restarts the contour's automatic
// range; it announces nothing, as items call it while generating.

#include "cassel/AttContour.h"
#include "cassel/AttLine.h"
#include "cassel/AttList.h"
#include "cassel/AttPoint.h"
#include "cassel/AttScale.h"
#include "cassel/Entity.h"

#include <QPoint>
#include <QVector>

#include <memory>

namespace morvel3d {

class CutPlaneInformation;

class DI2Vertex : public Entity {
    Q_OBJECT

public:
    struct Object {
        int first = 0; // first vertex
        int count = 0; // vertices
        int label = 0;
        double value = 0.0;
        quint64 id = 0;
    };
    enum Uses : unsigned { UsesList = 1, UsesContour = 2, UsesPoint = 4, UsesLine = 8, UsesScale = 16 };

    DI2Vertex(AttList* list, AttContour* contour, AttScale* scale, QObject* parent);
    ~DI2Vertex() override;

    // A vertex of the object being built; edge: the edge to the next vertex
    // belongs to the outline.
    void addVertex(const DVect3& position, bool edge = true);
    int getVertexCount() const { return vertices_.size(); }
    // Zero outside 0 .. count - 1.
    DVect3 getVertex(int n) const;
    bool getVertexEdge(int n) const { return n >= 0 && n < edges_.size() && edges_[n]; }
    double getVertexValue(int n) const { return n >= 0 && n < values_.size() ? values_[n] : 0.0; }

    int size() const { return objects_.size(); }
    // The object's record; an empty one outside the range.
    Object getObject(int n) const;
    // Label index, value and id of object n; -1, 0 and 0 outside.
    int getColorIndex(int n) const;
    double getObjectValue(int n) const;
    quint64 getID(int n) const;

    AttList* getAttList() const { return list_; }
    AttContour* getAttContour() const { return contour_; }
    AttPoint* getAttPoint() { return &point_; }
    int getAttPointSize() const { return point_.getSize(); }
    const AttLine& lineAttribute() const { return line_; }
    AttLine* getAttLine() { return &line_; }
    AttScale* getAttScale() const { return scale_; }

    bool getColorByMagnitude() const { return byMagnitude_; }
    bool getUsesColorByMagnitude() const { return usesByMagnitude_; }
    bool getUsesColorIndex() const { return usesIndex_; }
    quint8 getAlpha() const { return alpha_; }
    void setAlpha(quint8 alpha) { alpha_ = alpha; }
    // Show labels of the list, or the contour's bands (highest first, bands
    // joined so that at most maximumCaptionBands lines are shown), in the
    // legend.
    bool captionLabels = true;
    static constexpr int maximumCaptionBands = 20;

    void clear() override;
    unsigned render(RenderTarget* target, bool useAlpha, unsigned firstNumber) override;
    // Draws the objects with alpha from firstNumber on, whatever the pass.
    virtual void renderMe(RenderTarget* target, quint8 alpha, unsigned firstNumber);
    // Numbers the objects take when drawn.
    virtual unsigned pickCount() const { return unsigned(objects_.size()); }
    // The point of object index nearest the ray through a window point;
    // false for an index out of range.
    virtual bool getIntersection(RenderTarget* target, const QPoint& point, unsigned index, DVect3* position) const;
    DCube getExtent() const override;
    void renderCaption(QPainter& painter, LegendBase* legend) override;
    // A "Color by Magnitude" row when the item offers it, then the
    // attributes' controls.
    AWList addControls(QWidget* parent) override;

    void copy(const Entity* other) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;

public slots:
    void setColorByMagnitude(bool on);
    // Whether the controls offer colour by magnitude (the contour scale).
    void setUsesColorByMagnitude(bool on);
    void setUsesColorByMagnitudeControls(bool on) { setUsesColorByMagnitude(on); }
    void setUsesColorIndex(bool on);
    void setUsesColorList(bool on) { setUsesColorIndex(on); }
    void setColorByContour(bool on) { setColorByMagnitude(on); }
    void setUsesColorByValueControls(bool on) { setUsesColorByMagnitude(on); }

signals:
    void colorByMagnitudeChanged(bool on);

protected:
    // The attributes the class uses (Uses bits); the others are kept out of
    // keywords, controls, captions and help.
    void setUses(unsigned uses);
    unsigned uses() const { return uses_; }
    // Closes the vertices added since the last object into one when there
    // are at least minimum of them (else they are dropped); its index or -1.
    int closeObject(int label, double value, quint64 id, int minimum);
    // An object of one vertex.
    int addSingle(const DVect3& position, int label, double value, quint64 id);
    void addValuedVertex(const DVect3& position, double value, bool edge);
    // Widens the contour's range when colouring by magnitude uses it.
    void noteValue(double value);
    bool shown(int n) const;
    QColor colour(int n) const;
    QColor valueColour(double value) const;
    // The object's number in picking mode, else its colour with alpha.
    void setObjectColour(RenderTarget* target, int n, unsigned number, quint8 alpha) const;
    // The model's size for automatic scales: the target's model extent, or
    // the item's own.
    double modelSize(RenderTarget* target) const;
    // The scale attribute's scale, made automatic for the largest magnitude
    // when it is; while drawing only its scaleChanged tells of a new one, so
    // that drawing never asks for a regeneration.
    double drawingScale(double largestMagnitude, RenderTarget* target);
    // Name and version of the class's block and its fields before the
    // base's.
    virtual QString blockName() const { return QStringLiteral("DI2Vertex"); }
    virtual quint32 blockVersion() const { return 1; }
    virtual void saveFields(QDataStream&) const {}
    virtual void restoreFields(QDataStream&, quint32) {}
    // The base's fields inside an open block (the switches, the own
    // attributes' blocks), for classes that write their own block.
    void saveBase(QDataStream& stream) const;
    void restoreBase(QDataStream& stream);
    // A vertex run of the pick ray: its ends at depth 0 and 1.
    static void pickRay(RenderTarget* target, const QPoint& point, DVect3* a, DVect3* b);
    // The point of segment p-q nearest the line a-b, and its distance.
    static DVect3 nearestOnSegment(const DVect3& p, const DVect3& q, const DVect3& a, const DVect3& b,
                                   double* distance);

    QVector<DVect3> vertices_;
    QVector<bool> edges_;
    QVector<double> values_;
    QVector<Object> objects_;
    int pending_ = 0;

private:
    void setUp(Entity* attribute, bool own);
    // Skips a block of any class at the stream's position.
    void skipBlock(QDataStream& stream);

    std::unique_ptr<AttList> ownList_;
    std::unique_ptr<AttContour> ownContour_;
    std::unique_ptr<AttScale> ownScale_;
    AttList* list_;
    AttContour* contour_;
    AttScale* scale_;
    AttPoint point_;
    AttLine line_;
    unsigned uses_ = UsesList;
    bool byMagnitude_ = false;
    bool usesByMagnitude_ = false;
    bool usesIndex_ = true;
    quint8 alpha_ = 255;
};

} // namespace morvel3d
