/*
 * Builds a form over a private copy of the editor module's highlighting settings and writes that
 * copy back when the options are applied. The constructor copies the settings, fills the widgets
 * from the copy and then connects them, so an edit goes from widget signal to slot to the working
 * copy. The widgets for one syntax class are shared by all classes: currentFormat_ says which
 * entry of formats they show and edit, and setCurrent moves them to another entry. Without an
 * editor module there is no copy and there are no widgets, and apply then does nothing.
 */
#include "EditorOptionsTab.h"

#include "EditorModule.h"
#include "HighlightInfo.h"
#include "TextEditDialog.h"

#include "cassel/ColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace morvel3d {

// Needs EditorModule::global_ to be set up beforehand, since the settings are read once, here.
// Later changes to the module's settings do not reach an open tab.
EditorOptionsTab::EditorOptionsTab() : OptionsTab(nullptr) {
    EditorModule* module = EditorModule::global_;
    // Leaving here keeps highlightInfo_ and the widget pointers null. No signal is connected yet
    // either, so the slots, which use highlightInfo_ unchecked, are not triggered by any widget.
    if (!module || !module->highlightInfo()) return;
    // The copy is a child of the tab and is freed with it. It is a separate object, so dropping
    // the tab without apply leaves the module's settings as they were.
    highlightInfo_ = new HighlightInfo(this);
    *highlightInfo_ = *module->highlightInfo();
    HighlightInfo* info = highlightInfo_;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Measured in the tab's own font, so the indent of the per-class rows grows with the font
    // size.
    const int indent = fontMetrics().horizontalAdvance(QStringLiteral("wwww"));
    // Appends one horizontal line to the column. The column takes ownership of the layout, so
    // callers keep the pointer only to add widgets.
    auto row = [column] {
        auto* r = new QHBoxLayout;
        column->addLayout(r);
        return r;
    };
    auto label = [this](const QString& text) { return new QLabel(text, this); };

    QHBoxLayout* r1 = row();
    r1->addWidget(label(tr("Font:")));
    auto* fontBox = new QFontComboBox(this);
    fontBox->setObjectName(QStringLiteral("fontBox"));
    // Only the family is shown and edited here. The size has its own box, and setFont likewise
    // passes on nothing but the family.
    fontBox->setCurrentFont(QFont(info->font.family()));
    r1->addWidget(fontBox);
    r1->addStretch(1);
    r1->addWidget(label(tr("  Size :")));
    auto* sizeBox = new QSpinBox(this);
    sizeBox->setObjectName(QStringLiteral("sizeBox"));
    // The range must come before the value: a spin box starts with a maximum of 99, so a size of
    // 100 set first would be cut to 99.
    sizeBox->setRange(1, 100);
    sizeBox->setValue(info->font.pointSize());
    r1->addWidget(sizeBox);
    r1->addStretch(1);

    QHBoxLayout* r2 = row();
    r2->addWidget(label(tr("Default Background:")));
    auto* defaultButton = new ColorButton(info->defaultBackground, this);
    defaultButton->setObjectName(QStringLiteral("defaultBackgroundButton"));
    r2->addWidget(defaultButton);
    r2->addStretch(1);
    r2->addWidget(label(tr("  Error Background: ")));
    auto* errorButton = new ColorButton(info->errorBackground, this);
    errorButton->setObjectName(QStringLiteral("errorBackgroundButton"));
    r2->addWidget(errorButton);
    r2->addStretch(1);

    QHBoxLayout* r3 = row();
    r3->addWidget(label(tr("Syntax Type: ")));
    auto* classBox = new QComboBox(this);
    classBox->setObjectName(QStringLiteral("classBox"));
    // The position of a name in this list is used directly as an index into formats, so classNames
    // and formats must keep the same order.
    classBox->addItems(HighlightInfo::classNames());
    classBox->setCurrentIndex(currentFormat_);
    r3->addWidget(classBox);
    r3->addStretch(1);

    QHBoxLayout* r4 = row();
    r4->addSpacing(indent);
    r4->addWidget(label(tr("Foreground:")));
    // Entry 0 is shown at first, here and in the check boxes below, which matches the initial
    // currentFormat_ of 0 selected in the class box.
    foregroundButton_ = new ColorButton(info->formats[0].foreground().color(), this);
    foregroundButton_->setObjectName(QStringLiteral("foregroundButton"));
    r4->addWidget(foregroundButton_);
    r4->addStretch(1);
    r4->addWidget(label(tr("  Background:")));
    backgroundButton_ = new ColorButton(info->formats[0].background().color(), this);
    backgroundButton_->setObjectName(QStringLiteral("backgroundButton"));
    r4->addWidget(backgroundButton_);
    r4->addStretch(1);

    QHBoxLayout* r5 = row();
    r5->addSpacing(indent);
    boldBox_ = new QCheckBox(tr("Bold"), this);
    boldBox_->setChecked(info->isBold(0));
    italicBox_ = new QCheckBox(tr("Italic"), this);
    italicBox_->setChecked(info->isItalic(0));
    underlineBox_ = new QCheckBox(tr("Underline"), this);
    underlineBox_->setChecked(info->isUnderlined(0));
    r5->addWidget(boldBox_);
    r5->addWidget(italicBox_);
    r5->addWidget(underlineBox_);

    QHBoxLayout* r6 = row();
    r6->addWidget(label(tr("Tab size:")));
    auto* tabBox = new QSpinBox(this);
    tabBox->setObjectName(QStringLiteral("tabBox"));
    tabBox->setRange(1, 100);
    tabBox->setValue(info->tabSize);
    r6->addWidget(tabBox);
    r6->addStretch(1);
    auto* headerButton = new QPushButton(tr("Edit new-file header"), this);
    r6->addWidget(headerButton);

    // Connected only after the widgets hold their initial values. Connecting earlier would run the
    // slots while the form is being filled and write values back, for example a font size clamped
    // to 1..100, into the working copy.
    connect(fontBox, &QFontComboBox::currentFontChanged, this, &EditorOptionsTab::setFont);
    connect(sizeBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &EditorOptionsTab::setFontSize);
    // The two general backgrounds do not depend on the selected class, so these buttons feed the
    // working copy directly without a slot of the tab.
    connect(defaultButton, &ColorButton::colorChanged, info, &HighlightInfo::setDefaultBackground);
    connect(errorButton, &ColorButton::colorChanged, info, &HighlightInfo::setErrorBackground);
    connect(classBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &EditorOptionsTab::setCurrent);
    connect(foregroundButton_, &ColorButton::colorChanged, this, &EditorOptionsTab::setForeground);
    connect(backgroundButton_, &ColorButton::colorChanged, this, &EditorOptionsTab::setBackground);
    connect(boldBox_, &QCheckBox::toggled, this, &EditorOptionsTab::setBold);
    connect(italicBox_, &QCheckBox::toggled, this, &EditorOptionsTab::setItalic);
    connect(underlineBox_, &QCheckBox::toggled, this, &EditorOptionsTab::setUnderline);
    connect(tabBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &EditorOptionsTab::setTabSize);
    connect(headerButton, &QPushButton::clicked, this, &EditorOptionsTab::editHeader);
}

void EditorOptionsTab::setFont(const QFont& font) { highlightInfo_->setFontFamily(font.family()); }
void EditorOptionsTab::setFontSize(int size) { highlightInfo_->setFontSize(size); }
// This slot and the four after it write to the entry chosen by currentFormat_, so they are correct
// only while the widgets show that same entry. setCurrent keeps the two in step.
void EditorOptionsTab::setBold(bool b) { highlightInfo_->setFormatBold(currentFormat_, b); }
void EditorOptionsTab::setItalic(bool b) { highlightInfo_->setFormatItalic(currentFormat_, b); }
void EditorOptionsTab::setUnderline(bool b) { highlightInfo_->setFormatUnderlined(currentFormat_, b); }
void EditorOptionsTab::setForeground(const QColor& color) {
    highlightInfo_->setFormatForeground(currentFormat_, color);
}
void EditorOptionsTab::setBackground(const QColor& color) {
    highlightInfo_->setFormatBackground(currentFormat_, color);
}
void EditorOptionsTab::setTabSize(int size) { highlightInfo_->setTabSize(size); }

// Switches the shared widgets to class i. The combo box reports -1 when it has no selection, and
// such an index is ignored, which leaves the previous class selected for editing.
void EditorOptionsTab::setCurrent(int i) {
    if (i < 0 || i >= HighlightInfo::formatCount) return;
    currentFormat_ = i;
    // showing a class edits nothing
    const QSignalBlocker b1(foregroundButton_), b2(backgroundButton_), b3(boldBox_), b4(italicBox_), b5(underlineBox_);
    // The blockers last until the function returns, so none of these five updates reaches the
    // slots. By now currentFormat_ is already i, and a slot that ran would write into the class
    // being shown.
    foregroundButton_->setColor(highlightInfo_->formats[i].foreground().color());
    backgroundButton_->setColor(highlightInfo_->formats[i].background().color());
    boldBox_->setChecked(highlightInfo_->isBold(i));
    italicBox_->setChecked(highlightInfo_->isItalic(i));
    underlineBox_->setChecked(highlightInfo_->isUnderlined(i));
}

// The dialog starts from the working copy's text and its result goes back there, so a new header
// also waits for apply.
void EditorOptionsTab::editHeader() {
    highlightInfo_->headerText = TextEditDialog::getText(tr("New-file Header Text"), highlightInfo_->headerText, this);
}

// Assigns into the module's existing object rather than replacing it, so pointers to that object
// stay valid and see the new values. The working copy is kept, so apply can be called repeatedly
// as editing goes on.
void EditorOptionsTab::apply(morvel::IProgram*) {
    EditorModule* module = EditorModule::global_;
    if (!module || !module->highlightInfo() || !highlightInfo_) return;
    *module->highlightInfo() = *highlightInfo_;
    // Background and tab size are also passed on separately, because an EditorPage copies them
    // into its text widget when it is built and does not follow later changes of the settings
    // object by itself.
    module->setBackground(highlightInfo_->defaultBackground);
    module->setTabSize(highlightInfo_->tabSize);
}

} // namespace morvel3d
