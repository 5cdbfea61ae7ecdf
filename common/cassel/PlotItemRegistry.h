#pragma once
// The prototypes of the plot items the program offers, in the order they
// were registered, with their menu entries; pages create their items as
// clones of them, from a type name or from the keyword of a command. Range
// plot items (those that draw the range being edited) are kept by the type
// code of their range.
//
// Plug-ins: a plot-item library is a shared library in the program's own
// folder (or a folder below it) that exports
//   extern "C" morvel3d::PlotItem* createPlotItem(int type)
// returning a new prototype of that type, or null when it has none.

#include "cassel/PlotItem.h"

#include <QHash>
#include <QList>
#include <QObject>

class QTextStream;

namespace morvel {
class IParse;
}

namespace morvel3d {

class PlotItemRegistry : public QObject {
    Q_OBJECT

public:
    // The newest registry alive; destroying it makes the one that was
    // global before it global again (in any order of destruction).
    static PlotItemRegistry* global_;
    explicit PlotItemRegistry(QObject* parent = nullptr);
    ~PlotItemRegistry() override;

    // Takes the prototype (it becomes a child of the registry) with its menu
    // name (empty: its type caption) and entry. A prototype of a type name
    // already registered is refused (false) and deleted. Prototypes may
    // share a keyword (compared without regard to case): a command's
    // keyword makes the first registered.
    bool registerPlotItem(PlotItem* prototype, const QString& name, const PlotItem::Entry& entry);
    bool registerPrototype(PlotItem* prototype) { return registerPlotItem(prototype, QString(), PlotItem::Entry()); }
    const QList<PlotItem*>& prototypes() const { return prototypes_; }
    QString nameOf(const PlotItem* prototype) const;
    PlotItem::Entry entryOf(const PlotItem* prototype) const;
    // The prototype of that type name (case-insensitive), or null.
    PlotItem* find(const QString& typeName) const;
    // A clone of the named prototype, or null.
    PlotItem* create(const QString& typeName, QObject* parent) const;
    // Takes the next word of the command when it is (or abbreviates) a
    // registered keyword and returns a clone of that prototype; null, with
    // nothing taken, otherwise.
    PlotItem* createFromParse(morvel::IParse& parse, QObject* parent) const;

    // Loads a plot-item library by its file name in the program's folder
    // and registers the prototype of type it makes. Returns an empty text,
    // or what went wrong.
    QString loadPlotItem(const QString& library, int type);
    // Loads every library of a folder below the program's folder (backslash
    // or slash separators), each with types 0, 1, ... until it makes none.
    // One line a library: "I" and its file name when it gave prototypes,
    // "W" and the reason when it gave none.
    QStringList loadAllPlotItems(const QString& folder);
    // The reference of every plot item: keyword, caption, menu entries and
    // command help.
    void exportWhatsThis(QTextStream& out) const;

    // The item that draws ranges of a type code (the registry keeps it);
    // a later one for the same code replaces the earlier.
    void registerRangePlotItem(quint32 key, PlotItem* item);
    PlotItem* getRangePlotItem(quint32 key) const;

signals:
    void plotItemRegistered(const morvel3d::PlotItem* prototype);

private:
    // The registry that was global when this one was made.
    PlotItemRegistry* previous_ = nullptr;
    struct Registered {
        QString name;
        PlotItem::Entry entry;
    };
    // The library's file in the program's folder, or an empty text (with
    // the reason in error) when the name leads outside it.
    static QString inProgramFolder(const QString& path, QString* error);
    int loadLibrary(const QString& file, int onlyType, QString* error);

    QList<PlotItem*> prototypes_;
    QHash<const PlotItem*, Registered> registered_;
    QHash<quint32, PlotItem*> rangeItems_;
};

} // namespace morvel3d
