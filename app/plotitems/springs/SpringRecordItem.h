#pragma once
// The frame of a spring plot item: one pick record per drawn object (record
// n describes display object n), cleared with the display items; the
// regenerate on every kernel plot (or sketch) update; a generate whose walk fails drops
// its records before the failure goes on to the plot-item base (which
// empties the display items and reports it once); a restore whose block is
// refused (another class, a newer version, a truncated stream) leaves the
// item as it was before the failure goes on; and the mouse-over lines from
// the record under the pointer.
//
// An item fills its display items and records in walk(), names its lines
// in pickLines() and reads its block in restoreBlock(); save() is its own,
// as it is the file format. Records hold ids, never entity pointers.

#include "cassel/AttMap.h"
#include "cassel/DI2Vertex.h"
#include "cassel/PlotItem.h"

#include "core/Kernel.h"

#include "gorsk/FArray.h"

#include <QByteArray>
#include <QDataStream>
#include <QStringList>

template <class Record> class SpringRecordItem : public morvel3d::PlotItem {
public:
    // onPlotUpdate: the kernel's plot updates regenerate the item (else its
    // sketch updates do).
    explicit SpringRecordItem(QObject* parent, bool onPlotUpdate = true) : PlotItem(parent, 0) {
        morvellattice::Kernel* k = morvellattice::Kernel::me_;
        if (k && onPlotUpdate)
            connect(k, &morvellattice::Kernel::updatePlot, this, [this] { regenerateRequired(true); });
        else if (k)
            connect(k, &morvellattice::Kernel::updateSketch, this, [this] { regenerateRequired(true); });
    }

    QString getTypeNameString() const override { return getTypeName(); }
    bool usesCutPlane() const override { return false; }
    bool usesClipBox() const override { return true; }

    void clear() override {
        PlotItem::clear();
        records_.clear();
    }

    void generate(morvel3d::RenderTarget* target) override {
        clear();
        PlotItem::generate(target);
        try {
            walk();
        } catch (...) {
            records_.clear();
            throw;
        }
    }

    void restore(QDataStream& stream) override {
        QByteArray before;
        {
            QDataStream out(&before, QIODevice::WriteOnly);
            out.setVersion(stream.version());
            save(out);
        }
        try {
            restoreBlock(stream);
        } catch (...) {
            QDataStream back(before);
            back.setVersion(stream.version());
            restoreBlock(back);
            throw;
        }
    }

    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override {
        QStringList lines = PlotItem::processMouseOver(target, point);
        const int n = getObjectNumber(target, point, 0, false);
        if (n >= 0 && size_t(n) < records_.size()) lines += pickLines(records_[size_t(n)]);
        return lines;
    }

    QList<Entry> getTreeNames() const override { return {{treeEntry(), QString(), 0, 0}}; }

    const FArray<Record, 32>& records() const { return records_; }

protected:
    // One pass over the model that fills the display items and the records.
    virtual void walk() = 0;
    // The lines of the record under the mouse.
    virtual QStringList pickLines(const Record& record) const = 0;
    // PlotItem::restore and the item's own block, read in place.
    virtual void restoreBlock(QDataStream& stream) = 0;
    virtual QString treeEntry() const = 0;

    // A change of entity's drawing (or, with onChange, of its settings)
    // asks for a new generate.
    void regenerateOn(morvel3d::Entity& entity, bool onChange) {
        connect(&entity, &morvel3d::Entity::renderRequired, this, [this] { regenerateRequired(true); });
        if (onChange) connect(&entity, &morvel3d::Entity::changed, this, [this] { regenerateRequired(true); });
    }
    void regenerateOn(morvel3d::AttMap& map) {
        connect(&map, &morvel3d::AttMap::mapChanged, this, [this] { regenerateRequired(true); });
    }

    // Label-bounded surface position: whether n is a record; the position
    // of object n of drawn (its point, or where the pick ray passes nearest
    // to its line).
    bool objectPosition(const morvel3d::DI2Vertex& drawn, morvel3d::RenderTarget* target, const QPoint& point,
                        unsigned n, DVect3* out) const {
        if (n >= records_.size()) return false;
        if (!out) return true;
        if (!target || !drawn.getIntersection(target, point, n, out))
            *out = drawn.getVertex(drawn.getObject(int(n)).first);
        return true;
    }

    FArray<Record, 32> records_;
};
