/*
 * Holds the prototypes as QObject children in registration order and makes items by cloning them.
 * Loading a library goes from a path check through loadLibrary to registerPlotItem, where a type
 * name already present is refused, so the first to register a name keeps it. The list order
 * matters for commands too, as a matched keyword's index is turned back into a prototype. Living
 * registries form a chain through previous_, with global_ at its newest end.
 */
#include "cassel/PlotItemRegistry.h"

#include "morvel/IParse.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QTextStream>

namespace morvel3d {

namespace {
using Factory = PlotItem* (*)(int);
// Types a library is asked for before loadAllPlotItems gives up on it.
constexpr int maximumTypes = 256;
} // namespace

PlotItemRegistry* PlotItemRegistry::global_ = nullptr;

PlotItemRegistry::PlotItemRegistry(QObject* parent) : QObject(parent), previous_(global_) { global_ = this; }

PlotItemRegistry::~PlotItemRegistry() {
    if (global_ == this) {
        global_ = previous_;
        return;
    }
    // Destroyed out of order: the newer registry that stood on this one
    // stands on this one's predecessor.
    for (PlotItemRegistry* r = global_; r; r = r->previous_)
        if (r->previous_ == this) {
            // With registries A, B and C made in that order, destroying B links C to A, so that
            // C's end makes A global instead of a deleted B.
            r->previous_ = previous_;
            break;
        }
}

bool PlotItemRegistry::registerPlotItem(PlotItem* prototype, const QString& name, const PlotItem::Entry& entry) {
    if (!prototype) return false;
    // a keyword may be shared (the program's items have a few alike); a
    // command's keyword makes the first prototype that has it
    const bool taken = find(prototype->getTypeName()) != nullptr;
    // Refusal deletes the prototype, so a caller must not touch its pointer after false.
    if (taken) {
        delete prototype;
        return false;
    }
    prototype->setParent(this);
    prototypes_ << prototype;
    // Entered before the signal, so a slot can already call nameOf and entryOf for the new
    // prototype.
    registered_.insert(prototype, Registered{name.isEmpty() ? prototype->getTypeNameString() : name, entry});
    emit plotItemRegistered(prototype);
    return true;
}

QString PlotItemRegistry::nameOf(const PlotItem* prototype) const { return registered_.value(prototype).name; }

PlotItem::Entry PlotItemRegistry::entryOf(const PlotItem* prototype) const {
    return registered_.value(prototype).entry;
}

PlotItem* PlotItemRegistry::find(const QString& typeName) const {
    for (PlotItem* p : prototypes_)
        if (p->getTypeName().compare(typeName, Qt::CaseInsensitive) == 0) return p;
    return nullptr;
}

PlotItem* PlotItemRegistry::create(const QString& typeName, QObject* parent) const {
    const PlotItem* p = find(typeName);
    return p ? p->safeClone(parent) : nullptr;
}

PlotItem* PlotItemRegistry::createFromParse(morvel::IParse& parse, QObject* parent) const {
    QStringList keywords;
    for (const PlotItem* p : prototypes_)
        keywords << p->safeKeyword();
    const int at = parse.position();
    // The match is counted from 1 in the order of prototypes_, with 0 for none: a match on the
    // third keyword gives 3 and clones prototypes_.at(2).
    const int index = parse.matchKeyword(keywords.join(QLatin1Char(',')));
    if (!index) return nullptr;
    PlotItem* item = prototypes_.at(index - 1)->safeClone(parent);
    // A failed clone gives the word back, so null means that nothing was taken.
    if (!item) parse.setPosition(at);
    return item;
}

QString PlotItemRegistry::inProgramFolder(const QString& path, QString* error) {
    QString relative = path;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QDir program(QCoreApplication::applicationDirPath());
    if (relative.isEmpty() || QDir::isAbsolutePath(relative)) {
        *error = QStringLiteral("\"%1\" is not a name in the program's folder.").arg(path);
        return QString();
    }
    // cleanPath folds ".." away before the comparison, and root ends in a slash so that a sibling
    // with a longer name does not match. With the program in /opt/app, "../app2/x" becomes
    // /opt/app2/x and is refused; so is ".", since /opt/app lacks the slash.
    const QString full = QDir::cleanPath(program.absoluteFilePath(relative));
    const QString root = QDir::cleanPath(program.absolutePath()) + QLatin1Char('/');
    if (!full.startsWith(root)) {
        *error = QStringLiteral("\"%1\" lies outside the program's folder.").arg(path);
        return QString();
    }
    return full;
}

int PlotItemRegistry::loadLibrary(const QString& file, int onlyType, QString* error) {
    QLibrary library(file);
    if (!library.load()) {
        *error = QStringLiteral("%1 could not be loaded: %2").arg(QFileInfo(file).fileName(), library.errorString());
        return 0;
    }
    auto factory = reinterpret_cast<Factory>(library.resolve("createPlotItem"));
    if (!factory) {
        *error = QStringLiteral("%1 makes no plot items.").arg(QFileInfo(file).fileName());
        library.unload();
        return 0;
    }
    int made = 0;
    // An onlyType of -1 tries types 0 to 255 in turn; one of 0 or more, say 3, runs the loop once,
    // for 3 alone.
    const int first = onlyType >= 0 ? onlyType : 0;
    const int last = onlyType >= 0 ? onlyType : maximumTypes - 1;
    for (int type = first; type <= last; ++type) {
        PlotItem* prototype = nullptr;
        try {
            prototype = factory(type);
        } catch (...) {
            prototype = nullptr;
        }
        // Null or an exception ends the run, while a prototype refused as a duplicate is just not
        // counted and the next type is tried.
        if (!prototype) break;
        if (registerPlotItem(prototype, QString(), PlotItem::Entry())) ++made;
    }
    // prototypes' code lives in the library: it stays loaded while any does
    if (!made) {
        *error =
            onlyType >= 0
                ? QStringLiteral("%1 makes no new plot item of type %2.").arg(QFileInfo(file).fileName()).arg(onlyType)
                : QStringLiteral("%1 makes no new plot items.").arg(QFileInfo(file).fileName());
        // A prototype made above was refused and deleted by now, while the code of its destructor
        // was still loaded.
        library.unload();
    }
    return made;
}

QString PlotItemRegistry::loadPlotItem(const QString& library, int type) {
    QString error;
    const QString file = inProgramFolder(library, &error);
    if (file.isEmpty()) return error;
    if (!QFileInfo(file).isFile()) return QStringLiteral("%1 was not found in the program's folder.").arg(library);
    // A negative type becomes 0, since loadLibrary would take it as a request for every type.
    // error stays empty on success, as loadLibrary writes it only when it returns 0.
    loadLibrary(file, qMax(0, type), &error);
    return error;
}

QStringList PlotItemRegistry::loadAllPlotItems(const QString& folder) {
    QString error;
    const QString path = inProgramFolder(folder, &error);
    if (path.isEmpty()) return {QLatin1Char('W') + error};
    QStringList lines;
    // Sorted by name, so when two libraries offer the same new type name, the earlier file name
    // wins.
    const QFileInfoList files = QDir(path).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& f : files) {
        if (!QLibrary::isLibrary(f.fileName())) continue;
        error.clear();
        if (loadLibrary(f.absoluteFilePath(), -1, &error))
            lines << QLatin1Char('I') + f.fileName();
        else
            lines << QLatin1Char('W') + error;
    }
    return lines;
}

void PlotItemRegistry::exportWhatsThis(QTextStream& out) const {
    for (const PlotItem* p : prototypes_) {
        out << p->safeKeyword() << ": " << p->getTypeNameString() << '\n';
        for (const PlotItem::Entry& e : p->safeTreeNames()) {
            out << "  " << e.path;
            if (!e.description.isEmpty()) out << " - " << e.description;
            out << '\n';
        }
        for (const QString& line : p->getHelp())
            out << "  " << line << '\n';
        out << '\n';
    }
}

void PlotItemRegistry::registerRangePlotItem(quint32 key, PlotItem* item) {
    if (!item) return;
    item->setParent(this);
    PlotItem* old = rangeItems_.value(key);
    // Registering the same item again under its key must not delete it.
    if (old && old != item) delete old;
    rangeItems_.insert(key, item);
}

PlotItem* PlotItemRegistry::getRangePlotItem(quint32 key) const { return rangeItems_.value(key); }

} // namespace morvel3d
