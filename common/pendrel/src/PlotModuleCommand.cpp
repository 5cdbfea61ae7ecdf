// The PLOT command of the plot module: views made, copied, shown, renamed,
// cleared and destroyed, and plot items and cross sections added, changed
// and removed, from a command line.

#include "PlotModule.h"

#include "CutPlaneRegistryGui.h"
#include "GlobalPlotPageProperties.h"
#include "GuiInterface.h"
#include "PlotPage.h"

#include "brandol/Application.h"

#include "brandol/View.h"

#include "cassel/ClipBoxList.h"
#include "cassel/CutPlaneList.h"
#include "cassel/CutPlaneObject.h"
#include "cassel/PlotItem.h"
#include "cassel/PlotItemRegistry.h"

#include "gorsk/Exception.h"
#include "morvel/IParse.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace morvel3d {

namespace {

// The command's words from the reading position of the caller's line
// (the caller's object is not changed).
class CommandWords : public morvel::IParse {
public:
    // Copying the words and the position gives the reader a mutable cursor of its own, which
    // plotCommand() needs because it gets the caller's parser as const while matching keywords
    // moves the position.
    explicit CommandWords(const morvel::IParse& from) : words_(from.words()) { setPosition(from.position()); }
    QStringList words() const override { return words_; }

private:
    QStringList words_;
};

bool isQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }

// A name in matching quotes without them.
QString unquoted(const QString& name) {
    // The size test keeps a single quote character from being taken for both ends of a pair. "my
    // plot" in double quotes becomes my plot, while a name that opens with one kind of quote and
    // ends with the other stays as it is.
    if (name.size() >= 2 && isQuote(name.front()) && name.back() == name.front()) return name.mid(1, name.size() - 2);
    return name;
}

// The next word as a decimal integer, taken only when it is one.
bool readOptionalInt(morvel::IParse& parse, int* value) {
    // The word is looked at before it is taken, so a word that is no number stays in place for the
    // next reader and *value keeps what the caller put there. With 12 next, 12 is stored and
    // taken; with abc next, nothing moves.
    if (parse.atEnd()) return false;
    bool ok = false;
    const int n = parse.peek().toInt(&ok, 10);
    if (!ok) return false;
    parse.next();
    *value = n;
    return true;
}

// Empties the page from the end of its list. The list is the page's own, held by reference, and
// its size is read again on each pass, so the loop ends because removePlotItem() shortens it. Each
// item is detached before it is deleted, so the page holds no pointer to a freed item.
void removeAllItems(PlotPage* page) {
    const DisplayItems& items = page->getPlotItemList();
    while (items.size() > 0) {
        PlotItem* item = items.get(items.size() - 1);
        page->removePlotItem(item);
        delete item;
    }
}

// The place of an entry in this list, counted from 1, is the number matchKeyword() returns, and
// plotCommand() switches on it as an Action. An entry added, removed or moved here needs the same
// change in the enum. The pair "hardcopy print" fills one place, the 15th, which is Print.
const QString keywords = QStringLiteral("copy  , create    , current, destroy, export  ,rename, show      , set    , "
                                        "add    , subtract,modify, clear     , reset  , load   , hardcopy print,"
                                        "bitmap, postscript, dxf    , svg    , -whatsthis, cut   , clip");

// Starts at 1 because matchKeyword() answers 0 when no keyword stands next; plotCommand() then
// reads the line as a list of plot items.
enum Action {
    Copy = 1,
    Create,
    Current,
    Destroy,
    Export,
    Rename,
    Show,
    Set,
    Add,
    Subtract,
    Modify,
    Clear,
    Reset,
    Load,
    Print,
    Bitmap,
    Postscript,
    Dxf,
    Svg,
    WhatsThis,
    Cut,
    Clip
};

// A file name; one without a suffix gets extension.
QString readFileName(morvel::IParse& parse, const QString& extension) {
    QString name = parse.requireString();
    // Any suffix counts, not just the expected one: result becomes result.png for a bitmap, but
    // result.v2 is kept unchanged.
    if (QFileInfo(name).suffix().isEmpty()) name += QLatin1Char('.') + extension;
    return name;
}

// "<program>_<view>.<extension>".
QString defaultFileName(const PlotPage* page, const QString& extension) {
    return QCoreApplication::applicationName() + QLatin1Char('_') + page->getShortName() + QLatin1Char('.') + extension;
}

// Width then height, each from 16.
QSize readSize(morvel::IParse& parse) {
    // The upper limit is the largest 32-bit signed integer, so an accepted value fits the int
    // members of QSize. Reading in two statements fixes the order of the words as width first.
    const int width = parse.requireInt(16, 2147483647);
    const int height = parse.requireInt(16, 2147483647);
    return {width, height};
}

// The default size for the SVG and PostScript output, from the global page properties when they
// exist and otherwise a fixed size.
QSize printSize() {
    if (GlobalPlotPageProperties* global = GlobalPlotPageProperties::global_) return global->getPrintImageSize();
    return {1659, 1239};
}

// A following "inches" or "millimeters": the factor to inches.
double readUnits(morvel::IParse& parse) {
    // A missing units word gives 0 from matchKeyword() and so counts as inches. With millimeters,
    // 254 becomes about 10 inches.
    return parse.matchKeyword(QStringLiteral("inches,millimeters")) == 2 ? 0.0393700787 : 1.0;
}

// An item of the command with its keywords taken (nothing taken: null).
std::unique_ptr<PlotItem> readItem(morvel::IParse& parse, QObject* parent) {
    // The registry makes the item from the words that name its type, then modify() is called until
    // it returns false, which takes the attributes that follow. Whatever stands next is left for
    // the caller. Without a registry the result is null, as for words that name no item.
    PlotItemRegistry* registry = PlotItemRegistry::global_;
    std::unique_ptr<PlotItem> item(registry ? registry->createFromParse(parse, parent) : nullptr);
    if (item)
        while (item->modify(parse)) {
        }
    return item;
}

// The items of a command; error 2 when words stand that no item takes.
std::vector<std::unique_ptr<PlotItem>> readItems(morvel::IParse& parse, QObject* parent) {
    // Items are collected until one cannot be made, and the pointers own them until the whole
    // command has proved readable, so a failure frees them all. A bare "add" gives error 1, an
    // unknown word in place of an item gives error 2, and so do words left over after good items.
    std::vector<std::unique_ptr<PlotItem>> items;
    while (std::unique_ptr<PlotItem> item = readItem(parse, parent))
        items.push_back(std::move(item));
    if (items.empty()) parse.error(parse.atEnd() ? 1 : 2);
    if (!parse.atEnd()) parse.error(2);
    return items;
}

} // namespace

// Null without the keyword "view" means that no view was named, and no word is taken, so callers
// can fall back to the current page. A view that is named but does not exist throws unless create
// is set.
PlotPage* PlotModule::findViewFromCommand(morvel::IParse& parse, bool create) {
    if (parse.matchKeyword(QStringLiteral("view")) == 0) return nullptr;
    if (parse.atEnd()) parse.error(1);
    const QString word = parse.next();
    bool isNumber = false;
    // The number test is made on the word with its quotes still on, so a quoted 12 is looked up as
    // a name and a plain 12 as a plot number.
    const int id = word.toInt(&isNumber, 10);
    if (isNumber) {
        // The lookup comes before the range test, so an existing page is found whatever its
        // number; the number must be positive just for a new page.
        if (PlotPage* page = findPlotPageById(id)) return page;
        if (!create) throw Exception(tr("Failed to find view %1.").arg(id));
        if (id < 1) throw Exception(tr("Plot IDs must be positive."));
        PlotPage* page = createPlotPage(id, QString(), false);
        // A page that came back with another number than the one asked for is not reported as the
        // requested view.
        return page && page->getPlotId() == id ? page : nullptr;
    }
    const QString name = unquoted(word);
    if (PlotPage* page = findPlotPageByShortName(name)) return page;
    if (!create) throw Exception(tr("Failed to find view %1.").arg(name));
    // The number 0 is passed when the command chose none, as in the copy and create actions.
    return createPlotPage(0, name + QLatin1Char('.') + GuiInterface::getExtension(QStringLiteral("plt")), false);
}

// Gives a new plane that the caller owns, cloned from the first one in the registry, which serves
// as the pattern. The registry is tested before the keyword is matched, so without a pattern the
// word "xsection" stays unread and the caller reports it as an error.
CutPlaneObject* PlotModule::readCrossSection(morvel::IParse& parse) {
    if (!registry_ || registry_->size() == 0 || !registry_->get(0)) return nullptr;
    if (parse.matchKeyword(QStringLiteral("xsection")) == 0) return nullptr;
    return registry_->get(0)->clone(this);
}

void PlotModule::plotItemsCommand(morvel::IParse& parse) {
    // everything is read before the base page changes
    std::vector<std::pair<std::unique_ptr<PlotItem>, std::unique_ptr<CutPlaneObject>>> objects;
    // Each entry holds either an item or a cross section, with the other pointer null. One list
    // for both keeps them in the order of the command when they are added below.
    for (;;) {
        if (std::unique_ptr<PlotItem> item = readItem(parse, this)) {
            objects.emplace_back(std::move(item), nullptr);
        } else if (CutPlaneObject* plane = readCrossSection(parse)) {
            objects.emplace_back(nullptr, std::unique_ptr<CutPlaneObject>(plane));
        } else {
            break;
        }
    }
    // Both a command with nothing recognizable in it and one with words left over fail here, while
    // the base page still has its old items.
    if (objects.empty() || !parse.atEnd()) parse.error(2);
    PlotPage* base = PlotPage::base_;
    if (!base) return;
    // This clears the plot items; cut planes already on the base page are not touched.
    removeAllItems(base);
    for (auto& object : objects) {
        if (object.first) {
            base->addItem(object.first.release());
        } else {
            CutPlaneObject* plane = object.second.release();
            // The plane is laid through the centre of the base view with the view's normal
            // reversed and its up direction, and this is done before the page receives it.
            if (View* view = base->getView()) plane->initialize(view->getCenter(), -view->getNormal(), view->getUp());
            base->addCutPlane(plane);
        }
    }
}

PlotPage* PlotModule::requireViewFromCommand(morvel::IParse& parse) {
    // An unknown view has already thrown inside this call, so going on means the keyword "view"
    // was absent: error 1 when the line has ended, the message below when another word stands
    // there.
    if (PlotPage* page = findViewFromCommand(parse, false)) return page;
    if (parse.atEnd()) parse.error(1);
    throw Exception(tr("View specification (View xxx) required."));
}

void PlotModule::copyPage(const PlotPage* source, PlotPage* target, bool settings, bool items) {
    // Copying a page onto itself has to stop here, since clearing the target's items further down
    // would empty the source before it is read.
    if (!source || !target || source == target) return;
    if (settings) {
        // the page's stream part: display, view and page properties
        QByteArray bytes;
        {
            // The writing buffer and stream live in their own block, so they are finished with
            // before the same bytes are opened for reading.
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QDataStream out(&buffer);
            source->save(out);
        }
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream in(&buffer);
        // The bytes come from the current save(), whose page block carries no name, so the target
        // keeps its own name and file.
        target->restore(in);
    }
    if (items) {
        // The target's old items are replaced, not added to. The clones are made for the target,
        // so the two pages share no item.
        removeAllItems(target);
        const DisplayItems& from = source->getPlotItemList();
        for (int i = 0; i < from.size(); ++i)
            if (const PlotItem* item = from.get(i))
                if (PlotItem* clone = item->safeClone(target)) target->addItem(clone);
    }
    target->update();
    // Writes the target to its own plot file; on the base page this call does nothing.
    target->save();
}

void PlotModule::plotCommand(const morvel::IParse& command) {
    CommandWords parse(command);
    const int action = parse.matchKeyword(keywords);
    if (action == 0) {
        plotItemsCommand(parse);
        return;
    }
    // the referenced view, else the current page
    auto view = [&]() -> PlotPage* {
        // The view is read at the moment the lambda is called, so each action has to call it where
        // the view stands in its word order, before it reads its other arguments. The result can
        // be null when there is no current page.
        if (PlotPage* page = findViewFromCommand(parse, false)) return page;
        return PlotPage::current_;
    };
    switch (action) {
    case Copy: {
        PlotPage* source = requireViewFromCommand(parse);
        // The next word is only peeked at, because findViewFromCommand() must match it itself.
        // When a view is named, it is created if need be; otherwise the copy goes to a new page
        // with a generated file name.
        const bool named = !parse.atEnd() && parse.peek().compare(QLatin1String("view"), Qt::CaseInsensitive) == 0;
        PlotPage* target = named ? findViewFromCommand(parse, true) : createPlotPage(0, makeNewPlotFileName(), false);
        if (!target) return;
        // Settings is 1, items 2 and both 3. The two tests turn 1 into settings alone, 2 into
        // items alone, and 3 or a missing word (0) into both.
        const int what = parse.matchKeyword(QStringLiteral("settings,items,both"));
        copyPage(source, target, what != 2, what != 1);
        return;
    }
    case Create: {
        int id = 0;
        QString name;
        // "create view 5" sets id to 5 and leaves name empty, "create view a" sets name to a and
        // leaves id at 0, and "create" alone leaves both unset, so a new page with a generated
        // name follows.
        if (parse.matchKeyword(QStringLiteral("view")) != 0 && !readOptionalInt(parse, &id))
            name = unquoted(parse.requireString());
        if (id < 0) throw Exception(tr("Plot IDs must be positive."));
        PlotPage* page = id != 0 ? findPlotPageById(id) : !name.isEmpty() ? findPlotPageByShortName(name) : nullptr;
        // Creating a view that exists reuses the page: it is emptied, its view is reset and it
        // becomes the active one.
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
        // Giving a page its present number is accepted as no change. This test must come before
        // the next one, which would find the page itself in pages_ and refuse.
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
    case Set: {
        // The global properties read their words first, then the view, then the page's own
        // attributes, so global settings stand ahead of "view" in the command. Each loop runs
        // until its object takes no further word, and a word that nobody took is error 2.
        if (GlobalPlotPageProperties* global = GlobalPlotPageProperties::global_)
            while (global->modify(parse)) {
            }
        PlotPage* page = view();
        if (page)
            while (page->modify(parse)) {
            }
        if (!parse.atEnd()) parse.error(2);
        return;
    }
    case Cut:
        if (PlotPage* page = view())
            if (!page->getCutPlaneList()->modify(parse)) parse.error(2);
        return;
    case Clip:
        if (PlotPage* page = view())
            if (!page->getClipBoxList()->modify(parse)) parse.error(2);
        return;
    case Export: {
        PlotPage* page = view();
        const QString name = readFileName(parse, GuiInterface::getExtension(QStringLiteral("dat")));
        if (!page) return;
        // QSaveFile writes beside the target and replaces it at commit(), so an export that fails
        // halfway leaves an existing file as it was.
        QSaveFile file(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            QTextStream stream(&file);
            page->writeCommands(stream);
            // The text stream buffers, so its status tells about the whole output only after the
            // flush. A failed open, write or commit all end at the exception below.
            stream.flush();
            if (stream.status() == QTextStream::Ok && file.commit()) return;
        }
        throw Exception(tr("Unable to open file %1.").arg(file.fileName()));
    }
    case Load: {
        PlotItemRegistry* registry = PlotItemRegistry::global_;
        if (!registry) return;
        if (parse.matchKeyword(QStringLiteral("automatic")) == 0) {
            const QString library = parse.requireString();
            // The type number is optional, so the result of the read is not needed: without a
            // number, type stays 0.
            int type = 0;
            readOptionalInt(parse, &type);
            const QString failure = registry->loadPlotItem(library, type);
            if (!failure.isEmpty()) throw Exception(failure);
            return;
        }
        const QString folder = parse.atEnd() ? QStringLiteral("plugins\\plotitems") : parse.next();
        // Gathers the lines that the registry marks with a leading W, without that mark and one to
        // a line; other lines are dropped.
        QString warnings;
        for (const QString& line : registry->loadAllPlotItems(folder))
            if (line.startsWith(QLatin1Char('W'))) warnings += line.mid(1) + QLatin1Char('\n');
        // no box for a command: the libraries loaded stay, the warnings are
        // its failure
        warnings.chop(1);
        if (!warnings.isEmpty()) throw Exception(warnings);
        return;
    }
    case Print: {
        // a command prints without asking
        PlotPage* page = view();
        QString failure;
        if (page && !page->executePrint(false, &failure)) throw Exception(failure);
        return;
    }
    case Bitmap:
    case Svg: {
        PlotPage* page = view();
        if (!page) return;
        const QString extension = action == Bitmap ? QStringLiteral("png") : QStringLiteral("svg");
        QSize size = action == Bitmap ? QSize(1024, 768) : printSize();
        QString name = defaultFileName(page, extension);
        // The options may come in either order or be left out, which keeps the defaults above, and
        // a repeated one replaces the earlier value.
        while (const int keyword = parse.matchKeyword(QStringLiteral("filename,size"))) {
            if (keyword == 1)
                name = readFileName(parse, extension);
            else
                size = readSize(parse);
        }
        if (!parse.atEnd()) parse.error(2);
        QString failure;
        if (!(action == Bitmap ? page->writeBitmap(size, name, &failure) : page->writeSVG(size, name, &failure)))
            throw Exception(failure);
        return;
    }
    case Postscript: {
        PlotPage* page = view();
        if (!page) return;
        QSize size = printSize();
        QString name = defaultFileName(page, QStringLiteral("ps"));
        // Paper and margins are held in inches from here on, whatever units the command used.
        QSizeF paper(11.0, 8.5);
        double margins[4] = {0.25, 0.25, 0.25, 0.25};
        bool landscape = false;
        const double most = std::numeric_limits<double>::max();
        while (const int keyword = parse.matchKeyword(QStringLiteral("filename,size,landscape,paper,margin,manual"))) {
            switch (keyword) {
            case 1:
                name = readFileName(parse, QStringLiteral("ps"));
                break;
            case 2:
                size = readSize(parse);
                break;
            case 3:
                landscape = true;
                break;
            case 4: {
                const double width = parse.requireDouble(0.0, most);
                const double height = parse.requireDouble(0.0, most);
                // The units word follows the numbers it applies to, so both are read before they
                // are scaled. "paper 297 210 millimeters" gives about 11.69 by 8.27 inches.
                const double units = readUnits(parse);
                paper = QSizeF(width * units, height * units);
                break;
            }
            case 5: {
                for (double& margin : margins)
                    margin = parse.requireDouble(0.0, most);
                // One units word covers all four margins: 10 10 10 10 millimeters gives about 0.39
                // inch each.
                const double units = readUnits(parse);
                for (double& margin : margins)
                    margin *= units;
                break;
            }
            default:
                // The option "manual" sets paper, margins and orientation together, so it
                // overrides those options where they came before it, and ones after it still
                // change the result.
                paper = QSizeF(11.0, 7.8);
                for (double& margin : margins)
                    margin = 0.0;
                landscape = false;
            }
        }
        if (!parse.atEnd()) parse.error(2);
        QString failure;
        if (!page->writePostscript(size, name, landscape, paper, margins[0], margins[1], margins[2], margins[3],
                                   &failure))
            throw Exception(failure);
        return;
    }
    case Dxf: {
        PlotPage* page = view();
        if (!page) return;
        QString name = defaultFileName(page, QStringLiteral("dxf"));
        if (parse.matchKeyword(QStringLiteral("filename")) != 0) name = readFileName(parse, QStringLiteral("dxf"));
        if (!parse.atEnd()) parse.error(2);
        QString failure;
        if (!page->writeDXF(name, false, &failure)) throw Exception(failure);
        return;
    }
    case WhatsThis: {
        QSaveFile file(QStringLiteral("whatsthis.txt"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return;
        QTextStream stream(&file);
        stream << "Today is: " << QDate::currentDate().toString(Qt::TextDate) << ' '
               << QTime::currentTime().toString(Qt::TextDate) << '\n';
        if (PlotItemRegistry* registry = PlotItemRegistry::global_) registry->exportWhatsThis(stream);
        stream << '\n';
        stream.flush();
        file.commit();
        return;
    }
    case Add: {
        PlotPage* page = view();
        // The items are read even when there is no page, so a wrong command fails either way. As
        // all of them are read before the first is added, a bad word leaves the page unchanged.
        std::vector<std::unique_ptr<PlotItem>> items = readItems(parse, this);
        if (!page) return;
        for (auto& item : items)
            page->addItem(item.release());
        return;
    }
    case Subtract: {
        PlotPage* page = PlotPage::current_;
        if (!page) return;
        const DisplayItems& items = page->getPlotItemList();
        // Items are numbered from 1 in the command and from 0 in the list, so item 1 is index 0.
        PlotItem* item = items.get(parse.requireInt(1, items.size()) - 1);
        if (item && page->removePlotItem(item)) delete item;
        return;
    }
    case Modify: {
        PlotPage* page = view();
        if (!page) return;
        const DisplayItems& items = page->getPlotItemList();
        PlotItem* item = items.get(parse.requireInt(1, items.size()) - 1);
        PlotItemRegistry* registry = PlotItemRegistry::global_;
        // This item is a throwaway. Making it takes the type words off the line and shows which
        // type the command means; the attributes that follow go to the page's real item, and this
        // one is deleted at the end of the action.
        const std::unique_ptr<PlotItem> made(registry ? registry->createFromParse(parse, this) : nullptr);
        // The next line uses the item without a test, so this relies on error() not returning.
        if (!made) parse.error(parse.atEnd() ? 1 : 2);
        if (!item || made->getTypeName() != item->getTypeName()) throw Exception(tr("Mismatched PlotItem type."));
        while (item->modify(parse)) {
        }
        if (!parse.atEnd()) parse.error(2);
        return;
    }
    case Clear:
        if (PlotPage* page = view()) removeAllItems(page);
        return;
    case Reset:
        if (PlotPage* page = view()) page->getView()->reset(true);
        return;
    }
}

} // namespace morvel3d
