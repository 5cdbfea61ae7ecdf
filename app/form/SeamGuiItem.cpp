#include "SeamGuiItem.h"

#include "model/ModelData.h"
#include "model/SeamDXF.h"

#include <QStandardItem>

void SeamGuiItem::setupTable(QWidget* view) {
    if (fieldUnits)
        headerLabels << QStringList{tr("Name"),   tr("Material"), tr("Type-Shape"), tr("East(ft)"),     tr("North(ft)"),
                                    tr("Up(ft)"), tr("Dip"),      tr("Dip Dir"),    tr("Thickness(ft)")};
    else
        headerLabels << QStringList{tr("Name"),  tr("Material"), tr("Type-Shape"), tr("East(m)"),     tr("North(m)"),
                                    tr("Up(m)"), tr("Dip"),      tr("Dip Dir"),    tr("Thickness(m)")};
    GuiItem::setupTable(view);
    setColumnWidths({60, 60, 35, 35, 35, 35, 40, 40});
}

void SeamGuiItem::populate() {
    if (!modelData) return;
    for (const morvellattice::Seam* seam : modelData->seams) {
        static const char* const shapes[] = {"Retangular", "Cylinder", "Triangular"};
        const int shape = seam->shape();
        const QString shapeName = shape >= 0 && shape < 3 ? QString::fromLatin1(shapes[shape]) : QString();
        QStandardItem* kind = cell(
            (seam->seamType() == 1 ? QStringLiteral("Closed volume seam, ") : QStringLiteral("Infinite plane seam, ")) +
            shapeName);
        if (auto* dxf = dynamic_cast<const morvellattice::SeamDXF*>(seam)) {
            kind->setText(QStringLiteral("Seam - DXF file '%1'").arg(dxf->filename));
            kind->setToolTip(kind->text());
        }
        const DVect3& o = seam->origin();
        appendRow({cell(seam->label()), cell(QString::fromStdString(seam->material())), kind, cell(numberCell(o.x())),
                   cell(numberCell(o.y())), cell(numberCell(o.z())), cell(numberCell(seam->dip())),
                   cell(numberCell(seam->dipDirection())), cell(numberCell(seam->thickness()))});
    }
}
