#include "MorvelHelpDialog.h"

#include "ui_MorvelHelpDialog.h"

namespace morvel3d {

MorvelHelpDialog::MorvelHelpDialog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::MorvelHelpDialog>()) {
    ui_->setupUi(this);
    ui_->picture->setPixmap(QPixmap(QStringLiteral(":/Icons/aboutmorvel.png")));
    connect(ui_->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

MorvelHelpDialog::~MorvelHelpDialog() = default;

} // namespace morvel3d
