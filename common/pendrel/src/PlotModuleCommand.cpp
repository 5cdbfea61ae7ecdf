// The PLOT command of the plot module: views made, copied, shown, renamed,
// cleared and destroyed from a command line.

#include "PlotModule.h"

#include "GuiInterface.h"
#include "PlotPage.h"

#include "brandol/View.h"

#include "cassel/PlotItem.h"

#include "gorsk/Exception.h"
#include "morvel/IParse.h"

#include <QBuffer>
#include <QDataStream>
#include <QFileInfo>

namespace morvel3d {

namespace {

// The command's words from the reading position of the caller's line
// (the caller's object is not changed).
class CommandWords : public morvel::IParse {
public:
    explicit CommandWords(const morvel::IParse& from) : words_(from.words()) { setPosition(from.position()); }
    QStringList words() const override { return words_; }

private:
    QStringList words_;
};

bool isQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }

// A name in matching quotes without them.
QString unquoted(const QString& name) {
    if (name.size() >= 2 && isQuote(name.front()) && name.back() == name.front()) return name.mid(1, name.size() - 2);
    return name;
}

// The next word as a decimal integer, taken only when it is one.
bool readOptionalInt(morvel::IParse& parse, int* value) {
    if (parse.atEnd()) return false;
    bool ok = false;
    const int n = parse.peek().toInt(&ok, 10);
    if (!ok) return false;
    parse.next();
    *value = n;
    return true;
}

void removeAllItems(PlotPage* page) {
    const DisplayItems& items = page->getPlotItemList();
    while (items.size() > 0) {
        PlotItem* item = items.get(items.size() - 1);
        page->removePlotItem(item);
        delete item;
    }
}

const QString keywords = QStringLiteral("copy  , create    , current, destroy, export  ,rename, show      , set    , "
                                        "add    , subtract,modify, clear     , reset  , load   , hardcopy print,"
                                        "bitmap, postscript, dxf    , svg    , -whatsthis, cut   , clip");

enum Action { Copy = 1, Create, Current, Destroy, Export, Rename, Show, Set, Add, Subtract, Modify, Clear, Reset };

} // namespace

PlotPage* PlotModule::findViewFromCommand(morvel::IParse& parse, bool create) {
    if (parse.matchKeyword(QStringLiteral("view")) == 0) return nullptr;
    if (parse.atEnd()) parse.error(1);
    const QString word = parse.next();
    bool isNumber = false;
    const int id = word.toInt(&isNumber, 10);
    if (isNumber) {
        if (PlotPage* page = findPlotPageById(id)) return page;
        if (!create) throw Exception(tr("Failed to find view %1.").arg(id));
        if (id < 1) throw Exception(tr("Plot IDs must be positive."));
        PlotPage* page = createPlotPage(id, QString(), false);
        return page && page->getPlotId() == id ? page : nullptr;
    }
    const QString name = unquoted(word);
    if (PlotPage* page = findPlotPageByShortName(name)) return page;
    if (!create) throw Exception(tr("Failed to find view %1.").arg(name));
    return createPlotPage(0, name + QLatin1Char('.') + GuiInterface::getExtension(QStringLiteral("plt")), false);
}

PlotPage* PlotModule::requireViewFromCommand(morvel::IParse& parse) {
    if (PlotPage* page = findViewFromCommand(parse, false)) return page;
    if (parse.atEnd()) parse.error(1);
    throw Exception(tr("View specification (View xxx) required."));
}

void PlotModule::copyPage(const PlotPage* source, PlotPage* target, bool settings, bool items) {
    if (!source || !target || source == target) return;
    if (settings) {
        // the page's stream part: display, view and page properties
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QDataStream out(&buffer);
            source->save(out);
        }
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream in(&buffer);
        target->restore(in);
    }
    if (items) {
        removeAllItems(target);
        const DisplayItems& from = source->getPlotItemList();
        for (int i = 0; i < from.size(); ++i)
            if (const PlotItem* item = from.get(i))
                if (PlotItem* clone = item->safeClone(target)) target->addItem(clone);
    }
    target->update();
    target->save();
}

void PlotModule::plotCommand(const morvel::IParse& command) {
    CommandWords parse(command);
    const int action = parse.matchKeyword(keywords);
    if (action == 0) throw Exception(tr("Plot items are not taken by this command yet."));
    // the referenced view, else the current page
    auto view = [&]() -> PlotPage* {
        if (PlotPage* page = findViewFromCommand(parse, false)) return page;
        return PlotPage::current_;
    };
    switch (action) {
    case Copy: {
        PlotPage* source = requireViewFromCommand(parse);
        const bool named = !parse.atEnd() && parse.peek().compare(QLatin1String("view"), Qt::CaseInsensitive) == 0;
        PlotPage* target = named ? findViewFromCommand(parse, true) : createPlotPage(0, makeNewPlotFileName(), false);
        if (!target) return;
        const int what = parse.matchKeyword(QStringLiteral("settings,items,both"));
        copyPage(source, target, what != 2, what != 1);
        return;
    }
    case Create: {
        int id = 0;
        QString name;
        if (parse.matchKeyword(QStringLiteral("view")) != 0 && !readOptionalInt(parse, &id))
            name = unquoted(parse.requireString());
        if (id < 0) throw Exception(tr("Plot IDs must be positive."));
        PlotPage* page = id != 0 ? findPlotPageById(id) : !name.isEmpty() ? findPlotPageByShortName(name) : nullptr;
        if (page) {
            removeAllItems(page);
            page->getView()->reset(true);
            page->setActive(true);
            return;
        }
        name = name.isEmpty() ? makeNewPlotFileName()
                              : name + QLatin1Char('.') + GuiInterface::getExtension(QStringLiteral("plt"));
        if ((page = createPlotPage(id, name, false))) page->setActive(true);
        return;
    }
    case Current:
        if (PlotPage* page = view()) page->setActive(true);
        return;
    case Destroy:
        if (PlotPage* page = view()) destroyPlotPage(page);
        return;
    case Rename: {
        PlotPage* page = view();
        if (!page) return;
        if (page->isBasePage()) throw Exception(tr("Cannot rename Base view."));
        const QString text = parse.requireString();
        bool isNumber = false;
        const int n = text.toInt(&isNumber, 10);
        if (isNumber && n == page->getPlotId()) return;
        if (isNumber && PlotPage::pages_.contains(n)) throw Exception(tr("Plot IDs must be unique."));
        if (isNumber && n < 1) throw Exception(tr("Plot IDs must be positive."));
        if (isNumber)
            page->setPlotId(n);
        else
            page->changeShortName(text);
        return;
    }
    case Show:
        view();
        return;
    case Clear:
        if (PlotPage* page = view()) removeAllItems(page);
        return;
    case Reset:
        if (PlotPage* page = view()) page->getView()->reset(true);
        return;
    default:
        throw Exception(tr("The PLOT keyword %1 is not taken by this command yet.")
                            .arg(keywords.split(QLatin1Char(','))[action - 1].trimmed()));
    }
}

} // namespace morvel3d
