/*
 * Lists what a DXF export leaves out and remembers whether the user wants to see the warning
 * again. Ticking the box changes just a flag; the destructor carries it to the global properties.
 */
#include "DXFWarningDialog.h"

#include "GlobalPlotPageProperties.h"

#include "ui_DXFWarningDialog.h"

namespace morvel3d {

DXFWarningDialog::DXFWarningDialog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::DXFWarningDialog>()) {
    ui_->setupUi(this);
    ui_->warningLabel->setText(QStringList({tr("WARNING:"),
                                            tr("\tThe DXF file generated will not match exactly what you see in "
                                               "the view."),
                                            tr("\tMany rendering features are not supported in the DXF format."),
                                            tr("\tUnsupported features include:"),
                                            tr("\t\t- specified colors and contours."), tr("\t\t- transparency."),
                                            tr("\t\t- text."), tr("\t\t- the legend."), tr("\t\t- and many others.")})
                                   .join('\n'));
    connect(ui_->turnOffBox, &QCheckBox::toggled, this, &DXFWarningDialog::turnOff);
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Saving here covers each way of closing the dialog. An unticked box leaves the setting untouched.
// The destructor is defined in this file because unique_ptr needs the complete Ui class to delete
// it.
DXFWarningDialog::~DXFWarningDialog() {
    if (turnedOff_ && GlobalPlotPageProperties::global_) GlobalPlotPageProperties::global_->setDXFWarning(false);
}

} // namespace morvel3d
