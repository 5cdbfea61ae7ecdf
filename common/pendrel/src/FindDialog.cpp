/*
 * Fills the generated form's widgets before the dialog runs and reads them afterwards, with no
 * copy kept of the search text or options.
 */
#include "FindDialog.h"

#include "ui_FindDialog.h"

namespace morvel3d {

FindDialog::FindDialog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::FindDialog>()) {
    ui_->setupUi(this);
    connect(ui_->findButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Defaulted here, where ui_FindDialog.h completes Ui::FindDialog, because unique_ptr cannot delete
// a type that is only declared.
FindDialog::~FindDialog() = default;

void FindDialog::setUp(const QString& text, bool matchCase, bool wholeWords, bool searchBackward) {
    ui_->findEdit->setText(text);
    ui_->findEdit->setFocus();
    // Must follow setText, which clears the selection.
    ui_->findEdit->selectAll();
    ui_->matchCaseBox->setChecked(matchCase);
    ui_->wholeWordsBox->setChecked(wholeWords);
    ui_->searchBackwardBox->setChecked(searchBackward);
}

QString FindDialog::findText() const { return ui_->findEdit->text(); }
bool FindDialog::matchCase() const { return ui_->matchCaseBox->isChecked(); }
bool FindDialog::wholeWords() const { return ui_->wholeWordsBox->isChecked(); }
bool FindDialog::searchBackward() const { return ui_->searchBackwardBox->isChecked(); }

} // namespace morvel3d
