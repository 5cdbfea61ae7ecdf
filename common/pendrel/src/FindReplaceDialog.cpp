/*
 * Presets and reads back the generated form's widgets, which are the only place the two texts and
 * the options are held.
 */
#include "FindReplaceDialog.h"

#include "ui_FindReplaceDialog.h"

namespace morvel3d {

FindReplaceDialog::FindReplaceDialog(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FindReplaceDialog>()) {
    ui_->setupUi(this);
    connect(ui_->replaceAllButton, &QPushButton::clicked, this, &QDialog::accept);
}

// The deleter of ui_ needs the full Ui::FindReplaceDialog, known here but only declared in the
// header.
FindReplaceDialog::~FindReplaceDialog() = default;

void FindReplaceDialog::setUp(const QString& findText, const QString& replaceText, bool matchCase, bool wholeWords) {
    ui_->findEdit->setText(findText);
    ui_->findEdit->setFocus();
    // Done after setText, which would drop the selection; typing then replaces the old search
    // text.
    ui_->findEdit->selectAll();
    ui_->replaceEdit->setText(replaceText);
    ui_->matchCaseBox->setChecked(matchCase);
    ui_->wholeWordsBox->setChecked(wholeWords);
}

QString FindReplaceDialog::findText() const { return ui_->findEdit->text(); }
QString FindReplaceDialog::replaceText() const { return ui_->replaceEdit->text(); }
bool FindReplaceDialog::matchCase() const { return ui_->matchCaseBox->isChecked(); }
bool FindReplaceDialog::wholeWords() const { return ui_->wholeWordsBox->isChecked(); }

} // namespace morvel3d
