/*
 * Loads a depletion record into the form, keeps the fields in step with the chosen layer, and on
 * Save builds a new record from the fields. The constructor connects the combo before filling it,
 * so selectLayer also runs during set-up and not just on the user's choice. Layers are known by
 * their combo text, whose leading number points to a seam. The model's list stays untouched until
 * the checks of saveAndClose have passed. Without a model the dialog still opens, with "None" as
 * its one added layer.
 */
#include "DepletionDomainDlg.h"

#include "ui_DepletionDomainDlg.h"

#include "InputFormAccess.h"

#include "model/ModelData.h"

#include <QMessageBox>

#include <algorithm>

using morvellattice::DepletionSpecification;

DepletionSpecDlg::DepletionSpecDlg(bool editable, morvellattice::ModelData* model, int row, bool fieldUnits,
                                   QWidget* parent, QWidget* inputForm)
    : QDialog(parent), ui_(std::make_unique<Ui::DepletionSpecDlgClass>()), model_(model), row_(row),
      inputForm_(inputForm) {
    ui_->setupUi(this);
    connect(ui_->saveBt, &QPushButton::clicked, this, &DepletionSpecDlg::saveAndClose);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->layersCb, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { selectLayer(ui_->layersCb->itemText(index)); });
    // A read-only dialog differs only here: its fields still take input, but there is no way to
    // store it.
    ui_->saveBt->setEnabled(editable);

    ui_->layersCb->addItem(QStringLiteral("None"), -1);
    // Texts count from 1 while the item data keeps the index from 0, so the first seam of material
    // "Coal" reads "1-Coal" with data 0.
    const int seams = model_ ? int(model_->seams.size()) : 0;
    for (int i = 0; i < seams; ++i)
        ui_->layersCb->addItem(
            QStringLiteral("%1-%2").arg(i + 1).arg(QString::fromStdString(model_->seams[i]->material())), i);

    // A row of -1 or one past the end starts a new record, named by the list's size plus one: with
    // three domains present, "4".
    const bool existing = model_ && row_ >= 0 && row_ < int(model_->depletionSpecifications.size());
    DepletionSpecification domain;
    if (existing)
        domain = model_->depletionSpecifications[row_];
    else
        domain.name = QString::number(model_ ? model_->depletionSpecifications.size() + 1 : 1);
    ui_->nameEdt->setText(domain.name);
    ui_->refEastDsb->setValue(domain.origin.x());
    ui_->refNorthDsb->setValue(domain.origin.y());
    ui_->refUpDsb->setValue(domain.origin.z());
    ui_->heightDsb->setValue(domain.height);
    ui_->radius1Dsb->setValue(domain.radius1);
    ui_->radius2Dsb->setValue(domain.radius2);
    ui_->pressureDropDsb->setValue(domain.pressureDrop);
    // findText gives -1 when no entry has exactly the stored text, for instance after a seam's
    // material changed; max turns that into 0, the "None" entry.
    ui_->layersCb->setCurrentIndex(
        std::max(0, ui_->layersCb->findText(domain.layerName, Qt::MatchExactly | Qt::MatchCaseSensitive)));
    ui_->globalCordinateCkb->setChecked(domain.usesGlobalCoordinate);

    // Units change captions only; the numbers are shown as stored.
    ui_->heightLbl->setText(fieldUnits ? QStringLiteral("Height (ft)") : QStringLiteral("Height (m)"));
    ui_->refPointGb->setTitle(fieldUnits ? QStringLiteral("Reference point (ft)")
                                         : QStringLiteral("Reference point (m)"));
    ui_->radius1Lbl->setText(fieldUnits ? QStringLiteral("Radius 1 (ft)") : QStringLiteral("Radius 1 (m)"));
    ui_->radius2Lbl->setText(fieldUnits ? QStringLiteral("Radius 2 (ft)") : QStringLiteral("Radius 2 (m)"));
    ui_->pressureDropLbl->setText(fieldUnits ? QStringLiteral("Pressure Drop (PSI)")
                                             : QStringLiteral("Pressure Drop (MPa)"));
    // Called directly because setCurrentIndex emits nothing when the index stays the same. For a
    // layer the seam's coordinate flag replaces the record's value set above; for "None" the
    // record's value stays.
    selectLayer(ui_->layersCb->currentText());
}

// Defined here, where the Ui class is complete, as the unique_ptr needs that to delete it.
DepletionSpecDlg::~DepletionSpecDlg() = default;

// Height, elevation and the coordinate box can be edited only for "None".
void DepletionSpecDlg::selectLayer(const QString& newLayer) {
    const bool none = newLayer == QLatin1String("None");
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->heightLbl, ui_->heightDsb, ui_->refUpLbl, ui_->refUpDsb,
                                                      ui_->globalCordinateCkb})
        w->setEnabled(none);
    if (none || !model_) return;
    int digits = 0;
    while (digits < newLayer.size() && newLayer[digits].isDigit())
        ++digits;
    // The leading digits give the seam: "12-Shale" yields 12 and so seams[11]. No digits, or a
    // number too large for int, yields 0, which the range check below turns away, leaving the box
    // as it was.
    const int n = digits ? newLayer.left(digits).toInt() : 0;
    if (n >= 1 && n <= int(model_->seams.size()))
        ui_->globalCordinateCkb->setChecked(model_->seams[n - 1]->usesGlobalCoordinate());
}

// The checks run in order; the first to fail warns, moves the focus to its field and keeps the
// dialog open.
void DepletionSpecDlg::saveAndClose() {
    const auto refuse = [](QWidget* focus, const char* title, const char* text) {
        QMessageBox::warning(nullptr, QString::fromLatin1(title), QString::fromLatin1(text));
        focus->setFocus();
    };
    // A name of blanks would be stored empty.
    if (ui_->nameEdt->text().trimmed().isEmpty())
        return refuse(ui_->nameEdt, "Depletion Domain Name", "Please provide a name for the depletion domain.");
    // Equal radii are refused too: 5 and 5 fail, 4 and 5 pass.
    if (ui_->radius1Dsb->value() >= ui_->radius2Dsb->value())
        return refuse(ui_->radius1Dsb, "Radius definition", "'Radius (1)' must be smaller than 'Radius (2)'.");
    if (ui_->layersCb->currentText() == QLatin1String("None") && ui_->heightDsb->value() == 0.0)
        return refuse(ui_->heightDsb, "Height", "Please enter a value for 'height'.");

    DepletionSpecification domain;
    domain.name = ui_->nameEdt->text().trimmed();
    domain.origin = DVect3(ui_->refEastDsb->value(), ui_->refNorthDsb->value(), ui_->refUpDsb->value());
    domain.height = ui_->heightDsb->value();
    domain.radius1 = ui_->radius1Dsb->value();
    domain.radius2 = ui_->radius2Dsb->value();
    domain.pressureDrop = ui_->pressureDropDsb->value();
    domain.usesGlobalCoordinate = ui_->globalCordinateCkb->isChecked();
    // The whole text is stored, number included, since the constructor looks it up again in this
    // form.
    domain.layerName = ui_->layersCb->currentText();
    // accept hides the dialog and sets its result but does not destroy it, so the members can
    // still be used below. Slots connected directly to accepted or finished run before the record
    // is stored.
    accept();
    if (model_) InputFormAccess::storeRecord(model_->depletionSpecifications, row_, domain, inputForm_);
}
