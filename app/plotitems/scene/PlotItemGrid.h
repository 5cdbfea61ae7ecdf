#pragma once
// Hexahedral grids drawn as outlined boxes, one label of the label list per
// kind, switched on or off by the user: kind 1 "Internal Grid", the model's
// zone grid; kind 2 "External Grid", the blocks of a grid file (the layout
// the kernel's grid export writes) shifted by minus the position, turned
// about the vertical by the rotation (degrees, above 1e-14 only) and
// optionally converted (1 oil-field to SI, x 0.3048; 2 SI to oil-field,
// x 3.280839895013123); kind 3 "Relaxation Grid", the kernel's relaxation
// grid. With an active cut plane the boxes it crosses show their section
// and the faces follow the cut's switches. Keyword "grid", menu entry
// "Monitor/Grid".
//
// The grid file is outside input (exports/GridBlockFile): a file it
// refuses is reported once (message box "Error", or the sink a test sets)
// and draws nothing until another file name is set; the blocks of the
// last file read stay untouched meanwhile.
//
// Save block "PlotItemGrid" version 3 after the base's: file name
// (QString), position x, y, z (doubles), conversion mode (int32, from 2;
// 0..2), rotation (double, from 3). A refused block leaves the item as it
// was.

#include "cassel/DI2Polygons.h"
#include "cassel/PlotItem.h"

#include "exports/GridBlockFile.h"

#include "gorsk/FArray.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace morvellattice {
class IGrid;
}

// A polygon of the grid item: the zone index the grid locates at the
// zone's centre (kinds 1 and 3) or the file block's running number from 2
// (kind 2), and the block's indices (0 for zones).
struct GridObjectRecord {
    uint64_t identifier = 0;
    uint8_t kind = 0;
    int32_t i = 0, j = 0, k = 0;
};

class PlotItemGrid : public morvel3d::PlotItem {
    Q_OBJECT

public:
    enum Kind : uint8_t { Internal = 1, External = 2, Relaxation = 3 };
    enum Conversion { NoConversion = 0, OilFieldToSi = 1, SiToOilField = 2 };
    using MessageSink = std::function<void(const QString& text)>;

    explicit PlotItemGrid(QObject* parent = nullptr);
    ~PlotItemGrid() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Grid"); }
    QString getTypeNameString() const override { return getTypeName(); }
    bool usesCutPlane() const override { return true; }
    bool usesClipBox() const override { return true; }
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    PlotItem* getClone(QObject* parent) const override { return new PlotItemGrid(parent); }
    QString getKeyword() const override { return QStringLiteral("grid"); }
    QList<Entry> getTreeNames() const override { return {{QStringLiteral("Monitor/Grid"), QString(), 0, 0}}; }

    const QString& filename() const { return filename_; }
    const DVect3& position() const { return position_; }
    double rotation() const { return rotation_; }
    int conversionMode() const { return conversionMode_; }
    bool gridLoaded() const { return gridLoaded_; }
    const std::vector<morvellattice::GridBlockFile::Block>& gridBlocks() const { return gridBlocks_; }
    morvel3d::DI2Polygons& polygons() { return polygons_; }
    const FArray<GridObjectRecord, 32>& records() const { return records_; }
    // Where a refused grid file is reported; null restores the message box.
    static void setMessageSink(MessageSink sink);
    // A file point as drawn: minus the position, turned, converted.
    DVect3 placed(const DVect3& filePoint) const;

public slots:
    void fileButtonPressed();
    void setFilename(const QString& name);
    void setPosition(const DVect3& position);
    void setRotation(const double& degrees);
    void setConversionMode(int mode);

signals:
    void filenameChanged(const QString& name);
    void positionChanged(const DVect3& position);
    void rotationChanged(const double& degrees);
    void conversionModeChanged(int mode);

private:
    struct Cut {
        bool section = false;
        bool solid = true;
    };
    void drawZoneGrid(const morvellattice::IGrid& grid, int label, const Cut& cut, Kind kind);
    void drawExternalGrid(int label, const Cut& cut);
    // The box of corners (corner numbering of GridBlockFile) as its six
    // faces, or its section with the cut plane.
    void drawBox(const DVect3 (&corners)[8], int label, const Cut& cut, const GridObjectRecord& record);
    void drawSection(const DVect3 (&corners)[8], int label, const GridObjectRecord& record);
    // Reads the file once per name; false (reported once) when refused.
    bool loadGrid();

    morvel3d::DI2Polygons polygons_;
    QString filename_;
    bool gridLoaded_ = false;
    bool readRefused_ = false;
    std::vector<morvellattice::GridBlockFile::Block> gridBlocks_;
    DVect3 position_{0.0, 0.0, 0.0};
    double rotation_ = 0.0;
    FArray<GridObjectRecord, 32> records_;
    int conversionMode_ = NoConversion;
};
