/*
 * Edits a name in a line edit and keeps name_ in step with each change, so name() holds the typed
 * text after a cancel too.
 */
#include "PropNameDlg.h"
#include "ui_PropNameDlg.h"

PropNameDlg::PropNameDlg(const QString& name, QWidget* parent)
    : QDialog(parent), name_(name), ui_(std::make_unique<Ui::PropNameDlgClass>()) {
    ui_->setupUi(this);
    ui_->proppantNameEdt->setText(name);
    connect(ui_->proppantNameEdt, &QLineEdit::textChanged, this, &PropNameDlg::nameChanged);
    connect(ui_->buttonBox, &QDialogButtonBox::accepted, this, &PropNameDlg::accept);
    connect(ui_->buttonBox, &QDialogButtonBox::rejected, this, &PropNameDlg::reject);
}

PropNameDlg::~PropNameDlg() = default;
