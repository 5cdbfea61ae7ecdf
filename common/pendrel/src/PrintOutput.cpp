/*
 * Text passed to output() collects in pending_ and then goes into the body through insertCursor_.
 * One character format, format_, serves the header, the body and new text; the setters and dialogs
 * change it, and applyFormat brings the text already shown into line. The body's context menu
 * opens the dialogs through signals, and the header follows the body's horizontal slider.
 */
#include "PrintOutput.h"

#include "PrintOutputBody.h"
#include "PrintOutputHeader.h"

#include <QColorDialog>
#include <QFile>
#include <QFontDialog>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextStream>
#include <QVBoxLayout>

namespace morvel3d {

namespace {

// The character background covers only the text itself, so the empty area around it needs the same
// colour through the palette's Base role.
void setBase(QWidget* viewport, const QColor& colour) {
    QPalette p = viewport->palette();
    p.setColor(QPalette::All, QPalette::Base, colour);
    viewport->setPalette(p);
}

void writeBlocks(QTextStream& stream, const QTextDocument* document) {
    // A block's text has no line end, so one is added to each, the last included; an empty
    // document still has one block and gives one blank line.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        stream << block.text() << "\r\n";
}

} // namespace

PrintOutput::PrintOutput(QWidget* parent, const QFont& font, const QColor& textColor, const QColor& backgroundColor)
    : QWidget(parent), header_(new PrintOutputHeader(this)), body_(new PrintOutputBody(this)) {
    format_.setFont(font);
    format_.setBackground(QBrush(backgroundColor));
    format_.setForeground(QBrush(textColor));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    header_->setReadOnly(true);
    header_->setFrameShape(QFrame::NoFrame);
    header_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header_->setLineWrapMode(QTextEdit::NoWrap);
    layout->addWidget(header_, 0);
    setBase(header_->viewport(), backgroundColor);
    header_->show();

    body_->setReadOnly(true);
    body_->setFrameShape(QFrame::NoFrame);
    body_->setFocusPolicy(Qt::ClickFocus);
    body_->setLineWrapMode(QTextEdit::NoWrap);
    body_->setFocus(Qt::OtherFocusReason);
    layout->addWidget(body_, 1);
    body_->viewport()->setPalette(header_->viewport()->palette());
    body_->show();

    connect(body_->horizontalScrollBar(), &QScrollBar::sliderMoved, header_, &PrintOutputHeader::updateHorizontal);
    connect(body_, &PrintOutputBody::selectFont, this, &PrintOutput::selectFont);
    connect(body_, &PrintOutputBody::selectColor, this, &PrintOutput::selectColor);
    connect(body_, &PrintOutputBody::selectBackground, this, &PrintOutput::selectBackground);
    // textCursor() returns a copy, so clicks and selections in the body do not move the place
    // where output goes in. The body is still empty here, and the cursor moves on past each
    // inserted text.
    insertCursor_ = body_->textCursor();
}

void PrintOutput::setHeader(const QString& text) {
    header_->setCurrentCharFormat(format_);
    QString shown = text;
    while (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);
    header_->setPlainText(shown);
    setBase(header_->viewport(), format_.background().color());
    // The vertical size policy is Fixed, so the height comes from sizeHint and the layout must be
    // told that the line count may have changed.
    header_->updateGeometry();
}

void PrintOutput::insertPending() {
    insertCursor_.insertText(pending_, format_);
    pending_.clear();
}

void PrintOutput::output(const QString& text) {
    pending_ += text;
    // With 2000 characters waiting, 48 more still wait, but 49 more make 2049 and the whole buffer
    // goes in.
    if (pending_.size() > 2048) insertPending();
}

void PrintOutput::synchronize() {
    if (!pending_.isEmpty()) insertPending();
}

void PrintOutput::exportContents(const QString& fileName) {
    QFile file(fileName);
    // Opened without the Text flag, so that Windows does not translate the line feeds of the CR LF
    // pairs again.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    QTextStream stream(&file);
    stream.setCodec("latin1");
    writeBlocks(stream, header_->document());
    writeBlocks(stream, body_->document());
}

void PrintOutput::selectFont() {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, format_.font(), this, QString());
    if (!ok) return;
    format_.setFont(font);
    applyFormat();
}

void PrintOutput::selectColor() {
    const QColor colour = QColorDialog::getColor(format_.foreground().color(), this, QString());
    // Cancelling the dialog returns an invalid colour, which leaves the format as it was.
    if (colour.isValid()) setForeground(colour);
}

void PrintOutput::selectBackground() {
    const QColor colour = QColorDialog::getColor(format_.background().color(), this, QString());
    if (colour.isValid()) setBackground(colour);
}

void PrintOutput::setFont(const QFont& font) {
    format_.setFont(font);
    applyFormat();
}

void PrintOutput::setForeground(const QColor& color) {
    format_.setForeground(QBrush(color));
    applyFormat();
}

void PrintOutput::setBackground(const QColor& color) {
    format_.setBackground(QBrush(color));
    applyFormat();
}

// Fresh cursors select each whole document, leaving the user's cursor and insertCursor_ alone.
// Text still in pending_ needs no pass, as insertPending gives it the new format.
void PrintOutput::applyFormat() {
    QTextCursor head(header_->document());
    head.movePosition(QTextCursor::Start);
    head.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    head.setCharFormat(format_);
    QPalette p = header_->viewport()->palette();
    p.setColor(QPalette::All, QPalette::Base, format_.background().color());
    header_->viewport()->setPalette(p);
    header_->updateGeometry();
    QTextCursor all(body_->document());
    all.movePosition(QTextCursor::Start);
    all.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    all.setCharFormat(format_);
    body_->viewport()->setPalette(p);
}

} // namespace morvel3d
