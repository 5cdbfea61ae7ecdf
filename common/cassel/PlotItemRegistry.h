#pragma once
// The prototypes of the plot items the program offers, in the order they
// were registered; pages create their items as clones of them.

#include <QList>
#include <QObject>

namespace morvel3d {

class PlotItem;

class PlotItemRegistry : public QObject {
    Q_OBJECT

public:
    static PlotItemRegistry* global_;
    explicit PlotItemRegistry(QObject* parent = nullptr);
    ~PlotItemRegistry() override;

    // Takes the prototype (it becomes a child of the registry). A second
    // prototype of a type name already registered is refused (false) and
    // deleted.
    bool registerPrototype(PlotItem* prototype);
    const QList<PlotItem*>& prototypes() const { return prototypes_; }
    // The prototype of that type name (case-insensitive), or null.
    PlotItem* find(const QString& typeName) const;
    // A clone of the named prototype, or null.
    PlotItem* create(const QString& typeName, QObject* parent) const;

signals:
    void plotItemRegistered(const morvel3d::PlotItem* prototype);

private:
    QList<PlotItem*> prototypes_;
};

} // namespace morvel3d
