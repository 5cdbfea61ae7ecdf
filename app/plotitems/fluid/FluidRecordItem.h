#pragma once
// The frame of a fluid or cluster item that keeps one pick record per drawn
// object: the records, their clearing with the display items, the
// mouse-over text from the record under the pointer, the guarded restore
// and the regenerate on every kernel plot update.
//
// An item fills its display items and records in walk(), names its texts
// in pickLines() and reads its save block's fields in restoreFields(); its
// save() stays its own, as it is the file format. It hands its names
// (FluidItemNames) to the frame, which answers the type name, the keyword
// and the tree entry with them.

#include "plotitems/fluid/FluidItemGuard.h"
#include "plotitems/fluid/FluidItemText.h"

#include "cassel/AttMap.h"
#include "cassel/DI2Markers.h"
#include "cassel/PlotItem.h"

#include "core/Kernel.h"

#include <QStringList>

#include <vector>

// What an item is called: its type name, its keyword and its path in the
// plot-item tree (string literals).
struct FluidItemNames {
    const char* typeName;
    const char* keyword;
    const char* treePath;
};

template <class Record> class FluidRecordItem : public morvel3d::PlotItem {
public:
    FluidRecordItem(QObject* parent, const FluidItemNames& names) : PlotItem(parent, 0), names_(names) {
        if (morvellattice::Kernel* k = morvellattice::Kernel::me_)
            connect(k, &morvellattice::Kernel::updatePlot, this, [this] { regenerateRequired(true); });
    }

    void clear() override {
        PlotItem::clear();
        records_.clear();
    }

    QString getTypeName() const override { return QString::fromUtf8(names_.typeName); }
    QString getTypeNameString() const override { return getTypeName(); }
    QString getKeyword() const override { return QString::fromUtf8(names_.keyword); }
    QList<Entry> getTreeNames() const override { return FluidItemText::treeEntry(QString::fromUtf8(names_.treePath)); }
    bool usesCutPlane() const override { return false; }
    bool usesClipBox() const override { return true; }

    void restore(QDataStream& stream) override {
        FluidItemGuard::restore(*this, stream, [this](QDataStream& s) { restoreFields(s); });
    }

    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override {
        QStringList lines = PlotItem::processMouseOver(target, point);
        return lines + pickLines(getObjectNumber(target, point, 0, false));
    }

    // The mouse-over lines of the object numbered `number` (from 0); none
    // outside the records or for a record never filled.
    virtual QStringList pickLines(qint64 number) const = 0;
    const std::vector<Record>& records() const { return records_; }

protected:
    // PlotItem::restore and the item's own block, read back in place.
    virtual void restoreFields(QDataStream& stream) = 0;

    // The record of object `number`, null outside the list.
    const Record* record(qint64 number) const {
        if (number < 0 || uint64_t(number) >= records_.size()) return nullptr;
        return &records_[size_t(number)];
    }

    // A change of `entity`'s drawing or of `map` asks for a new generate.
    void regenerateOn(morvel3d::Entity& entity) {
        connect(&entity, &morvel3d::Entity::renderRequired, this, [this] { regenerateRequired(true); });
    }
    void regenerateOn(morvel3d::AttMap& map) {
        connect(&map, &morvel3d::AttMap::mapChanged, this, [this] { regenerateRequired(true); });
    }

    // Markers of one size type coloured by their value, redrawn on change.
    void setUpValueMarkers(morvel3d::DI2Markers& markers) {
        markers.setColorByMagnitude(true);
        markers.setScaleByMagnitude(false);
        markers.getAttMark3D()->setType(1);
        regenerateOn(markers);
    }

    // One pass over the model that fills the display items and the records.
    virtual void walk() = 0;

    // Runs the walk; a failure drops the records it left (see FluidItemGuard).
    void guardedWalk() {
        FluidItemGuard::generate([this] { walk(); }, [this] { records_.clear(); });
    }

    // The generate of an item whose display items are already emptied.
    void generateRecords(morvel3d::RenderTarget* target) {
        records_.clear();
        PlotItem::generate(target);
        guardedWalk();
    }

    // The position of object `index` in `drawn`, whose objects are numbered
    // as the records; false outside them.
    template <class Drawn> bool vertexAt(const Drawn& drawn, unsigned index, DVect3* out) const {
        if (index >= records_.size()) return false;
        if (out) *out = drawn.getVertex(int(index));
        return true;
    }

    std::vector<Record> records_;

private:
    const FluidItemNames names_;
};
