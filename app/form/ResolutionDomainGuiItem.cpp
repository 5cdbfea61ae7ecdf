#include "ResolutionDomainGuiItem.h"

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

QList<QStandardItem*> ResolutionSpecGuiItem::buildRow(const morvellattice::ResolutionSpecification& domain) const {
    using morvellattice::ResolutionSpecification;
    QString kind = QStringLiteral("Infinite plane");
    if (domain.seamType == ResolutionSpecification::ClosedVolume) {
        kind = QStringLiteral("Closed volume, ");
        if (domain.shape >= 0 && domain.shape < 3)
            kind += QString::fromLatin1(ResolutionSpecification::shapeNames[domain.shape]);
    }
    return {cell(domain.resolutionName),
            cell(kind),
            cell(numberCell(domain.localResolution)),
            cell(numberCell(domain.thickness)),
            cell(numberCell(domain.origin.x())),
            cell(numberCell(domain.origin.y())),
            cell(numberCell(domain.origin.z())),
            cell(numberCell(domain.dip)),
            cell(numberCell(domain.dipDirection))};
}

void ResolutionSpecGuiItem::populate() {
    if (!modelData) return;
    for (const morvellattice::ResolutionSpecification& domain : modelData->resolutionSpecifications)
        appendRow(buildRow(domain));
}

// The batch steps' copies of the domains belong to the model manager's batch.
void ResolutionSpecGuiItem::deleteRows() {
    if (!modelData) return;
    eraseSelected(modelData->resolutionSpecifications, [this](int r) { modelData->deleteVARFromSimSequences(r); });
    reportChange();
}

void ResolutionSpecGuiItem::cloneRows() {
    if (!modelData) return;
    appendCopiesOfSelected(
        modelData->resolutionSpecifications,
        [this](const morvellattice::ResolutionSpecification& d) { return buildRow(d); },
        [this](const morvellattice::ResolutionSpecification& copy) { modelData->appendToSimSequences(copy); });
    reportChange();
}
