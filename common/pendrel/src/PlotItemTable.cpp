/*
 * Shows kernel tables as chart series and fetches their names and points anew at each generation.
 * The series list, keyed by table identifier, is what lasts between generations: addTable, modify
 * and restore change it, getCommandSwitches and save write it out. Changes to the list ask for a
 * regeneration, and generate then reads the tables under a program claim and subscribes to the
 * notices that will call for the next one.
 */
#include "PlotItemTable.h"

#include "TypeManager.h"

#include "brandol/AttributeWidgetTable.h"
#include "cassel/GuiRange.h"
#include "cassel/Listen.h"
#include "cassel/ProgramAccess.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"
#include "morvel/IParse.h"
#include "morvel/IProgram.h"
#include "vessik/ITableList.h"

namespace morvel3d {

// Virtual calls made while the base is constructed do not reach the setRange override below, so a
// range that is already there gets its type here.
PlotItemTable::PlotItemTable(QObject* parent) : PlotItemChart(parent, nullptr, 0) {
    if (GuiRange* range = getRange()) range->setType(TypeManager::getTableType());
}

void PlotItemTable::setRange(GuiRange* range) {
    if (range) range->setType(TypeManager::getTableType());
    PlotItem::setRange(range);
}

PlotItemTable::~PlotItemTable() = default;

PlotItem* PlotItemTable::getClone(QObject* parent) const { return new PlotItemTable(parent); }

// The decimal identifier serves as the series name until generate finds the table. The returned
// index is what modify uses to reach the new series' attributes.
int PlotItemTable::addTable(quintptr id) {
    const int index = getChart()->addSeries(QString::number(qulonglong(id)), id);
    regenerateRequired(true);
    return index;
}

// The base's keywords are tried first, then a decimal table identifier. The number is peeked at
// and consumed only once it has converted, so a foreign token stays for the caller. In "7"
// followed by attributes and then "9", table 7 is added, its series takes the tokens it accepts,
// and the 9 is left for the next call.
bool PlotItemTable::modify(morvel::IParse& parse) {
    if (PlotItemTwoDim::modify(parse)) return true;
    if (parse.atEnd()) return false;
    bool ok = false;
    const quint64 id = parse.peek().toULongLong(&ok);
    if (!ok) return false;
    parse.next();
    AttSeries* series = getChart()->getSeriesAttributes(addTable(quintptr(id)));
    while (!parse.atEnd() && series->modify(parse)) {
    }
    return true;
}

// Writes one entry per series, the identifier followed by the series' own switches, in the form
// modify reads back.
QStringList PlotItemTable::getCommandSwitches() const {
    QStringList list = PlotItemTwoDim::getCommandSwitches();
    const DI2Chart* chart = getChart();
    for (int i = 0; i < chart->size(); ++i)
        list << (QStringList{QString::number(qulonglong(chart->getSeriesID(i)))} +
                 chart->getSeriesAttributes(i)->getCommandSwitches())
                    .join(QLatin1Char(' '));
    return list;
}

QStringList PlotItemTable::getHelp() const {
    return PlotItemChart::getHelp() + utility::getFileContents(QStringLiteral(":/doc/cmd_plotitemtable.txt"));
}

AWList PlotItemTable::addControls(QWidget* parent) {
    AWList list;
    auto* tables = new AttributeWidgetTable(parent);
    tables->setOpen(true);
    connect(tables, &AttributeWidgetSelection::selected, this, &PlotItemTable::addTable);
    list << tables;
    list << PlotItemChart::addControls(parent);
    return list;
}

void PlotItemTable::generate(RenderTarget* target) {
    DI2Chart* chart = getChart();
    // The loop below still walks the series after this call, so clear may empty them but must not
    // remove them.
    chart->clear();
    PlotItemChart::generate(target);
    // Old subscriptions go first, those made in the base's generate included; the loop then
    // subscribes to what the present tables need.
    notInterestedIn(Listen::allNotices);
    // The claim lasts to the end of the function, so the table pointers below are used while it is
    // held. If it is refused, the series stay without points.
    ClaimProgram claim(ProgramAccess::noTimeout);
    const morvel::ITableList* list =
        claim.granted() && claim.program() ? morvel::findInterface<morvel::ITableList>(claim.program()) : nullptr;
    if (!list) return;
    for (int i = 0; i < chart->size(); ++i) {
        const quintptr id = chart->getSeriesID(i);
        const QString number = QString::number(qulonglong(id));
        const morvel::ITable* table = list->findTable(quint64(id));
        if (!table) {
            if (list->getNoticeType()) interestedIn(list->getNoticeType());
            chart->setSeriesName(i, number);
            continue;
        }
        if (table->getNoticeType()) interestedIn(table->getNoticeType());
        // Table 3 named "Load" appears as "3 Load".
        chart->setSeriesName(i, QStringLiteral("%1 %2").arg(number, table->getName()));
        chart->setPoints(i, table->getPoints());
    }
}

void PlotItemTable::save(QDataStream& stream) const {
    PlotItemChart::save(stream);
    SaveBlock block(stream, 0, QStringLiteral("PlotItemTable"));
    saveChart(stream);
}

void PlotItemTable::restore(QDataStream& stream) {
    PlotItemChart::restore(stream);
    // The block follows the base's data, so the order here must match save.
    RestoreBlock block(stream, 0, QStringLiteral("PlotItemTable"));
    restoreChart(stream);
    regenerateRequired(true);
}

} // namespace morvel3d
