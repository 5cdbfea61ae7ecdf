/*
 * Builds two option pages that edit their own copies of the output settings. Each constructor
 * first reads the settings in force into members, then creates controls that show those members,
 * and connects the slots last. A slot only changes members, controls and the sample; nothing
 * outside the page changes until apply runs. The samples hold no settings of their own: at each
 * paint they ask their tab for fonts and colours, so a slot stores the new value first and then
 * calls update. The background is the exception, as it reaches the sample through its palette.
 */
#include "ConsoleOptionTabs.h"

#include "GuiInterface.h"
#include "GuiTextIO.h"
#include "TerminalModule.h"
#include "TerminalPage.h"
#include "TextOutput.h"

#include "brandol/GuiSettings.h"

#include "cassel/ColorButton.h"

#include "morvel/IProgram.h"
#include "vessik/ISettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace morvel3d {

namespace {

// Sets the colour in all three palette groups, so the widget looks the same when its window is
// inactive or the widget is disabled. The samples' paintEvent fills with this same Window brush.
void setWindowColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Indexed by the kind of output: 0 normal, 1 information, 2 warning, 3 error. The same order holds
// for formats_, for the sample lines and for the entries of the type box, so a change of order
// must be made in all of them.
const char* const fontLabels[4] = {"Normal &Font: ", "Information &Font: ", "Warning &Font: ", "Error &Font: "};

} // namespace

// Draws one line for each kind in that kind's font and colour. y is a text baseline, not the top
// of a line: the first baseline lies one line spacing of the widget's own font below the top edge,
// and each further one is moved down by the spacing of the font just drawn. With an own spacing of
// 16 and kind fonts of 16, 20, 16 and 16, the baselines are 16, 32, 52 and 68.
void TerminalTabWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().brush(QPalette::Window));
    const int x = fontMetrics().horizontalAdvance(QLatin1Char('W'));
    int y = fontMetrics().lineSpacing();
    const char* const lines[4] = {"Normal Text", "Information Text", "Warning Text", "Error Text"};
    for (int k = 0; k < 4; ++k) {
        const QTextCharFormat& f = tab_->format(k);
        painter.setFont(f.font());
        painter.setPen(f.foreground().color());
        painter.drawText(x, y, tr(lines[k]));
        y += QFontMetrics(f.font()).lineSpacing();
    }
}

// Works with or without a console page: without one, the values come from a default TextOutput and
// the page can still be shown and edited. Signals are connected after the controls have their
// starting values, so filling them in does not count as an edit.
TerminalTab::TerminalTab(QWidget* parent) : OptionsTab(parent) {
    TerminalPage* page = TerminalPage::getInstance();
    // Lives only until the constructor ends, which is why the settings are copied into members
    // here and output is not kept.
    const TextOutput defaults;
    const TextOutput* output = page ? page->output() : &defaults;
    // Without a page, errorDialog_ keeps its member default, true.
    if (page) errorDialog_ = page->errorDialog();
    for (int k = 0; k < 4; ++k) {
        formats_[k].setForeground(output->getTextColor(k));
        formats_[k].setFont(output->getTextFont(k));
    }
    background_ = output->getBackground();
    rows_ = output->getRows();
    wrapMode_ = output->getLineWrapMode();
    wrapColumn_ = output->getLineWrapColumn();

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(3);
    // In a vertical layout a strut sets a minimum width, here twelve times the widest character of
    // the tab's font.
    layout->addStrut(12 * fontMetrics().maxWidth());
    auto* rowsRow = new QHBoxLayout;
    auto* rowsLabel = new QLabel(tr("&Rows:"), this);
    auto* rows = new QSpinBox(this);
    rows->setRange(5, 100000);
    // The box limits what it shows to its range, but rows_ keeps the value that was read until the
    // box reports a change.
    rows->setValue(rows_);
    rowsLabel->setBuddy(rows);
    connect(rows, QOverload<int>::of(&QSpinBox::valueChanged), this, &TerminalTab::setRows);
    rowsRow->addWidget(rowsLabel);
    rowsRow->addWidget(rows);
    layout->addLayout(rowsRow);

    auto* wrapRow = new QHBoxLayout;
    auto* wrap = new QComboBox(this);
    wrap->setEditable(false);
    wrap->addItems({tr("No Wrap"), tr("Wrap"), tr("Fixed Column Width")});
    wrap->setCurrentIndex(lineWrapIndex());
    column_ = new QSpinBox(this);
    column_->setRange(30, 300);
    column_->setValue(wrapColumn_);
    // The column counts only for mode 3, fixed column width; setLineWrap keeps this state up to
    // date afterwards.
    column_->setEnabled(wrapMode_ == 3);
    // Connected after setCurrentIndex, so showing the current mode does not run setLineWrap.
    connect(wrap, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &TerminalTab::setLineWrap);
    connect(column_, QOverload<int>::of(&QSpinBox::valueChanged), this, &TerminalTab::setLineWrapCol);
    wrapRow->addWidget(wrap);
    wrapRow->addWidget(column_);
    layout->addLayout(wrapRow);

    auto* error = new QCheckBox(tr("Raise Dialog on Error"), this);
    error->setChecked(errorDialog_);
    connect(error, &QCheckBox::toggled, this, &TerminalTab::setErrorDialog);
    layout->addWidget(error);

    auto* backRow = new QHBoxLayout;
    auto* backLabel = new QLabel(tr("&Background"), this);
    auto* back = new ColorButton(background_, this);
    auto* backName = new QLabel(this);
    back->setBuddy(backName);
    backLabel->setBuddy(back);
    connect(back, &ColorButton::colorChanged, this, &TerminalTab::setBackground);
    backRow->addWidget(backLabel);
    backRow->addWidget(back);
    backRow->addWidget(backName);
    backRow->addStretch(1);
    layout->addLayout(backRow);

    auto* typeRow = new QHBoxLayout;
    auto* typeLabel = new QLabel(tr("Output Type: "), this);
    auto* type = new QComboBox(this);
    type->setEditable(false);
    type->addItems({tr("Normal"), tr("Information"), tr("Warning"), tr("Error")});
    typeLabel->setBuddy(type);
    // Must come after addItems: adding the first entry to an empty box makes it current and emits
    // currentIndexChanged, and selectType would then use fontLabel_ and textColor_, which are
    // still null here. The box starts at entry 0, which matches the initial kind_.
    connect(type, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &TerminalTab::selectType);
    typeRow->addWidget(typeLabel);
    typeRow->addWidget(type);
    layout->addLayout(typeRow);

    auto* fontRow = new QHBoxLayout;
    fontLabel_ = new QLabel(tr("Normal &Font:"), this);
    auto* fontButton = new QPushButton(tr("&Font"), this);
    fontLabel_->setBuddy(fontButton);
    connect(fontButton, &QPushButton::clicked, this, &TerminalTab::selectFont);
    // Starts with the colour of kind 0, the entry the type box shows first; selectType replaces it
    // when another kind is chosen.
    textColor_ = new ColorButton(formats_[0].foreground().color(), this);
    auto* textName = new QLabel(this);
    textColor_->setBuddy(textName);
    connect(textColor_, &ColorButton::colorChanged, this, &TerminalTab::setColor);
    fontRow->addWidget(fontLabel_);
    fontRow->addWidget(fontButton);
    fontRow->addWidget(textColor_);
    fontRow->addWidget(textName);
    fontRow->addStretch(1);
    layout->addLayout(fontRow);

    layout->addWidget(new QLabel(tr("Sample Output:"), this));
    sample_ = new TerminalTabWidget(this);
    // The sample paints its background from its palette, so the colour has to be put there before
    // it is first shown.
    setWindowColour(sample_, background_);
    layout->addWidget(sample_, 1);
}

// Turns the wrap mode into the entry of the wrap box: 3 gives 2, 1 gives 1, and any other mode
// gives 0, "No Wrap". setLineWrap does the reverse.
int TerminalTab::lineWrapIndex() const { return wrapMode_ == 3 ? 2 : wrapMode_ == 1 ? 1 : 0; }

// Takes an entry of the wrap box, not a mode. Entries 0 and 1 equal their modes while entry 2
// stands for mode 3. An index outside 0 to 2, such as the -1 of a box without a selection, changes
// nothing.
void TerminalTab::setLineWrap(int index) {
    if (index < 0 || index > 2) return;
    wrapMode_ = index == 2 ? 3 : index;
    column_->setEnabled(index == 2);
}

// Chooses which element of formats_ the font button and the colour button edit from now on. The
// range check protects the array accesses here and in the slots that later index with kind_.
void TerminalTab::selectType(int i) {
    if (i < 0 || i > 3) return;
    fontLabel_->setText(tr(fontLabels[i]));
    kind_ = i;
    // shows the kind's colour without reporting it as an edit
    const QSignalBlocker quiet(textColor_);
    textColor_->setColor(formats_[i].foreground().color());
}

void TerminalTab::selectFont() {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, formats_[kind_].font(), this);
    // A cancelled dialog puts back the font the kind already had, so the repaint below then shows
    // the same text.
    formats_[kind_].setFont(ok ? font : formats_[kind_].font());
    sample_->update();
}

// Changes only the kind chosen in the type box; the other three keep their colours.
void TerminalTab::setColor(const QColor& color) {
    formats_[kind_].setForeground(color);
    sample_->update();
}

void TerminalTab::setBackground(const QColor& color) {
    background_ = color;
    // Storing the colour is not enough, since the sample's paintEvent reads its palette and not
    // background_.
    setWindowColour(sample_, color);
    sample_->update();
}

// Compares each console setting with the one in force and writes only those that differ, so
// applying an unchanged page sets no font, colour, row count or wrapping again. Without a console
// page there is nothing to write to and the edits stay in the tab. The program argument is not
// used.
void TerminalTab::apply(morvel::IProgram*) {
    TerminalPage* page = TerminalPage::getInstance();
    if (!page) return;
    page->setErrorDialog(errorDialog_);
    TextOutput* output = page->output();
    for (int k = 0; k < 4; ++k)
        if (formats_[k].font() != output->getTextFont(k)) output->setTextFont(formats_[k].font(), k);
    // The format holds its foreground as a brush, so the console's colour is wrapped in a brush
    // for the comparison and the plain colour is taken out again for the call.
    for (int k = 0; k < 4; ++k)
        if (QBrush(output->getTextColor(k)) != formats_[k].foreground())
            output->setTextColor(formats_[k].foreground().color(), k);
    if (rows_ != output->getRows()) output->setRows(rows_);
    if (background_ != output->getBackground()) output->setBackground(background_);
    // Mode and column go out in one call, so a change to either one sends both.
    if (wrapMode_ != output->getLineWrapMode() || wrapColumn_ != output->getLineWrapColumn())
        output->setLineWrap(wrapMode_, wrapColumn_);
    output->viewport()->update();
}

// The first baseline comes from the widget's own font, the distance between lines from the listing
// font. With spacings of 15 and 18 the baselines are 15, 33, 51 and 69.
void ListTabWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().brush(QPalette::Window));
    const int x = fontMetrics().horizontalAdvance(QLatin1Char('W'));
    int y = fontMetrics().lineSpacing();
    painter.setFont(tab_->font());
    painter.setPen(tab_->color());
    const int step = QFontMetrics(tab_->font()).lineSpacing();
    for (const char* line : {"This is a sample", "---- -- - ------", "XXXX XX X XXXXXX", "xxxx xx x xxxxxx"}) {
        painter.drawText(x, y, QString::fromLatin1(line));
        y += step;
    }
}

// Settings whose source is absent keep their member defaults: pagination on, lists moved, a
// minimum of 30 lines. Font and colours come from static functions of TerminalModule and need no
// GuiInterface.
ListTab::ListTab(QWidget* parent) : OptionsTab(parent) {
    if (GuiInterface* commands = GuiInterface::instance()) {
        if (GuiSettings::global_) pagination_ = GuiSettings::global_->getPagination();
        if (GuiTextIO* text = commands->textIO()) {
            moveLists_ = text->moveListing();
            lineTolerance_ = text->lineLimit();
        }
    }
    font_ = TerminalModule::getListFont();
    color_ = TerminalModule::getListColor();
    background_ = TerminalModule::getListBackground();

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(3);
    auto* pagination = new QCheckBox(tr("&Pagination"), this);
    pagination->setChecked(pagination_);
    auto* move = new QCheckBox(tr("&Move lists to separate window"), this);
    move->setChecked(moveLists_);
    // Moving lists is offered only while pagination is on. The check mark itself stays as it is
    // when the box is disabled.
    move->setEnabled(pagination_);
    layout->addWidget(pagination);
    layout->addWidget(move);
    auto* lineRow = new QHBoxLayout;
    lineLabel_ = new QLabel(tr("Move list &line minimum: "), this);
    lineBox_ = new QSpinBox(this);
    lineBox_->setRange(1, 100);
    lineBox_->setValue(lineTolerance_);
    lineLabel_->setBuddy(lineBox_);
    lineRow->addWidget(lineLabel_);
    lineRow->addWidget(lineBox_);
    lineRow->addStretch(1);
    layout->addLayout(lineRow);
    auto* fontButton = new QPushButton(tr("Change &Font"), this);
    layout->addWidget(fontButton);
    auto* colourRow = new QHBoxLayout;
    auto* textLabel = new QLabel(tr("&Text Color:"), this);
    auto* text = new ColorButton(color_, this);
    textLabel->setBuddy(text);
    auto* backLabel = new QLabel(tr("&Background Color:"), this);
    auto* back = new ColorButton(background_, this);
    backLabel->setBuddy(back);
    colourRow->addWidget(textLabel);
    colourRow->addWidget(text);
    colourRow->addStretch(1);
    colourRow->addWidget(backLabel);
    colourRow->addWidget(back);
    layout->addLayout(colourRow);
    sample_ = new ListTabWidget(this);
    setWindowColour(sample_, background_);
    layout->addWidget(sample_, 1);
    // Called directly because the slots that normally call it are not connected yet.
    enableLineMinimum();

    // clicked is emitted for a user's click but not for setChecked, so only real choices reach the
    // slots. This first connection enables the move box along with pagination, and the next one
    // stores the value.
    connect(pagination, &QCheckBox::clicked, move, &QWidget::setEnabled);
    connect(pagination, &QCheckBox::clicked, this, &ListTab::setPagination);
    connect(move, &QCheckBox::clicked, this, &ListTab::setMoveLists);
    connect(lineBox_, QOverload<int>::of(&QSpinBox::valueChanged), this, &ListTab::setLineTolerance);
    connect(fontButton, &QPushButton::clicked, this, &ListTab::setFont);
    connect(text, &ColorButton::colorChanged, this, &ListTab::setColor);
    connect(back, &ColorButton::colorChanged, this, &ListTab::setBackground);
}

// The line minimum applies only when both options are on. With pagination on and moving off, label
// and box are greyed out, but lineTolerance_ keeps its number and shows again once both are on.
void ListTab::enableLineMinimum() {
    const bool on = pagination_ && moveLists_;
    lineLabel_->setEnabled(on);
    lineBox_->setEnabled(on);
}

void ListTab::setPagination(bool b) {
    pagination_ = b;
    enableLineMinimum();
}

void ListTab::setMoveLists(bool b) {
    moveLists_ = b;
    enableLineMinimum();
}

void ListTab::setFont() {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font_, this, tr("Listing Pane Font"));
    // Cancelling leaves both the font and the sample untouched.
    if (!ok) return;
    font_ = chosen;
    sample_->update();
}

void ListTab::setColor(const QColor& color) {
    color_ = color;
    sample_->update();
}

void ListTab::setBackground(const QColor& back) {
    background_ = back;
    // The palette has to follow background_, as the sample fills itself from there.
    setWindowColour(sample_, back);
    sample_->update();
}

void ListTab::apply(morvel::IProgram* program) {
    if (GuiInterface* commands = GuiInterface::instance()) {
        if (GuiTextIO* text = commands->textIO()) {
            // Both values are sent even while their controls are disabled, because disabling a
            // control changes neither member.
            text->setMoveListing(moveLists_);
            text->setLineLimit(lineTolerance_);
        }
        if (!program || !morvel::findInterface<morvel::ISettings>(program)) return;
    }
    TerminalModule::setListFont(font_);
    TerminalModule::setListColor(color_);
    TerminalModule::setListBackground(background_);
}

} // namespace morvel3d
