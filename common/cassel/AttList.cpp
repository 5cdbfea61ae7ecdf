/*
 * Holds an ordered list of labels, each found by its text or its index, and tells listeners when
 * one is added, switched or recoloured. An index is a position in the vector, so it stays valid
 * until the list is cleared, copied over or restored. Changes to a single label send a signal
 * naming its index, while changes to the list as a whole send labelsChanged; both are followed by
 * announce. The heading is an attribute of its own, copied and saved along with the list.
 */
#include "cassel/AttList.h"

#include "cassel/ColorButton.h"

#include "gorsk/Exception.h"
#include "morvel/IParse.h"

#include <QDataStream>

namespace morvel3d {

namespace {
// Labels read from a block are a list's at most.
constexpr qint32 maximumLabels = 1000000;
} // namespace

AttList::AttList(QObject* parent) : Attribute(parent) {
    // The heading is a member with signals of its own; passing them on lets a listener of the list
    // hear of a heading edit too.
    connect(&heading_, &Entity::changed, this, &Entity::changed);
    connect(&heading_, &Entity::renderRequired, this, &Entity::renderRequired);
}

AttList::~AttList() = default;

QColor AttList::paletteColor(int n) {
    static const QColor palette[] = {QColor(228, 26, 28),   QColor(55, 126, 184), QColor(77, 175, 74),
                                     QColor(152, 78, 163),  QColor(255, 127, 0),  QColor(166, 86, 40),
                                     QColor(247, 129, 191), QColor(153, 153, 153)};
    constexpr int count = int(sizeof(palette) / sizeof(palette[0]));
    // The C++ remainder takes the sign of n, so the count is added before the second remainder:
    // with 8 colours, 9 gives entry 1 and -1 gives entry 7.
    return palette[((n % count) + count) % count];
}

void AttList::setIndexMode(bool on) {
    if (on == indexMode_) return;
    indexMode_ = on;
    announce();
}

int AttList::findLabel(const QString& text) const {
    // The first match wins. addLabel accepts a text twice, and the later one can then be reached
    // only by index.
    for (int i = 0; i < labels_.size(); ++i)
        if (labels_[i].text == text) return i;
    return -1;
}

int AttList::findOrCreateLabel(const QString& text, bool on) {
    const int i = findLabel(text);
    // A label that is already there is returned untouched: the on argument counts only for a new
    // one.
    if (i >= 0) return i;
    return addLabel(text, paletteColor(labels_.size()), on);
}

int AttList::addLabel(const QString& text, const QColor& color, bool on) {
    labels_.push_back(Label{text, color.isValid() ? color : paletteColor(labels_.size()), on});
    emit labelsChanged();
    announce();
    return labels_.size() - 1;
}

QString AttList::getLabel(int index) const { return index >= 0 && index < size() ? labels_[index].text : QString(); }

bool AttList::getBool(int index) const { return index >= 0 && index < size() && labels_[index].on; }

void AttList::setBool(int index, bool on) {
    // A negative index spans the whole list. An index past the end gives an empty range: with 3
    // labels, index 5 runs from 5 to 2, so nothing is touched. An empty list ends at -1 in the
    // same way.
    const int first = index < 0 ? 0 : index, last = index < 0 ? size() - 1 : qMin(index, size() - 1);
    bool any = false;
    for (int i = first; i <= last; ++i) {
        if (labels_[i].on == on) continue;
        labels_[i].on = on;
        emit labelBoolChanged(on, i);
        any = true;
    }
    // However many labels were switched, the list announces once, after the last of them.
    if (any) announce();
}

QColor AttList::getColor(int index) const { return index >= 0 && index < size() ? labels_[index].color : QColor(); }

void AttList::setColor(int index, const QColor& color) {
    if (index < 0 || index >= size() || !color.isValid() || labels_[index].color == color) return;
    labels_[index].color = color;
    emit labelColorChanged(color, index);
    announce();
}

void AttList::setColorNoSignal(int index, const QColor& color) {
    // Neither labelColorChanged nor announce follows, so the caller must see to any redraw.
    if (index >= 0 && index < size() && color.isValid()) labels_[index].color = color;
}

void AttList::clear() {
    if (labels_.isEmpty()) return;
    labels_.clear();
    emit labelsChanged();
    announce();
}

bool AttList::modify(morvel::IParse& parse) {
    bool any = false;
    for (;;) {
        if (Attribute::modify(parse)) {
            any = true;
            continue;
        }
        if (!parse.matchKeyword(QStringLiteral("label"))) return any;
        const QString text = parse.requireString();
        const int i = findLabel(text);
        // An unknown name has to be refused here, because setBool takes -1 to mean every label.
        if (i < 0) parse.error(3);
        bool on = false;
        if (parse.readOnOff(&on)) {
            setBool(i, on);
        } else if (parse.matchKeyword(QStringLiteral("color"))) {
            setColor(i, colorutil::requireColor(parse));
        } else {
            parse.error(2);
        }
        any = true;
    }
}

QStringList AttList::getCommandSwitches() const {
    QStringList words = Attribute::getCommandSwitches();
    // One "label" phrase in modify takes either a switch or a colour, so each label is written as
    // two phrases, with its name in both.
    for (const Label& l : labels_)
        words << QStringLiteral("label") << QLatin1Char('"') + l.text + QLatin1Char('"')
              << (l.on ? QStringLiteral("on") : QStringLiteral("off")) << QStringLiteral("label")
              << QLatin1Char('"') + l.text + QLatin1Char('"') << QStringLiteral("color") << colorutil::getName(l.color);
    return words;
}

void AttList::copy(const Entity* other) {
    Attribute::copy(other);
    const auto* l = qobject_cast<const AttList*>(other);
    // Copying onto itself stops here, before the signals below, which are sent even when the
    // labels turn out equal.
    if (!l || l == this) return;
    listName_ = l->listName_;
    heading_.copy(&l->heading_);
    for (int i = 0; i < 3; ++i)
        switches_[i] = l->switches_[i];
    setIndexMode(l->indexMode_);
    labels_ = l->labels_;
    emit labelsChanged();
    announce();
}

void AttList::saveFields(QDataStream& stream) const {
    stream << listName_ << indexMode_ << qint32(labels_.size());
    for (const Label& l : labels_)
        stream << l.text << l.color << l.on;
    heading_.save(stream);
}

void AttList::restoreFields(QDataStream& stream, quint32) {
    QString name;
    bool indexMode = false;
    qint32 count = 0;
    stream >> name >> indexMode >> count;
    // The count is checked before the loop, so a damaged number cannot start a huge read.
    if (stream.status() != QDataStream::Ok || count < 0 || count > maximumLabels)
        throw Exception("The label list's block is damaged.");
    QVector<Label> labels;
    for (qint32 i = 0; i < count; ++i) {
        Label l;
        stream >> l.text >> l.color >> l.on;
        if (stream.status() != QDataStream::Ok) throw Exception("The label list's block is damaged.");
        labels.push_back(l);
    }
    // The fields change only now, when the labels have all been read; a block that breaks off
    // among them throws with the old list still in place. The heading comes last, as saveFields
    // wrote it.
    listName_ = name;
    setIndexMode(indexMode);
    labels_ = labels;
    heading_.restore(stream);
    emit labelsChanged();
    announce();
}

} // namespace morvel3d
