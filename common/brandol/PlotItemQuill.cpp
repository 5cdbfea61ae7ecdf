/*
 * Keeps a list of script function names and lets those functions fill one shared plot data object,
 * data_. Names arrive from the panel, the command line, a copy or a saved block, and all pass
 * through addFunctionName, which refuses duplicates and refreshes the display's text. generate
 * clears data_, then under one program claim looks up each name and runs it with a temporary value
 * that leads to data_. The functions run in list order and their drawings add up in the same
 * object. data_ may vanish with its Qt parent, so the methods that use it test it first.
 */
#include "brandol/PlotItemQuill.h"

#include "brandol/TextList.h"

#include "cassel/AttributeWidget.h"
#include "cassel/ProgramAccess.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"
#include "morvel/IParse.h"
#include "morvel/IProgram.h"
#include "morvel/IQuill.h"
#include "vessik/IQuillPlot.h"

#include <QDataStream>
#include <QHBoxLayout>
#include <QListWidgetItem>

namespace morvel3d {

namespace {
// the names list's indent under its panel's title, pixels
constexpr int listIndent = 16;
// a name takes at least its length word (4 bytes)
constexpr qint64 leastNameBytes = 4;

// The text without a pair of enclosing quotes of one kind.
QString unquoted(const QString& text) {
    // Two characters are the least that can hold a pair: a lone quote stays as it is, and so does
    // text whose first and last quotes differ.
    if (text.size() >= 2) {
        const QChar first = text.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && text.back() == first)
            return text.mid(1, text.size() - 2);
    }
    return text;
}
} // namespace

PlotItemQuill::PlotItemQuill(QObject* parent) : PlotItem(parent, 0), data_(new DI2PlotData(parent)) {
    insertEntityPrivate(nullptr, data_.data());
    // the display goes with the item, whoever its Qt parent is
    connect(this, &QObject::destroyed, data_.data(), &QObject::deleteLater);
}

// A null pointer means the Qt parent has already deleted the display. Otherwise it is taken out of
// the base's entities before it is deleted, so that the base keeps no dangling pointer.
PlotItemQuill::~PlotItemQuill() {
    if (DI2PlotData* d = data_.data()) {
        removeEntity(d);
        delete d;
    }
}

PlotItem* PlotItemQuill::getClone(QObject* parent) const { return new PlotItemQuill(parent); }

void PlotItemQuill::updateDisplay() {
    if (data_) {
        data_->getText()->setText(names_.join(QLatin1Char(',')));
        AttList* list = data_->getList();
        list->clear();
        list->setIndexMode(true);
    }
    regenerateRequired(true);
}

void PlotItemQuill::addFunctionName(const QString& qs) {
    // Adding a known name is a no-op, which lets copy, restore and the panel add names without
    // checking. The order of first adding is the calling order in generate.
    if (names_.contains(qs)) return;
    names_ << qs;
    updateDisplay();
}

void PlotItemQuill::deleteFunctionName(const QString& qs) {
    if (!names_.removeOne(qs)) return;
    updateDisplay();
}

void PlotItemQuill::onEntryStateChanged(const QString& name, bool on) {
    if (on)
        addFunctionName(name);
    else
        deleteFunctionName(name);
}

void PlotItemQuill::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemQuill*>(other);
    if (!o || o == this) return;
    for (const QString& n : o->names_)
        addFunctionName(n);
}

bool PlotItemQuill::modify(morvel::IParse& parse) {
    if (PlotItem::modify(parse)) return true;
    if (parse.atEnd()) return false;
    switch (parse.matchKeyword(QStringLiteral("function,clear"))) {
    case 1: {
        QString name = unquoted(parse.next());
        // Names are kept without the leading @, which generate puts back for the lookup; @draw and
        // draw thus become one entry.
        if (name.startsWith(QLatin1Char('@'))) name.remove(0, 1);
        addFunctionName(name);
        return true;
    }
    case 2:
        names_.clear();
        regenerateRequired(true);
        return true;
    default:
        return false;
    }
}

QStringList PlotItemQuill::getCommandSwitches() const {
    QStringList list = PlotItem::getCommandSwitches();
    // Each name is written in double quotes, which modify strips again through unquoted.
    for (const QString& n : names_)
        list << QStringLiteral("function \"%1\" ").arg(n);
    return list;
}

QStringList PlotItemQuill::getHelp() const {
    return PlotItem::getHelp() + utility::getFileContents(QStringLiteral(":/doc/cmd_plotitemquill.txt"));
}

AWList PlotItemQuill::addControls(QWidget* parent) {
    auto* panel = AttributeWidget::addRow(
        QStringLiteral("Names"),
        QStringLiteral("Specifies\\indicates the names of the quill functions that will be ploted"), parent);
    panel->setOpen(true);
    auto* holder = new QWidget(panel);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(listIndent);
    auto* list = new TextList(true, holder);
    layout->addWidget(list);
    {
        ClaimProgram claim(ProgramAccess::noTimeout);
        const morvel::IQuill* quill =
            claim.granted() && claim.program() ? morvel::findInterface<morvel::IQuill>(claim.program()) : nullptr;
        if (quill) list->addEntries(quill->getSymbolNames(true, 2), false);
    }
    // The item's own names are added ticked after the kernel's unticked ones, so a name the kernel
    // does not report can still be shown and cleared. The change signal is connected after the
    // filling, so building the list does not call back into the item.
    list->addEntries(names_, true);
    // a tick ticked or cleared (by the user or a test) is an entry's state
    connect(list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (item) onEntryStateChanged(item->text(), item->checkState() == Qt::Checked);
    });
    panel->addContentWidget(holder);
    return AWList{panel} + PlotItem::addControls(parent);
}

void PlotItemQuill::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 1, QStringLiteral("PlotItemQuill"));
    stream << qint32(names_.size());
    for (const QString& n : names_)
        stream << n;
}

void PlotItemQuill::restore(QDataStream& stream) {
    PlotItem::restore(stream);
    RestoreBlock block(stream, 1, QStringLiteral("PlotItemQuill"));
    // A version 0 block has no count word, so the default of 1 makes the loop below read its
    // single name.
    qint32 count = 1;
    if (block.version() >= 1) stream >> count;
    // The count is held against the bytes left before the loop trusts it: with 20 bytes remaining
    // at most 5 names are accepted.
    if (stream.status() != QDataStream::Ok || count < 0 || count > block.remaining() / leastNameBytes)
        throw Exception("The script plot's block is damaged: its name count does not fit the block.");
    QStringList names;
    for (qint32 i = 0; i < count; ++i) {
        QString n;
        stream >> n;
        if (stream.status() != QDataStream::Ok) throw Exception("The script plot's block is damaged.");
        names << n;
    }
    // Names are added after all have been read, so a damaged block adds none.
    for (const QString& n : names)
        addFunctionName(n);
}

void PlotItemQuill::generate(RenderTarget* target) {
    PlotItem::clear();
    if (!data_ || names_.isEmpty()) return;
    data_->clear();
    PlotItem::generate(target);
    ClaimProgram claim(ProgramAccess::noTimeout);
    morvel::IQuill* quill =
        claim.granted() && claim.program() ? morvel::findInterface<morvel::IQuill>(claim.program()) : nullptr;
    if (!quill) return;
    for (const QString& stored : names_) {
        const QString name = stored.startsWith(QLatin1Char('@')) ? stored : QLatin1Char('@') + stored;
        const morvel::IQuillSymbol* symbol = quill->findSymbol(name);
        // Skips unknown names, symbols of another kind and functions that do not take exactly one
        // argument; the remaining names still run.
        if (!symbol || symbol->getKind() != 2 || symbol->getArgumentCount() != 1) continue;
        morvel::IQuillValue* value = quill->createValue(0, 0);
        if (!value) continue;
        IQuillPlot* plot = morvel::findInterface<IQuillPlot>(claim.program());
        if (!plot) {
            // The value made above is released on this path as well as after a run.
            value->release();
            continue;
        }
        // The target must be set before the run, because the function reaches the plot data
        // through the handle given as its argument.
        plot->setTarget(data_->plotData());
        value->setHandle(plot->getHandle());
        symbol->setArgument(0, value);
        symbol->run();
        // the call is over: the script keeps no way into the display
        plot->setTarget(nullptr);
        value->release();
    }
}

QStringList PlotItemQuill::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    if (data_) lines << data_->processMouseOver(target, point);
    return lines;
}

} // namespace morvel3d
