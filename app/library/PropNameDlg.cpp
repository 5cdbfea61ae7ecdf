#include "PropNameDlg.h"

PropNameDlg::PropNameDlg(const QString& name, QWidget* parent) : QDialog(parent), name_(name) {
    ui.setupUi(this);
    ui.proppantNameEdt->setText(name);
    connect(ui.proppantNameEdt, &QLineEdit::textChanged, this, &PropNameDlg::nameChanged);
    connect(ui.buttonBox, &QDialogButtonBox::accepted, this, &PropNameDlg::accept);
    connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &PropNameDlg::reject);
}
