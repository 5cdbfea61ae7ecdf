/*
 * Keeps the size, colour and contour settings of a user-defined plot item, and ties them to
 * command words, panel controls and a saved block. All three sources end in the same setters,
 * which return early on an unchanged value, then store, emit and ask for a new drawing. That early
 * return also ends the echo between a control and its setter. While drawing, a subclass gets
 * numbers from extraNumber and label indices from labelOf, and it supplies the label list and the
 * display item's colouring through pure virtuals.
 */
#include "brandol/PlotItemUDBase.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "morvel/IParse.h"
#include "vessik/IUDList.h"

#include <QDataStream>

#include <limits>

namespace morvel3d {

namespace {
constexpr int most = std::numeric_limits<int>::max();
const QString todo = QStringLiteral("TODO description...");
} // namespace

PlotItemUDBase::PlotItemUDBase(QObject* parent) : PlotItem(parent, 0) {}

PlotItemUDBase::~PlotItemUDBase() = default;

void PlotItemUDBase::setSizeBy(int sizeBy) {
    if (sizeBy == sizeBy_) return;
    sizeBy_ = sizeBy;
    emit sizeByChanged(sizeBy);
    emit sizeExtraEnabledChanged(sizeBy == SizeByExtra);
    regenerateRequired(true);
}

void PlotItemUDBase::setSizeExtra(int index) {
    // Clamping comes before the comparison, so 0 or -3 counts as 1 and changes nothing when the
    // index is already 1.
    index = qMax(1, index);
    if (index == sizeExtra_) return;
    sizeExtra_ = index;
    emit sizeExtraChanged(index);
    regenerateRequired(true);
}

// Clears the labels because their texts came from the old criterion and would stay listed beside
// the new ones; labelOf makes them anew in the next drawing. The call goes through the pure
// virtual labels(), so it must not run while this base is being constructed; startColorBy sets the
// field directly.
void PlotItemUDBase::setColorBy(int colorBy) {
    if (colorBy == colorBy_) return;
    colorBy_ = colorBy;
    emit colorByChanged(colorBy);
    emit colorExtraEnabledChanged(colorMode_ == IndexMode && colorBy == ColorByExtra);
    emit colorGroupEnabledChanged(colorMode_ == IndexMode && colorBy == ColorByGroup);
    labels()->clear();
    regenerateRequired(true);
}

void PlotItemUDBase::setColorGroup(int slot) {
    slot = qMax(1, slot);
    if (slot == colorGroup_) return;
    colorGroup_ = slot;
    if (colorMode_ == IndexMode && colorBy_ == ColorByGroup) labels()->clear();
    emit colorGroupChanged(slot);
    regenerateRequired(true);
}

void PlotItemUDBase::setColorExtra(int index) {
    index = qMax(1, index);
    if (index == colorExtra_) return;
    colorExtra_ = index;
    if (colorMode_ == IndexMode && colorBy_ == ColorByExtra) labels()->clear();
    emit colorExtraChanged(index);
    regenerateRequired(true);
}

// The index and slot controls depend on the mode and the chosen criterion together, so their
// enabled states are worked out again here. With colouring by group, a change to contour mode
// emits colorGroupEnabledChanged(false).
void PlotItemUDBase::setColorMode(int mode) {
    if (mode == colorMode_) return;
    colorMode_ = mode;
    const bool index = mode == IndexMode, contour = mode == ContourMode;
    emit colorModeChanged(mode);
    emit indexColorModeChanged(index);
    emit contourColorModeChanged(contour);
    emit colorExtraEnabledChanged(index && colorBy_ == ColorByExtra);
    emit colorGroupEnabledChanged(index && colorBy_ == ColorByGroup);
    emit contourExtraEnabledChanged(contour && contourBy_ == ContourByExtra);
    applyColorMode();
    regenerateRequired(true);
}

void PlotItemUDBase::setContourBy(int contourBy) {
    if (contourBy == contourBy_) return;
    contourBy_ = contourBy;
    emit contourByChanged(contourBy);
    emit contourExtraEnabledChanged(colorMode_ == ContourMode && contourBy == ContourByExtra);
    regenerateRequired(true);
}

void PlotItemUDBase::setContourExtra(int index) {
    index = qMax(1, index);
    if (index == contourExtra_) return;
    contourExtra_ = index;
    emit contourExtraChanged(index);
    regenerateRequired(true);
}

// The two check boxes are complements: clearing the Color By box calls this with false, which
// selects contour mode, and the signals of setColorMode then tick the Contour By box.
void PlotItemUDBase::setIndexColorMode(bool on) { setColorMode(on ? IndexMode : ContourMode); }
void PlotItemUDBase::setContourColorMode(bool on) { setColorMode(on ? ContourMode : IndexMode); }

// Returns true when a command was taken. The base class and the display item see the parse first,
// so a keyword of theirs takes precedence over the three below.
bool PlotItemUDBase::modify(morvel::IParse& parse) {
    if (PlotItem::modify(parse)) return true;
    if (modifyDisplay(parse)) return true;
    if (parse.atEnd()) return false;
    const QString value = valueWord();
    switch (parse.matchKeyword(QStringLiteral("sizeby,colorby,contourby"))) {
    case 1: {
        // Keyword positions count from 1 and the words stand in enum order, so p - 1 is the mode:
        // "sizeby extra 3" gives p = 2, mode 1 (SizeByExtra), and then index 3.
        const int p = parse.requireKeyword(value + QStringLiteral(",extra,uniform"));
        setSizeBy(p - 1);
        if (p - 1 == SizeByExtra) setSizeExtra(parse.requireInt(1, most));
        return true;
    }
    case 2: {
        const int p = parse.requireKeyword(QStringLiteral("uniform,") + value + QStringLiteral(",group,extra"));
        // through uniform, so that the labels are made again
        setColorBy(ColorUniform);
        setColorBy(p - 1);
        if (p - 1 == ColorByGroup) setColorGroup(parse.requireInt(1, most));
        if (p - 1 == ColorByExtra) setColorExtra(parse.requireInt(1, most));
        return true;
    }
    case 3: {
        const int p = parse.requireKeyword(value + QStringLiteral(",extra"));
        // Contour mode comes on before the criterion is set, so setContourBy can already announce
        // the index control as enabled.
        setColorMode(ContourMode);
        setContourBy(p - 1);
        if (p - 1 == ContourByExtra) setContourExtra(parse.requireInt(1, most));
        return true;
    }
    default:
        return false;
    }
}

// Writes the words that modify reads, with an index or slot as a separate entry after the mode
// that uses it. Of the two colour modes just the active one is written. value() gives an empty
// string for a position outside the list instead of failing.
QStringList PlotItemUDBase::getCommandSwitches() const {
    QStringList list = PlotItem::getCommandSwitches() + displaySwitches();
    const QString value = valueWord();
    const QStringList sizes{value, QStringLiteral("extra"), QStringLiteral("uniform")};
    list << QStringLiteral("sizeby ") + sizes.value(sizeBy_);
    if (sizeBy_ == SizeByExtra) list << QString::number(sizeExtra_);
    if (colorMode_ == ContourMode) {
        list << QStringLiteral("contourby ") + QStringList{value, QStringLiteral("extra")}.value(contourBy_);
        if (contourBy_ == ContourByExtra) list << QString::number(contourExtra_);
    } else if (colorMode_ == IndexMode) {
        list << QStringLiteral("colorby ") +
                    QStringList{QStringLiteral("uniform"), value, QStringLiteral("group"), QStringLiteral("extra")}
                        .value(colorBy_);
        if (colorBy_ == ColorByGroup) list << QString::number(colorGroup_);
        if (colorBy_ == ColorByExtra) list << QString::number(colorExtra_);
    }
    return list;
}

AWList PlotItemUDBase::addControls(QWidget* parent) {
    const QString name = valueName();
    auto sub = [this](const QString& caption, QWidget* parent, int value, const char* slot, const char* signal, bool on,
                      const char* enabled) {
        auto* w = AttributeWidget::addRow(caption, todo, parent);
        w->addIntTool(value, 1, most);
        w->intConnect(this, slot, signal);
        w->addStretchTool(1);
        // The enabled signals are sent by setters on a change, so the starting state has to be set
        // by hand.
        w->setEnabled(on);
        connect(this, enabled, w, SLOT(setEnabled(bool)));
    };
    auto* size = AttributeWidget::addRow(QStringLiteral("Size By"), todo, parent);
    // The entries follow the enum order, since the list position reaches setSizeBy as the mode.
    // The same holds for the two lists below.
    size->addListTool({name, QStringLiteral("Extra"), QStringLiteral("Uniform")}, sizeBy_);
    size->listConnect(this, SLOT(setSizeBy(int)), SIGNAL(sizeByChanged(int)));
    size->addStretchTool(1);
    sub(QStringLiteral("Index"), size, sizeExtra_, SLOT(setSizeExtra(int)), SIGNAL(sizeExtraChanged(int)),
        sizeBy_ == SizeByExtra, SIGNAL(sizeExtraEnabledChanged(bool)));
    auto* color = AttributeWidget::addRow(QStringLiteral("Color By"), todo, parent);
    color->addBoolTool(colorMode_ == IndexMode);
    color->boolConnect(this, SLOT(setIndexColorMode(bool)), SIGNAL(indexColorModeChanged(bool)));
    color->addListTool({QStringLiteral("Uniform"), name, QStringLiteral("Group"), QStringLiteral("Extra")}, colorBy_);
    color->listConnect(this, SLOT(setColorBy(int)), SIGNAL(colorByChanged(int)));
    color->boolEnabled(1, false);
    color->addStretchTool(1);
    const bool index = colorMode_ == IndexMode;
    sub(QStringLiteral("Slot"), color, colorGroup_, SLOT(setColorGroup(int)), SIGNAL(colorGroupChanged(int)),
        index && colorBy_ == ColorByGroup, SIGNAL(colorGroupEnabledChanged(bool)));
    sub(QStringLiteral("Index"), color, colorExtra_, SLOT(setColorExtra(int)), SIGNAL(colorExtraChanged(int)),
        index && colorBy_ == ColorByExtra, SIGNAL(colorExtraEnabledChanged(bool)));
    auto* contour = AttributeWidget::addRow(QStringLiteral("Contour By"), todo, parent);
    contour->addBoolTool(colorMode_ == ContourMode);
    contour->boolConnect(this, SLOT(setContourColorMode(bool)), SIGNAL(contourColorModeChanged(bool)));
    contour->addListTool({name, QStringLiteral("Extra")}, contourBy_);
    contour->listConnect(this, SLOT(setContourBy(int)), SIGNAL(contourByChanged(int)));
    contour->boolEnabled(1, false);
    contour->addStretchTool(1);
    sub(QStringLiteral("Index"), contour, contourExtra_, SLOT(setContourExtra(int)), SIGNAL(contourExtraChanged(int)),
        colorMode_ == ContourMode && contourBy_ == ContourByExtra, SIGNAL(contourExtraEnabledChanged(bool)));
    return AWList{size, color, contour} + extraControls(parent) + PlotItem::addControls(parent);
}

void PlotItemUDBase::saveSettings(QDataStream& stream) const {
    // This order is the stored format: restoreSettings takes the values back by position.
    for (int v : {sizeBy_, colorBy_, contourBy_, colorMode_, sizeExtra_, colorExtra_, colorGroup_, contourExtra_})
        stream << qint32(v);
}

void PlotItemUDBase::restoreSettings(QDataStream& stream) {
    qint32 v[8] = {};
    for (qint32& x : v)
        stream >> x;
    // A short stream is caught before any setter runs, so these eight settings then keep their old
    // values.
    if (stream.status() != QDataStream::Ok) throw Exception("The user-defined item's block is damaged.");
    // Going through the setters raises stored indices to at least 1 and updates controls that are
    // already open.
    setSizeBy(v[0]);
    setColorBy(v[1]);
    setContourBy(v[2]);
    setColorMode(v[3]);
    setSizeExtra(v[4]);
    setColorExtra(v[5]);
    setColorGroup(v[6]);
    setContourExtra(v[7]);
}

double PlotItemUDBase::extraNumber(const IUDProperties* p, int index) {
    const IUDExtraValue* e = p ? p->getExtra(unsigned(index - 1)) : nullptr;
    return e && e->isNumber() ? e->toNumber() : 0.0;
}

// Turns the current criterion into a text, and the text into an index in the label list. Equal
// texts give the same index, so elements of one group share a label. valueText matters just for
// ColorByValue.
int PlotItemUDBase::labelOf(const IUDProperties* p, const QString& valueText) {
    QString text;
    switch (colorBy_) {
    case ColorUniform:
        text = QStringLiteral("Scalars");
        break;
    case ColorByValue:
        text = valueText;
        break;
    case ColorByGroup:
        text = p ? p->getGroupName(unsigned(colorGroup_ - 1)) : QString();
        // An unnamed slot and null properties fall together under "None", while an extra with
        // empty text keeps it.
        if (text.isEmpty()) text = QStringLiteral("None");
        break;
    case ColorByExtra: {
        const IUDExtraValue* e = p ? p->getExtra(unsigned(colorExtra_ - 1)) : nullptr;
        text = e ? e->toText() : QStringLiteral("None");
        break;
    }
    default:
        break;
    }
    return labels()->findOrCreateLabel(text, true);
}

} // namespace morvel3d
