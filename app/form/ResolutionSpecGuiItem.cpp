/*
 * Fills the table of local resolution domains: setupTable sets the headings and widths, and
 * populate then writes one nine-cell row for each domain of the model, in the vector's order.
 */
#include "ResolutionSpecGuiItem.h"

#include "model/ModelData.h"

#include <QStandardItem>

void ResolutionSpecGuiItem::setupTable(QWidget* view) {
    if (fieldUnits)
        headerLabels << QStringList{tr("Name"),      tr("Type-Shape"), tr("Res(ft)"), tr("Thick(ft)"), tr("East(ft)"),
                                    tr("North(ft)"), tr("Up(ft)"),     tr("Dip"),     tr("DipDir")};
    else
        headerLabels << QStringList{tr("Name"),      tr("Type-Shape"), tr("Res(cm)"), tr("Thick(m)"), tr("East(mt)"),
                                    tr("North(mt)"), tr("Up(m)"),      tr("Dip"),     tr("DipDir")};
    GuiItem::setupTable(view);
    setColumnWidths({30, 60, 35, 35, 35, 35, 35, 40, 40});
}

void ResolutionSpecGuiItem::populate() {
    // Without a model no rows are added. populate clears nothing itself, so it expects a table
    // that does not yet hold the domains.
    if (!modelData) return;
    for (const morvellattice::ResolutionSpecification& domain : modelData->resolutionSpecifications) {
        QString kind = QStringLiteral("Infinite plane");
        if (domain.seamType == morvellattice::ResolutionSpecification::ClosedVolume) {
            kind = QStringLiteral("Closed volume, ");
            // The range check keeps shapeNames from being read outside indices 0 to 2; other
            // values leave the text ending after the comma.
            if (domain.shape >= 0 && domain.shape < 3)
                kind += QString::fromLatin1(morvellattice::ResolutionSpecification::shapeNames[domain.shape]);
        }
        appendRow({cell(domain.resolutionName), cell(kind), cell(numberCell(domain.localResolution)),
                   cell(numberCell(domain.thickness)), cell(numberCell(domain.origin.x())),
                   cell(numberCell(domain.origin.y())), cell(numberCell(domain.origin.z())),
                   cell(numberCell(domain.dip)), cell(numberCell(domain.dipDirection))});
    }
}
