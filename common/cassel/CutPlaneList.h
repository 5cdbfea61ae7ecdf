#pragma once
// The cuts of one page, in the order they were added; the list owns them.
// A point is shown when it is in front of every cut. Command keywords: a
// registered kind's keyword adds a new cut of that kind, which then reads
// its own keywords; "clear" removes every cut. Save block "CutPlaneList"
// version 1: the number of cuts, then each cut's type name and its block.

#include "cassel/CPPlane.h"
#include "cassel/CutPlaneObject.h"
#include "cassel/PageObjectList.h"

class QDataStream;
class QPainter;

namespace morvel {
class IParse;
}

namespace morvel3d {

class CutPlaneList : public PageObjectList<CutPlaneObject> {
    Q_OBJECT

public:
    explicit CutPlaneList(QObject* parent = nullptr);
    ~CutPlaneList() override;

    // Takes the cut; a cut already held is ignored.
    void addPlane(CutPlaneObject* plane);
    // Removes and deletes the cut; false when it is not held.
    bool deletePlane(CutPlaneObject* plane);
    void clear();
    CutPlaneObject* getPlane(int index) const { return at(index); }

    bool isVertexOnFrontside(const CPVertex& vertex) const;

    bool modify(morvel::IParse& parse);
    // Each cut's keyword followed by its switches.
    QStringList getCommandSwitches() const;
    // The help of every registered kind of cut.
    QStringList getHelp() const;
    void save(QDataStream& stream) const;
    // Replaces the cuts by those of the block; a kind that is not
    // registered is an error (Exception), the list then as it was.
    void restore(QDataStream& stream);

signals:
    void planeAdded(morvel3d::CutPlaneObject* plane);
    void planeChanged(morvel3d::CutPlaneObject* plane);
    void nameChanged(const QString& name, morvel3d::CutPlaneObject* plane);
    void changed();
};

} // namespace morvel3d
