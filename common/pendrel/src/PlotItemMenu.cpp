/*
 * Builds the tree from the plot-item and cut-plane registries and turns a double click on a leaf
 * into a signal. The constructor fills the tree first and then connects to the plot-item registry,
 * so a prototype registered later passes through the same slot as the earlier ones. The cut-plane
 * registry is read once, during that fill. Nodes are reached through findOrCreate, so registering
 * a known path again rewrites its data and adds no second node.
 */
#include "PlotItemMenu.h"

#include "cassel/CutPlaneObject.h"
#include "cassel/CutPlaneRegistry.h"
#include "cassel/PlotItem.h"
#include "cassel/PlotItemRegistry.h"

namespace morvel3d {

namespace {

const QString cuttingPlanes = QStringLiteral("Cutting Planes");

QColor cutColour() { return QColor(Qt::green).darker(200); }

} // namespace

PlotItemMenu::PlotItemMenu(QWidget* parent, bool allowCutPlanes)
    : QTreeWidget(parent), allowCutPlanes_(allowCutPlanes) {
    setFrameShape(QFrame::NoFrame);
    setColumnCount(2);
    setColumnHidden(1, true);
    setHeaderHidden(true);
    setMouseTracking(true);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &PlotItemMenu::getItemDoubleClicked);
    fill();
    if (PlotItemRegistry* registry = PlotItemRegistry::global_)
        connect(registry, &PlotItemRegistry::plotItemRegistered, this, &PlotItemMenu::plotItemRegistered);
}

void PlotItemMenu::fill() {
    PlotItemRegistry* registry = PlotItemRegistry::global_;
    // Without a plot-item registry the tree stays empty, cut planes and clip box included.
    if (!registry) return;
    for (const PlotItem* prototype : registry->prototypes())
        plotItemRegistered(prototype);
    CutPlaneRegistry* cuts = CutPlaneRegistry::global_;
    // With no cut-plane type registered, "Clip Box" is left out too. With types registered but cut
    // planes not allowed, it is still offered.
    if (!cuts || cuts->size() == 0) return;
    if (allowCutPlanes_) {
        // The group gets no kind and no name. A double click on it therefore falls to the
        // plot-item case and ends at the empty name.
        findOrCreate(nullptr, {cuttingPlanes}, QStringLiteral("A "), 0)->setForeground(0, cutColour());
        for (int i = 0; i < cuts->size(); ++i) {
            const CutPlaneObject* prototype = cuts->get(i);
            if (!prototype) continue;
            // an unnamed prototype is offered by its kind
            const QString name = prototype->getName().isEmpty() ? prototype->getTypeName() : prototype->getName();
            QTreeWidgetItem* leaf = findOrCreate(nullptr, {cuttingPlanes, name}, QStringLiteral("A "), 0);
            leaf->setForeground(0, cutColour());
            // This role holds an index here, not a name, so it fits only while the registry keeps
            // its order.
            leaf->setData(0, nameRole, i);
            leaf->setData(0, kindRole, int(CutPlaneKind));
        }
    }
    QTreeWidgetItem* box = findOrCreate(nullptr, {QStringLiteral("Clip Box")}, QStringLiteral("B "), 0);
    box->setForeground(0, cutColour());
    box->setData(0, kindRole, int(ClipBoxKind));
}

// Takes the first part, looks for a child with that text, makes it if missing, and recurses below
// it with the rest. "Charts/Table" with prefix "D " and order 0 gives "Charts" with key "D
// 0Charts" and below it "Table" with key "D 0Table". A node already there keeps its first key,
// whatever prefix and order come later.
QTreeWidgetItem* PlotItemMenu::findOrCreate(QTreeWidgetItem* parent, QStringList parts, const QString& prefix,
                                            int order) {
    if (parts.isEmpty()) return parent;
    const QString first = parts.takeFirst();
    const int count = parent ? parent->childCount() : topLevelItemCount();
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; i < count && !node; ++i) {
        QTreeWidgetItem* child = parent ? parent->child(i) : topLevelItem(i);
        if (child->text(0) == first) node = child;
    }
    if (!node) {
        node = new QTreeWidgetItem;
        node->setText(0, first);
        node->setText(1, prefix + QString::number(order) + first);
        // Enabled but not selectable: a click leaves no selection, while double clicks still
        // arrive.
        node->setFlags(Qt::ItemIsEnabled);
        if (parent)
            parent->addChild(node);
        else
            addTopLevelItem(node);
    }
    return findOrCreate(node, parts, prefix, order);
}

void PlotItemMenu::plotItemRegistered(const PlotItem* pi) {
    if (!pi) return;
    for (const PlotItem::Entry& entry : pi->safeTreeNames()) {
        // Empty parts are dropped, so "/Charts//Table" equals "Charts/Table". A path of slashes
        // alone has no parts and is skipped, as findOrCreate would return null for it.
        const QStringList parts = entry.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.isEmpty()) continue;
        const QString prefix = parts.size() == 1 ? QStringLiteral("C ") : QStringLiteral("D ");
        QTreeWidgetItem* leaf = findOrCreate(nullptr, parts, prefix, entry.order);
        leaf->setData(0, nameRole, pi->getTypeName());
        leaf->setData(0, typeRole, uint(entry.type));
        leaf->setData(0, kindRole, int(PlotItemKind));
        leaf->setWhatsThis(0, entry.description);
        leaf->setToolTip(0, entry.description);
    }
    // New nodes are appended, so the sort is repeated after each prototype. Keys compare as text:
    // order 10 comes before order 2.
    sortItems(1, Qt::AscendingOrder);
}

void PlotItemMenu::getItemDoubleClicked(QTreeWidgetItem* node, int) {
    PlotItemRegistry* registry = PlotItemRegistry::global_;
    if (!registry || !node) return;
    const QVariant kind = node->data(0, kindRole);
    switch (kind.isValid() ? kind.toInt() : int(PlotItemKind)) {
    case PlotItemKind: {
        const QString name = node->data(0, nameRole).toString();
        if (name.isEmpty()) return; // a group
        // The prototype is looked up at the time of the click; the node holds its type name, not a
        // pointer.
        if (const PlotItem* prototype = registry->find(name))
            emit selected(prototype, node->data(0, typeRole).toUInt());
        break;
    }
    case CutPlaneKind:
        if (CutPlaneRegistry* cuts = CutPlaneRegistry::global_)
            if (const CutPlaneObject* prototype = cuts->get(node->data(0, nameRole).toInt())) emit selected(prototype);
        break;
    case ClipBoxKind:
        emit clipBoxSelected();
        break;
    default:
        break;
    }
}

} // namespace morvel3d
