#pragma once
// A preview of the process boxes of a run split over MPI processes: the
// model box cut into X x Y x Z equal boxes, drawn as a wire frame, from the
// model description alone (no lattice needed). The boxes are those the run
// makes with -doms X Y Z: the decomposition's own model box and split
// (ProcessBoxes) over the description's length, width and height; shown
// in the position unit (ft in field units). Regenerates at plot refreshes
// and when the description changes (sketch refresh). Keyword "mpidomain",
// menu entry "Monitor/MPI Domain Decomposition".
//
// Counts run from 1 to 100 (the controls' range); a setter ignores any
// other. Save block "PlotItemMpiDomain" version 0, header first: the
// base's data inside it, then X, Y, Z (int32); a block with a count
// outside 1..100 is refused and leaves the item as it was.

#include "cassel/DI2Lines.h"
#include "cassel/PlotItem.h"

#include "gorsk/FArray.h"

#include <cstdint>

class PlotItemMpiDomain : public morvel3d::PlotItem {
    Q_OBJECT

public:
    static constexpr int maxCount = 100;

    explicit PlotItemMpiDomain(QObject* parent = nullptr);
    ~PlotItemMpiDomain() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("MPI Domain"); }
    QString getTypeNameString() const override { return getTypeName(); }
    bool usesCutPlane() const override { return false; }
    bool usesClipBox() const override { return true; }
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    PlotItem* getClone(QObject* parent) const override { return new PlotItemMpiDomain(parent); }
    QString getKeyword() const override { return QStringLiteral("mpidomain"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("Monitor/MPI Domain Decomposition"), QString(), 0, 0}};
    }

    int domainX() const { return x_; }
    int domainY() const { return y_; }
    int domainZ() const { return z_; }
    morvel3d::DI2Lines& lines() { return lines_; }
    const FArray<uint64_t, 32>& records() const { return records_; }

public slots:
    void setDomainX(const int& count);
    void setDomainY(const int& count);
    void setDomainZ(const int& count);

signals:
    void domainXChanged(const int& count);
    void domainYChanged(const int& count);
    void domainZChanged(const int& count);

private:
    void setCount(int& stored, int count);

    morvel3d::DI2Lines lines_;
    FArray<uint64_t, 32> records_;
    int x_ = 10;
    int y_ = 1;
    int z_ = 2;
};
