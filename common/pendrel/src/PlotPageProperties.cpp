/*
 * Carries a plot page's settings between the object and its control rows, a binary stream,
 * QSettings, command words and other pages. The movie switch, movie index and target come in
 * through their setters on each of these paths, so range limits and change signals are handled in
 * one place. Changes to the titles and the legend are passed on as the page's own changed(). The
 * stream is positional, so save and restore must agree field by field, while QSettings and the
 * command words go by name.
 */
#include "PlotPageProperties.h"

#include "Legend.h"

#include "cassel/AttributeWidget.h"
#include "cassel/ColorButton.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"

#include "morvel/IParse.h"

#include <QDataStream>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>

namespace morvel3d {

namespace {

QString onOff(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }

void setUpTitle(AttText& title, const QString& text) {
    title.setUsesText(true);
    title.setUsesBool(true);
    title.setUsesColor(true);
    title.setSize(12);
    QFont font = title.getFont();
    font.setFamily(QStringLiteral("Arial"));
    title.setFont(font);
    title.setStyle(0);
    title.setColor(Qt::black);
    title.setBool(false);
    title.setText(text);
}

// A title with its text field in its row, typed in place.
void addTitleControls(AttText& title, const QString& caption, QWidget* parent) {
    title.setName(caption);
    const AWList widgets = title.addControls(parent);
    // last() needs a non-empty list, so a title that made no row gets no text field.
    if (widgets.isEmpty()) return;
    AttributeWidget* last = widgets.last();
    last->removeStretchTool();
    last->addTextTool(title.getText());
    // The strings are Qt's SLOT() and SIGNAL() forms, 1 marking a slot and 2 a signal. The
    // compiler does not check them, so renaming such a member means changing its string too.
    last->textConnect(&title, "1setText(const QString &)", "2textChanged(const QString &)");
}

} // namespace

PlotPageProperties* PlotPageProperties::default_ = nullptr;

PlotPageProperties::PlotPageProperties(QObject* parent, bool isDefault)
    : DisplayProperties(parent, isDefault), legend_(new Legend(this, isDefault)) {
    if (isDefault) default_ = this;
    connect(legend_, &Legend::changed, this, &DisplayProperties::changed);
    setUpTitle(jobTitle_, QStringLiteral("Job Title"));
    setUpTitle(viewTitle_, QStringLiteral("View Title"));
    // Connected after setUpTitle, so the starting values are not reported as changes.
    connect(&jobTitle_, &Attribute::changed, this, &DisplayProperties::changed);
    connect(&viewTitle_, &Attribute::changed, this, &DisplayProperties::changed);
}

PlotPageProperties::~PlotPageProperties() {
    if (default_ == this) default_ = nullptr;
}

void PlotPageProperties::copy(const DisplayProperties* other) {
    DisplayProperties::copy(other);
    const auto* o = qobject_cast<const PlotPageProperties*>(other);
    if (!o || o == this) return;
    jobTitle_.copy(&o->jobTitle_);
    viewTitle_.copy(&o->viewTitle_);
    if (legend_ && o->legend_) legend_->copy(*o->legend_);
    // The setters emit only for values that differ: if movie and target both do, changed() goes
    // out once for each, while a new index emits only nextMovieIndexChanged().
    setMovie(o->movie_);
    setNextMovieIndex(o->nextMovieIndex_);
    setTarget(o->target_);
}

void PlotPageProperties::save(QDataStream& stream) const {
    DisplayProperties::save(stream);
    SaveBlock block(stream, 2, QStringLiteral("PlotPageProperties"));
    legend_->save(stream);
    stream << movie_ << qint32(nextMovieIndex_);
    jobTitle_.save(stream);
    viewTitle_.save(stream);
    stream << target_;
}

void PlotPageProperties::restore(QDataStream& stream) {
    DisplayProperties::restore(stream);
    RestoreBlock block(stream, 2, QStringLiteral("PlotPageProperties"));
    legend_->restore(stream);
    // Read into locals so that the setters can compare with the old values and emit, and so that
    // an index out of range in the stream is reduced before it is kept.
    bool movie = false;
    qint32 index = 0;
    stream >> movie >> index;
    setMovie(movie);
    setNextMovieIndex(index);
    jobTitle_.restore(stream);
    viewTitle_.restore(stream);
    // A version 0 block has no target after the view title, so nothing is read for it and the
    // object keeps its present value.
    if (block.version() != 0) {
        bool target = true;
        stream >> target;
        setTarget(target);
    }
    block.end();
}

void PlotPageProperties::addControls(QWidget* parent, bool withLegend) {
    DisplayProperties::addControls(parent, withLegend);
    addTitleControls(jobTitle_, tr("Job Title"), parent);
    addTitleControls(viewTitle_, tr("View Title"), parent);

    auto* target = new AttributeWidget(tr("Target"), parent);
    target->setWhatsThis(tr(
        "Shows/hides faint guidelines in the plot that indicate the likely bounds of printed output from that plot"));
    target->addBoolTool(target_);
    target->boolConnect(this, "1setTarget(bool)", "2targetChanged(bool)");
    target->addStretchTool(1);

    auto* movie = new AttributeWidget(tr("Movie"), parent);
    movie->setWhatsThis(
        tr("Specifies\\indicates whether a bitmap series (movies) should be made for the current plot."));
    movie->addBoolTool(movie_);
    movie->boolConnect(this, "1setMovie(bool)", "2movieChanged(bool)");
    movie->addLabelTool(tr(" Index : "))->setToolTip(tr("Next Movie File Index"));
    movie->addIntTool(nextMovieIndex_, 0, 9999)->setToolTip(tr("Next Movie File Index"));
    movie->intConnect(this, "1setNextMovieIndex(int)", "2nextMovieIndexChanged(int)");
    movie->addStretchTool(1);
    movie->boolEnabled(1, false);
    movie->boolEnabled(2, false);

    if (withLegend && legend_) {
        auto* legend = new AttributeWidget(tr("Legend"), parent);
        legend->setWhatsThis(tr("Specifies\\indicates whether to include the item on the plot legend."));
        legend->addBoolTool(legend_->getShow());
        legend->addStretchTool(1);
        legend->boolConnect(legend_, "1setShow(bool)", "2showChanged(bool)");
        legend_->addControls(legend, true);
    }
}

void PlotPageProperties::addLegendControls(QWidget* parent, bool withTitles) {
    if (legend_) legend_->addControls(parent, withTitles);
}

void PlotPageProperties::load(QSettings& settings) {
    // Opened before the base loads, so that the base's keys and the legend's fall inside the group
    // too.
    settings.beginGroup(QStringLiteral("PlotPage"));
    DisplayProperties::load(settings);
    if (legend_) legend_->load(settings, nullptr);
    jobTitle_.load(settings, QStringLiteral("job title"));
    viewTitle_.load(settings, QStringLiteral("view title"));
    // A missing key gives the value a new page starts with (movie off, index 1, target on), not
    // the one the object holds now.
    setMovie(settings.value(QStringLiteral("movie"), false).toBool());
    setNextMovieIndex(settings.value(QStringLiteral("next movie index"), 1).toInt());
    setTarget(settings.value(QStringLiteral("target"), true).toBool());
    settings.endGroup();
}

// The key names must stay the same as in load, which would take a renamed key as missing and use
// its default.
void PlotPageProperties::store(QSettings& settings) const {
    settings.beginGroup(QStringLiteral("PlotPage"));
    DisplayProperties::store(settings);
    if (legend_) legend_->store(settings, nullptr);
    jobTitle_.store(settings, QStringLiteral("job title"));
    viewTitle_.store(settings, QStringLiteral("view title"));
    settings.setValue(QStringLiteral("movie"), movie_);
    settings.setValue(QStringLiteral("next movie index"), nextMovieIndex_);
    settings.setValue(QStringLiteral("target"), target_);
    settings.endGroup();
}

void PlotPageProperties::load() {
    QSettings settings;
    load(settings);
}

void PlotPageProperties::store() const {
    QSettings settings;
    store(settings);
}

bool PlotPageProperties::modify(morvel::IParse& parse) {
    // The result is the word's place in the list counted from 1, with 0 for no match: update is 1,
    // index is 6, and active is 9, which falls to the default branch. A word added in the middle
    // shifts the cases after it.
    const int keyword = parse.matchKeyword(
        QStringLiteral("update,background,outline  ,legend,movieactive,index ,jobtitle  ,viewtitle,active"));
    switch (keyword) {
    case 0:
        return false;
    case 1:
        setAutoUpdate(parse.requireOnOff());
        break;
    case 2:
        setBackground(colorutil::requireColor(parse));
        break;
    case 3:
        // The outline reads its own words after the keyword, as the legend and the titles do
        // below. The keyword has already matched, so a false from them is reported as an error
        // instead of being returned.
        if (!getOutline()->modify(parse)) parse.error(2);
        break;
    case 4:
        if (!legend_->modify(parse)) parse.error(2);
        break;
    case 5:
        setMovie(parse.requireOnOff());
        break;
    case 6:
        // Any non-negative int is accepted and the setter reduces it, so index 10007 becomes 7.
        setNextMovieIndex(parse.requireInt(0, 2147483647));
        break;
    case 7:
        if (!jobTitle_.modify(parse)) parse.error(2);
        break;
    case 8:
        if (!viewTitle_.modify(parse)) parse.error(2);
        break;
    default:
        setActive(parse.requireOnOff());
        break;
    }
    return true;
}

// Writes the state in the words modify reads, in its keyword order. Some entries hold keyword and
// value together ("update on") and others keep them apart, so an entry is not always one word.
QStringList PlotPageProperties::getCommandSwitches() const {
    QStringList words;
    words << QStringLiteral("update %1").arg(onOff(getAutoUpdate()));
    words << QStringLiteral("background %1").arg(colorutil::getName(getBackground()));
    words << QStringLiteral("outline") << getOutline()->getCommandSwitches();
    words << QStringLiteral("legend") << legend_->getCommandSwitches();
    words << QStringLiteral("movieactive") << onOff(movie_);
    words << QStringLiteral("index %1").arg(nextMovieIndex_);
    words << QStringLiteral("jobtitle") << jobTitle_.getCommandSwitches();
    words << QStringLiteral("viewtitle") << viewTitle_.getCommandSwitches();
    words << QStringLiteral("active %1").arg(onOff(getActive()));
    return words;
}

QStringList PlotPageProperties::getHelp() const {
    QStringList lines = utility::getFileContents(QStringLiteral(":/doc/cmd_displayproperties.txt"));
    if (legend_) lines << legend_->getHelp();
    return lines;
}

// An unchanged value returns early, which also ends the loop between this slot and a switch wired
// to movieChanged. The field is set before the signals so that listeners read the new value.
void PlotPageProperties::setMovie(bool on) {
    if (on == movie_) return;
    movie_ = on;
    emit movieChanged(on);
    emit changed();
}

void PlotPageProperties::setNextMovieIndex(int index) {
    // The comparison below uses the reduced value: 12345 becomes 2345, 10000 wraps to 0 and -5
    // becomes 0, while 10001 on a page already at 1 emits nothing.
    index = index < 0 ? 0 : index % 10000;
    if (index == nextMovieIndex_) return;
    nextMovieIndex_ = index;
    emit nextMovieIndexChanged(index);
}

void PlotPageProperties::setTarget(bool on) {
    if (on == target_) return;
    target_ = on;
    emit targetChanged(on);
    emit changed();
}

} // namespace morvel3d
