#pragma once
// The common base of the items on the lattice's joint springs: the
// intersect attribute (a point at the joint/spring intersection or at the
// spring's centre) and its wiring, the generation that drops the pick
// records when it fails, the set-up of the joint-spring walk, the item's
// save block around the subclass's fields with the intersect attribute
// after them, and the pick and mouse-over helpers. Each subclass keeps its
// own save block name, fields and version.

#include "JointSpringWalk.h"

#include "cassel/AttJointIntersect.h"
#include "cassel/PlotItem.h"

#include "gorsk/FArray.h"

#include <cstdint>
#include <functional>

namespace morvellattice {
class IGlobal;
class ILattice;
class ModelData;
} // namespace morvellattice

class PlotItemJoint : public morvel3d::PlotItem {
    Q_OBJECT

public:
    ~PlotItemJoint() override;

    QString getTypeNameString() const override { return getTypeName(); }
    bool usesCutPlane() const override { return false; }
    bool usesClipBox() const override { return true; }
    // Empties the item, fills it and, when filling fails, clears the pick
    // records before passing the failure on.
    void generate(morvel3d::RenderTarget* target) override;

    morvel3d::AttJointIntersect* getIntersect() const { return intersect_; }

protected:
    explicit PlotItemJoint(QObject* parent);

    // Adds display to the item; its renders ask for a regeneration.
    void attachDisplay(morvel3d::Entity& display);
    // Walks the joint springs and adds what is drawn.
    virtual void fill() = 0;

    // What a fill reads; global and lattice are null (and the walk draws
    // nothing) without a model and its lattice.
    struct WalkSetUp {
        morvellattice::IGlobal* global = nullptr;
        morvellattice::ILattice* lattice = nullptr;
        JointSpringWalk::Settings settings;
    };
    WalkSetUp walkSetUp(bool permeableOnly) const;
    // The current model's data, null without a kernel.
    static const morvellattice::ModelData* modelData();

    // Block className version 1 after the base's: fields, then the
    // intersect attribute.
    void saveJointBlock(QDataStream& stream, const QString& className, const std::function<void()>& fields) const;
    // Reads the block that saveJointBlock writes: read takes the fields
    // into locals, apply sets them once the block was read whole (the
    // intersect attribute only from version 1); a refused block leaves the
    // item as it was.
    void restoreJointBlock(QDataStream& stream, const QString& className, const std::function<void()>& read,
                           const std::function<void()>& apply);

    // The pick record under point, null when there is none.
    template <class Record>
    const Record* pickedRecord(morvel3d::RenderTarget* target, const QPoint& point, const FArray<Record, 32>& records) {
        const int n = getObjectNumber(target, point, 0, false);
        if (n < 0 || size_t(n) >= records.size() || records[size_t(n)].number == 0) return nullptr;
        return &records[size_t(n)];
    }
    // "Spring Id <id> Joint <name>-<number>" while the spring at index
    // still has id and a joint.
    static void addSpringLine(QStringList& lines, int64_t index, int64_t id);
    // The picked record of a spring with its spring line added to lines.
    template <class Record>
    const Record* pickedSpringRecord(morvel3d::RenderTarget* target, const QPoint& point,
                                     const FArray<Record, 32>& records, QStringList& lines) {
        const Record* r = pickedRecord(target, point, records);
        if (r) addSpringLine(lines, r->springIndex, r->springId);
        return r;
    }

    morvel3d::AttJointIntersect* intersect_;
};
