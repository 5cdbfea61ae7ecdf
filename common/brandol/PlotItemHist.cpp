/*
 * Plots recorded program histories against the step number or against another history. The chart
 * keeps its series by history id; generate looks the ids up under a program claim, then walks the
 * records once and builds the points of all series side by side. Setters bring values into range,
 * skip equal ones and signal the rest, and the command, control, copy and restore paths share
 * them. The name of the x source is written by generate and read by renderCaption, so the caption
 * shows what the last generation found.
 */
#include "brandol/PlotItemHist.h"

#include "brandol/AttributeWidgetHistory.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/Listen.h"
#include "cassel/ProgramAccess.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"
#include "morvel/IParse.h"
#include "morvel/IProgram.h"
#include "vessik/IHistoryList.h"

#include <QDataStream>
#include <QSpinBox>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace morvel3d {

namespace {

// Serves as the axis label, the caption name and the text of the zero entry in the Vs box; setVs
// also compares the axis label with it.
const QString stepLabel = QStringLiteral("Step");

// The next word as a signed integer, taken; false (nothing taken) when it
// is none.
bool takeInteger(morvel::IParse& parse, qint64* value) {
    // The word is only peeked at until it proves to be a whole number, so a word such as "1.5"
    // stays in place for another reader.
    if (parse.atEnd()) return false;
    bool ok = false;
    const qint64 n = parse.peek().toLongLong(&ok);
    if (!ok) return false;
    parse.next();
    *value = n;
    return true;
}

QString onOff(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }

} // namespace

PlotItemHist::PlotItemHist(QObject* parent) : PlotItemChart(parent, nullptr, 0) {
    LegendBase::setDefaultFont(&vsCaption_);
    vsCaption_.setBool(true);
    vsCaption_.setText(QString());
    getChart()->getXAxis()->setLabel(stepLabel);
    // The caption is a member with its own settings, so its changes have to be passed on as
    // changes of this item.
    connect(&vsCaption_, &Entity::changed, this, &Entity::changed);
}

PlotItemHist::~PlotItemHist() = default;

PlotItem* PlotItemHist::getClone(QObject* parent) const { return new PlotItemHist(parent); }

void PlotItemHist::copy(const Entity* other) {
    PlotItemChart::copy(other);
    const auto* o = qobject_cast<const PlotItemHist*>(other);
    if (!o || o == this) return;
    setBegin(o->begin_);
    setEnd(o->end_);
    setSkip(o->skip_);
    setVs(o->vs_);
    setVsReversed(o->vsReversed_);
    vsName_ = o->vsName_;
    vsCaption_.copy(&o->vsCaption_);
    setVsRangeCaption(o->vsRangeCaption_);
}

int PlotItemHist::addHistory(quintptr id) {
    // The id alone is the name when the program cannot be claimed or does not know the history.
    // The series is added all the same, and generate looks the name up again.
    QString name = QString::number(qulonglong(id));
    {
        // The inner scope releases the claim before the chart is changed and regeneration is asked
        // for.
        ClaimProgram claim(ProgramAccess::noTimeout);
        const IHistoryList* list =
            claim.granted() && claim.program() ? morvel::findInterface<IHistoryList>(claim.program()) : nullptr;
        if (const IHistory* h = list ? list->findHistory(quint64(id)) : nullptr)
            name += QLatin1Char(' ') + h->getText();
    }
    const int index = getChart()->addSeries(name, id);
    regenerateRequired(true);
    return index;
}

void PlotItemHist::setBegin(int begin) {
    // A negative step becomes 0, which leaves the start open, so "begin -5" is accepted and equals
    // "begin 0".
    begin = qMax(0, begin);
    if (begin == begin_) return;
    begin_ = begin;
    regenerateRequired(true);
    emit beginChanged(begin_);
}

void PlotItemHist::setEnd(int end) {
    end = qMax(0, end);
    if (end == end_) return;
    end_ = end;
    regenerateRequired(true);
    emit endChanged(end_);
}

void PlotItemHist::setSkip(int skip) {
    skip = qMax(0, skip);
    if (skip == skip_) return;
    skip_ = skip;
    regenerateRequired(true);
    emit skipChanged(skip_);
}

void PlotItemHist::setVs(int vs) {
    if (vs == vs_) return;
    vs_ = vs;
    regenerateRequired(true);
    emit vsChanged(vs_);
    AttAxis* axis = getChart()->getXAxis();
    if (vs_ != 0 && axis->getLabel() == stepLabel)
        axis->setLabel(QStringLiteral("X-Axis"));
    else if (vs_ == 0 && axis->getLabel().isEmpty())
        axis->setLabel(stepLabel);
}

void PlotItemHist::setVsReversed(bool on) {
    if (on == vsReversed_) return;
    vsReversed_ = on;
    regenerateRequired(true);
    emit vsReversedChanged(on);
}

void PlotItemHist::setVsRangeCaption(bool on) {
    if (on == vsRangeCaption_) return;
    vsRangeCaption_ = on;
    // Only the caption depends on this switch, so a change notice is enough and the points are not
    // rebuilt.
    emit changed();
    emit vsRangeCaptionChanged(on);
}

bool PlotItemHist::modify(morvel::IParse& parse) {
    // Keywords are tried before numbers: a word is read as a history id only after both the
    // inherited keywords and the ones below have declined it.
    if (PlotItemTwoDim::modify(parse)) return true;
    if (parse.atEnd()) return false;
    switch (parse.matchKeyword(QStringLiteral("begin,end,skip,vs,vsc^aption,vsr^angecaption"))) {
    case 1:
        setBegin(parse.requireInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        return true;
    case 2:
        setEnd(parse.requireInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        return true;
    case 3:
        setSkip(parse.requireInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        return true;
    case 4: {
        const QString word = parse.peek().toLower();
        if (word == QLatin1String("step")) {
            parse.next();
            setVs(0);
        } else if (word == QLatin1String("-step")) {
            parse.next();
            setVs(0);
            setVsReversed(true);
        } else {
            // the id's magnitude must fit the setting
            const int n = parse.requireInt(-std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
            // The sign carries the direction: "vs -5" plots against history 5 with x negated.
            setVs(std::abs(n));
            setVsReversed(n < 0);
        }
        // An explicit switch comes after the sign and overrides it, so "vs -5 reversed off" ends
        // unreversed.
        if (!parse.atEnd() && parse.matchKeyword(QStringLiteral("reversed,xreverse")))
            setVsReversed(parse.requireOnOff());
        return true;
    }
    case 5:
        // At least one caption switch is required after the keyword; further ones are taken until
        // one is declined.
        if (!vsCaption_.modify(parse)) parse.error(2);
        while (!parse.atEnd() && vsCaption_.modify(parse)) {
        }
        return true;
    case 6:
        setVsRangeCaption(parse.requireOnOff());
        return true;
    default:
        break;
    }
    qint64 n = 0;
    if (!takeInteger(parse, &n)) return false;
    // the magnitude of the most negative number has no signed form
    const quint64 id = n < 0 ? quint64(0) - quint64(n) : quint64(n);
    // Adding the series first gives the words that follow something to act on: "-3" adds history 3
    // with its y reversed, and the rest of its switches go to that same series.
    const int index = addHistory(quintptr(id));
    AttSeries* series = getChart()->getSeriesAttributes(index);
    series->setYReversed(n < 0);
    while (!parse.atEnd() && series->modify(parse)) {
    }
    return true;
}

QStringList PlotItemHist::getCommandSwitches() const {
    QStringList list = PlotItemTwoDim::getCommandSwitches();
    list << QStringLiteral("begin %1").arg(begin_) << QStringLiteral("end %1").arg(end_)
         << QStringLiteral("skip %1").arg(skip_);
    const DI2Chart* chart = getChart();
    for (int i = 0; i < chart->size(); ++i) {
        const AttSeries* series = chart->getSeriesAttributes(i);
        const QString id = QString::number(qulonglong(chart->getSeriesID(i)));
        // The id, its sign and the series' switches are joined into one entry, in the order modify
        // reads them back. Splitting them would part the switches from their series.
        QStringList words{series->getYReversed() ? QLatin1Char('-') + id : id};
        words << series->getCommandSwitches();
        list << words.join(QLatin1Char(' '));
    }
    list << QStringLiteral("vs") << (vs_ == 0 ? QStringLiteral("step") : QString::number(vs_))
         << QStringLiteral("reversed %1").arg(onOff(vsReversed_));
    list << (QStringList{QStringLiteral("vscaption")} + vsCaption_.getCommandSwitches()).join(QLatin1Char(' '));
    list << QStringLiteral("vsrangecaption %1").arg(onOff(vsRangeCaption_));
    return list;
}

QStringList PlotItemHist::getHelp() const {
    return PlotItemChart::getHelp() + utility::getFileContents(QStringLiteral(":/doc/cmd_plotitemhist.txt"));
}

AWList PlotItemHist::addControls(QWidget* parent) {
    AWList list;
    auto* histories = new AttributeWidgetHistory(parent);
    histories->setOpen(true);
    connect(histories, &AttributeWidgetSelection::selected, this, &PlotItemHist::addHistory);
    list << histories;

    // The three step settings differ only in these values, so their rows come from one table. The
    // slot and signal strings must name members that take an int.
    struct Row {
        const char* caption;
        int value, maximum;
        const char* slot;
        const char* signal;
        const char* help;
    };
    const Row rows[] = {
        {"Begin", begin_, std::numeric_limits<int>::max(), SLOT(setBegin(int)), SIGNAL(beginChanged(int)),
         "Specifies the first step number to use when plotting a history plot item. Setting this to \"0\" indicates "
         "that the first step should be that when the first history was taken."},
        {"End", end_, std::numeric_limits<int>::max(), SLOT(setEnd(int)), SIGNAL(endChanged(int)),
         "Specifies the last step number to use when plotting a history plot item. Setting this to \"0\" indicates "
         "that the last step should be that when the last history taken."},
        {"Skip", skip_, 9999, SLOT(setSkip(int)), SIGNAL(skipChanged(int)),
         "Specifies an interval between the data points of a history to include on a History or Table plot item "
         "(0 = include all data points)"},
    };
    for (const Row& r : rows) {
        auto* w = AttributeWidget::addRow(QLatin1String(r.caption), QLatin1String(r.help), parent);
        w->addIntTool(r.value, 0, r.maximum);
        w->intConnect(this, r.slot, r.signal);
        w->addStretchTool(1);
        list << w;
    }
    auto* vs = AttributeWidget::addRow(
        QStringLiteral("Vs"),
        QStringLiteral("Specifies the history against which one or more histories in a History plot item should be "
                       "plotted. The user may also select to plot versus the step number of each history taken, "
                       "which is the default."),
        parent);
    QSpinBox* box = vs->addIntTool(qBound(0, vs_, 9999), 0, 9999);
    // A spin box shows this text in place of its minimum, so 0 reads as the step choice and not as
    // an id.
    box->setSpecialValueText(stepLabel);
    box->setPrefix(QStringLiteral("ID "));
    vs->intConnect(this, SLOT(setVs(int)), SIGNAL(vsChanged(int)));
    vs->addLabelTool(QStringLiteral("Reversed"));
    vs->addBoolTool(vsReversed_);
    vs->boolConnect(this, SLOT(setVsReversed(bool)), SIGNAL(vsReversedChanged(bool)));
    vs->addStretchTool(1);
    list << vs;
    list << PlotItemChart::addControls(parent);
    return list;
}

AWList PlotItemHist::addCaptionControls(QWidget* parent) {
    AWList list = PlotItemChart::addCaptionControls(parent);
    list << vsCaption_.addControls(parent, QStringLiteral("Vs."));
    QWidget* last = list.isEmpty() ? parent : static_cast<QWidget*>(list.last());
    auto* range = AttributeWidget::addRow(QStringLiteral("Range"), QStringLiteral("TODO description..."), last);
    range->addBoolTool(vsRangeCaption_);
    range->boolConnect(this, SLOT(setVsRangeCaption(bool)), SIGNAL(vsRangeCaptionChanged(bool)));
    range->addStretchTool(1);
    return list;
}

QString PlotItemHist::rangeText(double minimum, double maximum) {
    // A negative width aligns left and a positive one right, so the padding falls on the outer
    // sides. Width 11 fits a sign and a two-digit exponent: 1.5 as minimum becomes 1.5000e+00 and
    // one space.
    return QStringLiteral("%1 <-> %2").arg(minimum, -11, 'e', 4).arg(maximum, 11, 'e', 4);
}

void PlotItemHist::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItemChart::renderCaption(painter, legend);
    if (!legend) return;
    if (vsCaption_.getBool()) {
        // A text the user typed wins over the name found by generate.
        const QString text = vsCaption_.getText().isEmpty() ? vsName_ : vsCaption_.getText();
        legend->setAttText(&vsCaption_);
        legend->add(painter, QStringLiteral("vs. ") + text, 2, true);
    }
    if (vsRangeCaption_) {
        DVect2 lower, upper;
        getChart()->dataRange(&lower, &upper);
        // The range shown is the one the axis draws, worked out from the data's extent, and so
        // need not equal that extent.
        const QPair<double, double> x = getChart()->getXAxis()->drawnRange(lower.x(), upper.x());
        legend->add(painter, rangeText(x.first, x.second), 3, true);
    }
}

void PlotItemHist::generate(RenderTarget* target) {
    DI2Chart* chart = getChart();
    chart->clear();
    PlotItemChart::generate(target);
    // Interest is dropped and built anew at each generation, so notices from an earlier one do not
    // linger.
    notInterestedIn(Listen::allNotices);
    // The name is set before the early returns, so the caption has a valid text even when the
    // program gives nothing.
    vsName_ = stepLabel;
    if (vsReversed_) vsName_.prepend(QLatin1Char('-'));
    ClaimProgram claim(ProgramAccess::noTimeout);
    if (!claim.granted() || !claim.program()) return;
    const IHistoryList* list = morvel::findInterface<IHistoryList>(claim.program());
    if (!list) return;
    if (list->getNoticeType()) interestedIn(list->getNoticeType());

    const int count = chart->size();
    // A series whose history is not found keeps -1, which the check below rejects; it stays in the
    // chart with no points.
    std::vector<int> index(size_t(count), -1);
    for (int i = 0; i < count; ++i) {
        const quintptr id = chart->getSeriesID(i);
        AttSeries* series = chart->getSeriesAttributes(i);
        QString name = QString::number(qulonglong(id));
        // Only the name takes the minus sign here; the y values are stored as recorded.
        if (series->getYReversed()) name.prepend(QLatin1Char('-'));
        if (const IHistory* h = list->findHistory(quint64(id))) {
            name += QLatin1Char(' ') + h->getText();
            index[size_t(i)] = h->getValueIndex();
        }
        chart->setSeriesName(i, name);
    }
    // -1 stands for the step number as x. An id without a history keeps it, so the plot falls back
    // to steps and the name says so.
    int xIndex = -1;
    vsName_ = stepLabel;
    if (const IHistory* h = list->findHistory(quint64(vs_))) {
        vsName_ = QStringLiteral("%1 %2").arg(qulonglong(h->getID())).arg(h->getText());
        xIndex = h->getValueIndex();
    }
    if (vsReversed_) vsName_.prepend(QLatin1Char('-'));

    std::vector<QVector<DVect2>> points(static_cast<size_t>(count));
    std::vector<double> values;
    std::vector<bool> present;
    quint64 step = 0;
    // a value index is taken only inside the record it reads
    auto has = [&](int m) {
        return m >= 0 && size_t(m) < values.size() && size_t(m) < present.size() && present[size_t(m)];
    };
    quint64 counter = 0;
    // Handle 0 asks for the first record and a returned 0 ends the walk. The value and presence
    // lists are refilled by each call, so nothing may point into them from one record to the next.
    for (quint64 handle = list->getRecord(0, &values, &present, &step); handle;
         handle = list->getRecord(handle, &values, &present, &step), ++counter) {
        if (step < quint64(begin_)) continue;
        // Leaving the loop here relies on records coming in rising step order. A record exactly at
        // the end step is still plotted.
        if (end_ != 0 && step > quint64(end_)) break;
        // The counter runs over every record from the first, including those before the begin
        // step. A skip of 3 keeps records 0, 3, 6 and so on, so moving the begin step does not
        // change which ones are kept; 0 and 1 keep all.
        if (skip_ >= 2 && counter % quint64(skip_) != 0) continue;
        double x = double(step);
        if (xIndex != -1) {
            // Without an x value the record has no place on the axis, so it is dropped for every
            // series.
            if (!has(xIndex)) continue;
            x = values[size_t(xIndex)];
        }
        if (vsReversed_) x = -x;
        // Presence is checked per series, so a history missing from this record just has no point
        // here, and series may differ in length.
        for (int j = 0; j < count; ++j)
            if (has(index[size_t(j)])) points[size_t(j)].push_back(DVect2(x, values[size_t(index[size_t(j)])]));
    }
    for (int j = 0; j < count; ++j)
        chart->setPoints(j, std::move(points[size_t(j)]));
}

void PlotItemHist::save(QDataStream& stream) const {
    PlotItemChart::save(stream);
    // The inherited part is written before this block opens, not inside it, and restore must read
    // in the same order.
    SaveBlock block(stream, 0, QStringLiteral("PlotItemHist"));
    stream << qint32(begin_) << qint32(end_) << qint32(skip_) << qint32(vs_) << vsReversed_ << vsRangeCaption_;
    saveChart(stream);
    vsCaption_.save(stream);
}

void PlotItemHist::restore(QDataStream& stream) {
    PlotItemChart::restore(stream);
    RestoreBlock block(stream, 0, QStringLiteral("PlotItemHist"));
    qint32 begin = 0, end = 0, skip = 0, vs = 0;
    bool reversed = false, rangeCaption = false;
    stream >> begin >> end >> skip >> vs >> reversed >> rangeCaption;
    // The numbers are checked before the chart and caption are read, so a short block stops the
    // restore before either is touched and before the setters run.
    if (stream.status() != QDataStream::Ok) throw Exception("The history chart's block is damaged.");
    restoreChart(stream);
    vsCaption_.restore(stream);
    setBegin(begin);
    setEnd(end);
    setSkip(skip);
    setVs(vs);
    setVsReversed(reversed);
    setVsRangeCaption(rangeCaption);
    // The setters ask for nothing when the values are equal, yet the chart has been replaced, so
    // regeneration is requested outright.
    regenerateRequired(true);
}

} // namespace morvel3d
