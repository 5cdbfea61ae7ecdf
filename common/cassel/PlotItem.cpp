/*
 * Keeps an item's drawing in step with its settings and the model. Setters compare first and then
 * signal, asking either for a redraw or for new geometry. The request waits in a flag until render
 * runs generate, with failures caught, then hands the alpha to the display children and draws
 * them. Requests made during a generation wait in a second flag. Notices reach the item through
 * the global listener, which the item joins and leaves by itself.
 */
#include "cassel/PlotItem.h"

#include "cassel/DI2Labels.h"
#include "cassel/DI2Vertex.h"
#include "cassel/Listen.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"

#include "morvel/IParse.h"

#include <QCoreApplication>
#include <QDataStream>

#include <algorithm>
#include <exception>

namespace morvel3d {

namespace {
// A static inside a function is built on first use, so the test can be set at any point of
// start-up.
std::function<bool()>& readinessTest() {
    static std::function<bool()> test;
    return test;
}
} // namespace

PlotItem::PlotItem(QObject* parent, int type) : Entity(parent), type_(type) {}

PlotItem::~PlotItem() {
    if (Listen::global_) Listen::global_->notInterestedIn(this, Listen::allNotices);
}

void PlotItem::interestedIn(quint32 type) {
    if (Listen::global_) Listen::global_->interestedIn(this, type);
}

void PlotItem::notInterestedIn(quint32 type) {
    if (Listen::global_) Listen::global_->notInterestedIn(this, type);
}

bool PlotItem::getInterestedIn(quint32 type, const quint64&) {
    return Listen::global_ && Listen::global_->isInterested(this, type);
}

PlotItem* PlotItem::safeClone(QObject* parent) const {
    try {
        return getClone(parent);
    } catch (...) {
        return nullptr;
    }
}

QString PlotItem::safeKeyword() const {
    try {
        return getKeyword();
    } catch (...) {
        return QString();
    }
}

QList<PlotItem::Entry> PlotItem::safeTreeNames() const {
    try {
        return getTreeNames();
    } catch (...) {
        return {};
    }
}

QStringList PlotItem::getHelp() const {
    return utility::getFileContents(QStringLiteral(":/doc/cmd_%1.txt").arg(getKeyword().toLower())) + Entity::getHelp();
}

// Takes words until neither the switch nor the children accept one, and returns whether any was
// taken. With "on off" both are applied in turn and the item ends inactive.
bool PlotItem::modify(morvel::IParse& parse) {
    bool any = false;
    for (;;) {
        bool on = false;
        if (parse.readOnOff(&on)) {
            setActive(on);
            any = true;
        } else if (Entity::modify(parse)) {
            any = true;
        } else {
            return any;
        }
    }
}

QStringList PlotItem::getCommandSwitches() const {
    return QStringList{active_ ? QStringLiteral("on") : QStringLiteral("off")} + Entity::getCommandSwitches();
}

QString PlotItem::getFullCommand() const { return (QStringList{getKeyword()} + getCommandSwitches()).join(' '); }

// The range is shared as a pointer, not cloned, and the cut information is not copied. The closing
// request makes the item build its own geometry even when no setter saw a change.
void PlotItem::copy(const Entity* other) {
    const auto* item = qobject_cast<const PlotItem*>(other);
    if (!item || item == this) return;
    Entity::copy(other);
    setActive(item->active_);
    transparency_ = item->transparency_;
    setTransparency(item->transparencyPercent_);
    setTransparencyActive(item->transparencyActive_);
    setRange(item->range_);
    regenerateRequired();
}

void PlotItem::save(QDataStream& stream) const {
    SaveBlock block(stream, 2, QStringLiteral("PlotItem"));
    stream << active_ << transparencyActive_ << qint32(transparencyPercent_);
    Entity::save(stream);
}

void PlotItem::restore(QDataStream& stream) {
    RestoreBlock block(stream, 2, QStringLiteral("PlotItem"));
    // The locals start from the current settings, so a version 1 block leaves the transparency as
    // it is. Nothing is applied until the status is checked, so a block cut short here changes no
    // setting.
    bool active = active_, transparent = transparencyActive_;
    qint32 percent = transparencyPercent_;
    stream >> active;
    if (block.version() >= 2) stream >> transparent >> percent;
    if (stream.status() != QDataStream::Ok) return;
    setActive(active);
    setTransparency(percent);
    setTransparencyActive(transparent);
    Entity::restore(stream);
    regenerateRequired();
}

unsigned PlotItem::render(RenderTarget* target, bool useAlpha, unsigned firstNumber) {
    // A drawing that arrives from inside generate skips this and shows the children as they are.
    if (regenerate_ && !generating_) runGenerate(target);
    const quint8 alpha = getAlpha();
    // The alpha is handed down at each drawing, which is why the transparency setters need no
    // regeneration.
    for (Entity* child : entities())
        if (auto* display = qobject_cast<DI2Vertex*>(child)) display->setAlpha(alpha);
    setFirstObjectNumber(firstNumber);
    const unsigned next = Entity::render(target, useAlpha, firstNumber);
    setEndObjectNumber(next);
    return next;
}

void PlotItem::runGenerate(RenderTarget* target) {
    generating_ = true;
    // Cleared before generate, not after: a failed generation is therefore not tried again at each
    // drawing, but waits for the next regenerateRequired.
    regenerate_ = false;
    deferred_ = false;
    QString error;
    try {
        generate(target);
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
        // An empty text stands for success below, so an exception without a message needs a text
        // of its own.
        if (error.isEmpty()) error = QStringLiteral("unknown error");
    } catch (...) {
        error = QStringLiteral("unknown error");
    }
    generating_ = false;
    generateError_ = error;
    if (!error.isEmpty()) {
        // what the failed generation drew is not the model; the settings
        // (labels and their colours among them) stay
        for (Entity* child : entities()) {
            if (auto* display = qobject_cast<DI2Vertex*>(child))
                display->clear();
            else if (auto* labels = qobject_cast<DI2Labels*>(child))
                labels->clear();
        }
        // The flag holds back the warning for repeated failures; a generation that succeeds resets
        // it, and the next failure is reported again.
        if (!failed_) qWarning("%s: drawing failed: %s", qPrintable(getTypeNameString()), qPrintable(error));
        failed_ = true;
    } else {
        failed_ = false;
    }
    // A request made during generate becomes an ordinary one here, after a failure too, and the
    // signal asks for the drawing that will serve it.
    if (deferred_) {
        deferred_ = false;
        regenerate_ = true;
        emit renderRequired();
    }
}

bool PlotItem::keepGenerating() {
    // The events run before the test because they may change its answer. They may also change this
    // item, so a generate that calls this should expect settings to differ afterwards.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return isReady();
}

void PlotItem::setReadinessTest(std::function<bool()> test) { readinessTest() = std::move(test); }

bool PlotItem::isReady() {
    const std::function<bool()>& test = readinessTest();
    return !test || test();
}

void PlotItem::setCutPlaneInformation(const CutPlaneInformation& cut) {
    if (cut == cut_) return;
    cut_ = cut;
    regenerateRequired();
}

quint8 PlotItem::getAlpha() const {
    // The division drops the fraction: 75 percent gives 255 * 25 / 100 = 63, and 100 percent gives
    // 0.
    return transparencyActive_ ? quint8(255 * (100 - transparencyPercent_) / 100) : quint8(255);
}

void PlotItem::setTransparencyActive(bool on) {
    if (on == transparencyActive_) return;
    transparencyActive_ = on;
    emit transparencyChanged();
    emit changed();
    emit renderRequired();
}

void PlotItem::setTransparency(int percent) {
    // Clamping comes before the comparison, so 150 on an item already at 100 counts as no change
    // and emits nothing.
    percent = std::clamp(percent, 0, 100);
    if (percent == transparencyPercent_) return;
    transparencyPercent_ = percent;
    emit transparencyChanged();
    emit changed();
    emit renderRequired();
}

void PlotItem::setRange(GuiRange* range) {
    if (range == range_) return;
    range_ = range;
    emit rangeChanged();
    regenerateRequired();
}

void PlotItem::setActive(bool active) {
    // Switching an item leaves a pending regeneration in place; it runs when the item is next
    // rendered.
    if (active == active_) return;
    active_ = active;
    emit activeChanged(active);
    emit changed();
    emit renderRequired();
}

// Requests add up: passing false never cancels one already pending, though it still emits
// renderRequired.
void PlotItem::regenerateRequired(bool required) {
    // asked for while generating: after this generation
    if (generating_)
        deferred_ = deferred_ || required;
    else
        regenerate_ = regenerate_ || required;
    emit renderRequired();
}

// Gives one object per number, in the same order and with repeats kept. Index, kind and position
// stay at their defaults for an override to fill in.
QVector<PickObject> PlotItem::getPickObjects(const QList<unsigned>& numbers) const {
    QVector<PickObject> objects;
    for (unsigned n : numbers) {
        PickObject o;
        o.objectNumber = n;
        o.source = const_cast<PlotItem*>(this);
        objects << o;
    }
    return objects;
}

} // namespace morvel3d
