#pragma once
// The clip boxes of one page, in the order they were added; the list owns
// them. A point is shown when every active box holds it. Command keywords:
// "box" adds a new box, which then reads its own keywords; "clear" removes
// every box. Save block "ClipBoxList" version 1: the number of boxes, then
// each box's block; a damaged block leaves the list as it was.

#include "cassel/CPPlane.h"
#include "cassel/ClipBox.h"
#include "cassel/PageObjectList.h"

class QDataStream;
class QPainter;

namespace morvel {
class IParse;
}

namespace morvel3d {

class ClipBoxList : public PageObjectList<ClipBox> {
    Q_OBJECT

public:
    explicit ClipBoxList(QObject* parent = nullptr);
    ~ClipBoxList() override;

    // Takes the box; a box already held is ignored.
    void addClipBox(ClipBox* box);
    // Removes and deletes the box; false when it is not held.
    bool deleteClipBox(ClipBox* box);
    void clear();
    ClipBox* getClipBox(int index) const { return at(index); }

    bool isVertexInside(const CPVertex& vertex) const;

    bool modify(morvel::IParse& parse);
    // "box" and each box's switches.
    QStringList getCommandSwitches() const;
    // Lines of ":/doc/cmd_clipbox.txt".
    QStringList getHelp() const;
    void save(QDataStream& stream) const;
    void restore(QDataStream& stream);

signals:
    void clipBoxAdded(morvel3d::ClipBox* box);
    void clipBoxChanged(morvel3d::ClipBox* box);
    void nameChanged(const QString& name, morvel3d::ClipBox* box);
    void changed();
};

} // namespace morvel3d
