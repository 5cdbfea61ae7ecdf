#pragma once
// The "List" tab of the plot-item control set: every registered plot-item
// prototype under the groups of its tree entries, the registered cut-plane
// types under "Cutting Planes" (when the module allows them) and "Clip
// Box". A double click asks for the chosen one to be added. Column 1
// (hidden) holds each node's sort key: "A " for the cut planes, "B " for
// the clip box, "C " for a one-part path, "D " for a longer one, then the
// entry's order number and the node's text; nodes sort by it as text.
// Nodes carry, in column 0: the prototype's type name or the cut-plane
// type's index (user role), the entry's subtype (user role + 1) and the
// kind, 0 plot item, 1 cut plane, 2 clip box (user role + 2).

#include <QTreeWidget>

namespace morvel3d {

class CutPlaneObject;
class PlotItem;

class PlotItemMenu : public QTreeWidget {
    Q_OBJECT

public:
    enum Kind { PlotItemKind = 0, CutPlaneKind = 1, ClipBoxKind = 2 };
    static constexpr int nameRole = Qt::UserRole;
    static constexpr int typeRole = Qt::UserRole + 1;
    static constexpr int kindRole = Qt::UserRole + 2;

    PlotItemMenu(QWidget* parent, bool allowCutPlanes);

signals:
    void selected(const morvel3d::PlotItem* pi, uint type);
    void selected(const morvel3d::CutPlaneObject* cpo);
    void clipBoxSelected();

private slots:
    void getItemDoubleClicked(QTreeWidgetItem* node, int column);
    void plotItemRegistered(const morvel3d::PlotItem* pi);

private:
    void fill();
    // The node of the path below parent (null: the top level), made where
    // missing with the sort key of prefix and order; null for no parts.
    QTreeWidgetItem* findOrCreate(QTreeWidgetItem* parent, QStringList parts, const QString& prefix, int order);

    bool allowCutPlanes_;
};

} // namespace morvel3d
