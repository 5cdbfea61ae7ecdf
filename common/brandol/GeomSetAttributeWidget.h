#pragma once
// The "Sets" panel of the geometry items: the kernel's geometry sets as
// check items, sorted, a checked item a set the plot item draws. A name
// typed into its text tool adds that set checked. It follows the kernel's
// sets through the set container's added and removed signals (forwarded
// to its own thread by queued calls) and its plot item through setAdded
// and setRemoved; a set the kernel removes leaves the list only while it
// is unchecked.

#include "cassel/AttributeWidget.h"
#include "cassel/GuiSlot.h"

#include "gorsk/IThing.h"

class QListWidget;
class QListWidgetItem;

namespace morvel3d {

class GeomSetAttributeWidget : public AttributeWidget, public GuiSlot {
    Q_OBJECT

public:
    explicit GeomSetAttributeWidget(const QString& caption, QWidget* parent = nullptr);
    ~GeomSetAttributeWidget() override;

    QListWidget* list() const { return list_; }
    // Receivers of the kernel's set signals.
    void addedIGeomSet(const morvel::IThing* thing);
    void removedIGeomSet(const morvel::IThing* thing);

public slots:
    void addSet(const QString& name);
    void removeSet(const QString& name);
    void onAddedGeomSet(const QString& name);
    void onRemovedGeomSet(const QString& name);
    void onListItemChanged(QListWidgetItem* item);

signals:
    void setAdded(const QString& name);
    void setRemoved(const QString& name);

private:
    QListWidget* list_;
    bool kernelSignalsConnected_ = false;
};

} // namespace morvel3d
