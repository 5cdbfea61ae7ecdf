/*
 * Holds the legend's settings, carries them to and from commands, binary blocks, stored settings
 * and control panels, and paints and drags the legend. A setter bounds its value, returns if
 * nothing changed, and otherwise emits its own signal and then changed(). Size and position
 * setters call each other to fit the box into a plot area of 100 by 100 percent. Painting runs
 * from renderHeader to renderFooter and shares linePosition_, margin_ and painterRect_. A drag
 * works from the values interactiveStart puts in start_, which interactiveAbort sets again.
 */
#include "Legend.h"

#include "MorvelApplication.h"

#include "brandol/Display.h"
#include "brandol/DisplayProperties.h"
#include "brandol/IView.h"

#include "cassel/AttributeWidget.h"
#include "cassel/RenderTarget.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"

#include "gorsk/Exception.h"

#include "morvel/IParse.h"

#include <QComboBox>
#include <QDataStream>
#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace morvel3d {

namespace {

// The position in this list, counted from 1, is the case number in modify. The six view keywords
// must stay last and in the order of view_, because modify finds their text by subtracting 11.
const char* const keywords = "placement     ,size      ,position,outline   ,heading   ,step          ,time      ,"
                             "custit  ,copyright ,viewinfo  ,viewcenter    ,vieweye   ,viewdip ,viewnormal,"
                             "viewradius,viewprojection";

QString onOff(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }

void setUp(AttText& text, const QString& family, int size, int style) {
    // The font is read, changed and written back, so its properties other than the family carry
    // over.
    QFont font = text.getFont();
    font.setFamily(family);
    text.setFont(font);
    text.setSize(size);
    text.setStyle(style);
    text.setColor(Qt::black);
}

// Heading and copyright: always drawn, only the colour is offered.
void colourOnly(AttText& text) {
    text.setUsesBool(false);
    text.setUsesText(false);
    text.setUsesFont(false);
}

// An attribute's own keywords; a list that takes nothing is the parser's
// error 2.
void modifyOrFail(Attribute& attribute, morvel::IParse& parse) {
    if (!attribute.modify(parse)) parse.error(2);
}

} // namespace

Legend::Legend(QObject* parent, bool isDefault) : QObject(parent), LegendBase(isDefault) { init(); }

Legend::Legend(const Legend& other) : QObject(nullptr), LegendBase(false), InteractiveTarget() {
    // init has to run before copy: it points view_ at this object's own texts and connects their
    // signals. Pointers taken over from the other legend would make both share its texts.
    init();
    copy(other);
}

Legend::~Legend() = default;

void Legend::init() {
    // Filled first, because the loops below and attributes() reach the view texts through this
    // array.
    view_[0] = &viewCenter_;
    view_[1] = &viewEye_;
    view_[2] = &viewDip_;
    view_[3] = &viewNormal_;
    view_[4] = &viewRadius_;
    view_[5] = &viewProjection_;
    outline_.setBool(true);
    outline_.setColor(Qt::black);
    outline_.setWidth(2.0);
    outline_.setOption(0, true);
    outline_.setOption(1, false);
    setUp(title_, QStringLiteral("Times New Roman"), 55, 1);
    title_.setUsesText(false);
    setUp(heading_, QStringLiteral("Times New Roman"), 94, 3);
    colourOnly(heading_);
    setUp(copyright_, QStringLiteral("Arial"), 40, 0);
    colourOnly(copyright_);
    for (AttText* text : {&caption_, &stepText_, &time_, &customer_})
        LegendBase::setDefaultFont(text);
    for (AttText* text : view_)
        LegendBase::setDefaultFont(text);
    viewEye_.setBool(false);
    viewNormal_.setBool(false);
    // Connected last, so the defaults set above don't emit the legend's changed signal.
    for (Attribute* a : attributes())
        connect(a, &Attribute::changed, this, &Legend::changed);
}

QList<Attribute*> Legend::attributes() {
    return {&outline_,  &title_,  &caption_, &heading_, &copyright_, &stepText_, &time_,
            &customer_, view_[0], view_[1],  view_[2],  view_[3],    view_[4],   view_[5]};
}

void Legend::copy(const Legend& other) {
    if (&other == this) return;
    // Mutes this legend's signals, including the changed() passed on from its attributes, while it
    // is half copied. The customer title strings are not among the values taken over.
    const QSignalBlocker quiet(this);
    show_ = other.show_;
    width_ = other.width_;
    height_ = other.height_;
    placement_ = other.placement_;
    x_ = other.x_;
    y_ = other.y_;
    outline_.copy(&other.outline_);
    title_.copy(&other.title_);
    caption_.copy(&other.caption_);
    heading_.copy(&other.heading_);
    copyright_.copy(&other.copyright_);
    stepText_.copy(&other.stepText_);
    time_.copy(&other.time_);
    customer_.copy(&other.customer_);
    viewInfo_ = other.viewInfo_;
    for (int i = 0; i < 6; ++i)
        view_[i]->copy(other.view_[i]);
}

void Legend::setCustomerTitles(const QString& title1, const QString& title2) {
    customerTitle1_ = title1;
    customerTitle2_ = title2;
}

void Legend::setShow(bool show) {
    // Returning on an unchanged value also ends the round trip between a control and its setter,
    // which are connected both ways.
    if (show == show_) return;
    show_ = show;
    emit showChanged(show);
    emit changed();
}

void Legend::setPlacement(int placement) {
    // A value out of range is ignored, not bounded to the nearest placement.
    if (placement == placement_ || placement < Left || placement > Floating) return;
    placement_ = placement;
    emit placementChanged(placement);
    emit changed();
}

void Legend::setWidth(int width) {
    // A floating legend is at most four times as wide as high: at height 8 a width of 45 becomes
    // 32. From height 13 on the general limit of 50 is the tighter one.
    if (placement_ == Floating && width >= 4 * height_) width = 4 * height_;
    width = qBound(25, width, 50);
    if (width == width_) return;
    width_ = width;
    emit widthChanged(width);
    emit changed();
    // A wider box is moved left to fit: width 40 at x 70 goes to x 60. The sum is then 100, so
    // setX doesn't call back.
    if (x_ + width_ > 100) setX(100 - width_);
}

void Legend::setHeight(int height) {
    height = qBound(8, height, 100);
    if (height == height_) return;
    height_ = height;
    emit heightChanged(height);
    emit changed();
    // A higher box is moved down in the same way: height 60 at y 50 goes to y 40.
    if (y_ + height_ > 100) setY(100 - height_);
}

void Legend::setX(int x) {
    x = qBound(0, x, 95);
    if (x == x_) return;
    x_ = x;
    emit xChanged(x);
    emit changed();
    // Here the position wins and the size gives way: x 70 with width 50 narrows the box to 30.
    if (x_ + width_ > 100) setWidth(100 - x_);
}

void Legend::setY(int y) {
    y = qBound(0, y, 95);
    if (y == y_) return;
    y_ = y;
    emit yChanged(y);
    emit changed();
    // Likewise y 60 with height 70 lowers the height to 40.
    if (y_ + height_ > 100) setHeight(100 - y_);
}

void Legend::setViewInfo(bool on) {
    if (on == viewInfo_) return;
    viewInfo_ = on;
    emit viewInfoChanged(on);
    emit changed();
}

// Takes on/off words and keywords in whatever order they come until neither matches, and applies
// them one by one. The result tells whether anything was taken, so false means the words belong to
// someone else or are unknown.
bool Legend::modify(morvel::IParse& parse) {
    bool any = false;
    for (;;) {
        bool on = false;
        if (parse.readOnOff(&on)) {
            setShow(on);
            any = true;
            continue;
        }
        const int keyword = parse.matchKeyword(QLatin1String(keywords));
        if (keyword == 0) return any;
        any = true;
        switch (keyword) {
        case 1:
            // The parser counts its keywords from 1 and the placements start at 0, so "left" gives
            // 1 - 1 = Left.
            setPlacement(parse.requireKeyword(QStringLiteral("left,right,floating")) - 1);
            break;
        case 2: {
            const int width = parse.requireInt(25, 50);
            const int height = parse.requireInt(8, 100);
            setWidth(width);
            setHeight(height);
            break;
        }
        case 3: {
            // Numbers up to 100 are accepted, but setX and setY bound them to 95.
            const int x = parse.requireInt(0, 100);
            const int y = parse.requireInt(0, 100);
            setX(x);
            setY(y);
            break;
        }
        case 4:
            modifyOrFail(outline_, parse);
            break;
        case 5:
            modifyOrFail(heading_, parse);
            break;
        case 6:
            modifyOrFail(stepText_, parse);
            break;
        case 7:
            modifyOrFail(time_, parse);
            break;
        case 8:
            modifyOrFail(customer_, parse);
            break;
        case 9:
            modifyOrFail(copyright_, parse);
            break;
        case 10:
            setViewInfo(parse.requireOnOff());
            break;
        default:
            // Keywords 11 to 16 map to view_[0] to view_[5]: "viewdip" is 13 and gives view_[2].
            modifyOrFail(*view_[keyword - 11], parse);
            break;
        }
    }
}

// Writes the settings as command words in one flat list, each attribute's own switches after its
// keyword. Title and caption are left out, as modify has no keyword for them.
QStringList Legend::getCommandSwitches() const {
    QStringList words;
    words << onOff(show_) << QStringLiteral("placement");
    static const char* const placements[] = {"left", "right", "float"};
    if (placement_ >= 0 && placement_ <= 2) words << QLatin1String(placements[placement_]);
    words << QStringLiteral("size %1 %2").arg(width_).arg(height_);
    words << QStringLiteral("position %1 %2").arg(x_).arg(y_);
    words << QStringLiteral("outline") << outline_.getCommandSwitches();
    words << QStringLiteral("heading") << heading_.getCommandSwitches();
    words << QStringLiteral("copyright") << copyright_.getCommandSwitches();
    words << QStringLiteral("step") << stepText_.getCommandSwitches();
    words << QStringLiteral("time") << time_.getCommandSwitches();
    words << QStringLiteral("custit") << customer_.getCommandSwitches();
    words << QStringLiteral("viewinfo") << onOff(viewInfo_);
    static const char* const views[] = {"viewcenter", "vieweye",    "viewdip",
                                        "viewnormal", "viewradius", "viewprojection"};
    // The names stand in the order of view_; a different order would write one text's switches
    // under another's keyword.
    for (int i = 0; i < 6; ++i)
        words << QLatin1String(views[i]) << view_[i]->getCommandSwitches();
    return words;
}

QStringList Legend::getHelp() const {
    return utility::getFileContents(QStringLiteral(":/doc/cmd_legend.txt")) + outline_.getHelp() + title_.getHelp();
}

void Legend::save(QDataStream& stream) const {
    SaveBlock block;
    block.saveHeader(stream, 1, QStringLiteral("Legend"));
    // The order and types from here on are the block's format, and restore must read exactly the
    // same sequence. qint32 fixes the stored size of the integers whatever the platform's int is.
    stream << show_ << qint32(placement_) << qint32(width_) << qint32(height_) << qint32(x_) << qint32(y_);
    outline_.save(stream);
    for (const AttText* text : {&title_, &caption_, &heading_, &copyright_, &stepText_, &time_, &customer_})
        text->save(stream);
    stream << viewInfo_;
    for (const AttText* text : view_)
        text->save(stream);
}

void Legend::restore(QDataStream& stream) {
    RestoreBlock block;
    block.restoreHeader(stream, 1, QStringLiteral("Legend"));
    bool show = true;
    qint32 placement = 0, width = 0, height = 0, x = 0, y = 0;
    stream >> show >> placement >> width >> height >> x >> y;
    // the attributes are read into copies, so that a block refused on the
    // way leaves the legend as it was
    AttLine outline;
    outline.copy(&outline_);
    outline.restore(stream);
    AttText* const own[] = {&title_, &caption_, &heading_, &copyright_, &stepText_, &time_, &customer_};
    AttText texts[std::size(own)];
    for (std::size_t i = 0; i < std::size(own); ++i) {
        // Each copy starts from the held attribute, so what its restore doesn't set goes back
        // unchanged.
        texts[i].copy(own[i]);
        texts[i].restore(stream);
    }
    bool viewInfo = false;
    stream >> viewInfo;
    AttText views[std::size(view_)];
    for (std::size_t i = 0; i < std::size(view_); ++i) {
        views[i].copy(view_[i]);
        views[i].restore(stream);
    }
    block.end();
    // Checked before the first setter runs, so a refusal changes nothing. setPlacement would
    // silently ignore such a value; sizes and positions need no test, as their setters bound them.
    if (placement < Left || placement > Floating) throw Exception("The Legend block holds values out of range.");
    // Applied through the setters, unlike in load, so connected controls follow the restored
    // values.
    setShow(show);
    setPlacement(placement);
    // the floating limit of the width uses the height held before
    setWidth(width);
    setHeight(height);
    // The position comes after the size, because setWidth and setHeight may have shifted it.
    setX(x);
    setY(y);
    outline_.copy(&outline);
    for (std::size_t i = 0; i < std::size(own); ++i)
        own[i]->copy(&texts[i]);
    setViewInfo(viewInfo);
    for (std::size_t i = 0; i < std::size(view_); ++i)
        view_[i]->copy(&views[i]);
}

void Legend::load(QSettings& settings, const char* group) {
    // A null group name stands for "Legend". Each value held now serves as the default for its
    // key, so a key missing from the settings keeps it.
    settings.beginGroup(QLatin1String(group ? group : "Legend"));
    show_ = settings.value(QStringLiteral("show"), show_).toBool();
    {
        // an unknown placement keeps the one held; loading announces nothing
        const QSignalBlocker quiet(this);
        setPlacement(settings.value(QStringLiteral("placement"), placement_).toInt());
    }
    const QVariant size = settings.value(QStringLiteral("size"), QSize(width_, height_));
    const QSize s = size.canConvert<QSize>() ? size.toSize() : QSize(-1, -1);
    width_ = s.width();
    height_ = s.height();
    const QVariant position = settings.value(QStringLiteral("position"), QPoint(x_, y_));
    const QPoint p = position.canConvert<QPoint>() ? position.toPoint() : QPoint(0, 0);
    x_ = p.x();
    y_ = p.y();
    outline_.load(settings, QStringLiteral("outline"));
    title_.load(settings, QStringLiteral("title"));
    caption_.load(settings, QStringLiteral("caption"));
    heading_.load(settings, QStringLiteral("heading"));
    copyright_.load(settings, QStringLiteral("copyright"));
    stepText_.load(settings, QStringLiteral("step"));
    time_.load(settings, QStringLiteral("time"));
    customer_.load(settings, QStringLiteral("customer"));
    viewInfo_ = settings.value(QStringLiteral("view info"), viewInfo_).toBool();
    static const char* const keys[] = {"view center", "view eye",    "view dip",
                                       "view normal", "view radius", "view projection"};
    for (int i = 0; i < 6; ++i)
        view_[i]->load(settings, QLatin1String(keys[i]));
    settings.endGroup();
}

void Legend::store(QSettings& settings, const char* group) const {
    // The group and key names must match those in load; a key renamed on one side only would make
    // load fall back to the value held.
    settings.beginGroup(QLatin1String(group ? group : "Legend"));
    settings.setValue(QStringLiteral("show"), show_);
    settings.setValue(QStringLiteral("placement"), placement_);
    settings.setValue(QStringLiteral("size"), QSize(width_, height_));
    settings.setValue(QStringLiteral("position"), QPoint(x_, y_));
    outline_.store(settings, QStringLiteral("outline"));
    title_.store(settings, QStringLiteral("title"));
    caption_.store(settings, QStringLiteral("caption"));
    heading_.store(settings, QStringLiteral("heading"));
    copyright_.store(settings, QStringLiteral("copyright"));
    stepText_.store(settings, QStringLiteral("step"));
    time_.store(settings, QStringLiteral("time"));
    customer_.store(settings, QStringLiteral("customer"));
    settings.setValue(QStringLiteral("view info"), viewInfo_);
    static const char* const keys[] = {"view center", "view eye",    "view dip",
                                       "view normal", "view radius", "view projection"};
    for (int i = 0; i < 6; ++i)
        view_[i]->store(settings, QLatin1String(keys[i]));
    settings.endGroup();
}

// Builds the panel and connects it both ways: a control calls the setter, and the setter's signal
// updates the control. The initial values are read once, here.
void Legend::addControls(QWidget* parent, bool withTitles) {
    auto* placement = new AttributeWidget(tr("Placement"), parent);
    placement->setWhatsThis(
        tr("Specifies\\indicates legend placement; options are \"Left,\" \"Right,\" and \"Floating\""));
    // The chosen index goes straight to setPlacement, so the words must stand in the order of the
    // placement values.
    placement->addListTool(QStringLiteral("Left,Right,Floating").split(QLatin1Char(',')), placement_);
    placement->addStretchTool(1);
    placement->listConnect(this, SLOT(setPlacement(int)), SIGNAL(placementChanged(int)));

    auto* width = new AttributeWidget(tr("Width"), parent);
    width->setWhatsThis(tr("Specifies\\indicates the width (as a percentage of plot width) of the legend"));
    width->addIntTool(width_, 25, 50);
    width->addStretchTool(1);
    width->intConnect(this, SLOT(setWidth(int)), SIGNAL(widthChanged(int)));

    auto* height = new AttributeWidget(tr("Height"), parent);
    height->setWhatsThis(tr("Specifies\\indicates the height (as a percentage of plot height) of the legend"));
    height->addIntTool(height_, 8, 100);
    height->addStretchTool(1);
    height->intConnect(this, SLOT(setHeight(int)), SIGNAL(heightChanged(int)));

    auto* position = new AttributeWidget(tr("Position"), parent);
    position->setWhatsThis(tr("Specifies\\indicates the position (as a percentage of the plot area) of the bottom "
                              "left corner of the legend when it is in a \"Floating\" position"));
    QSpinBox* x = position->addIntTool(x_, 0, 100);
    QSpinBox* y = position->addIntTool(y_, 0, 100);
    position->addStretchTool(1);
    // This widget holds two number fields, so each spin box is connected by itself, not through
    // intConnect as for width and height.
    connect(x, QOverload<int>::of(&QSpinBox::valueChanged), this, &Legend::setX);
    connect(y, QOverload<int>::of(&QSpinBox::valueChanged), this, &Legend::setY);
    connect(this, &Legend::xChanged, x, &QSpinBox::setValue);
    connect(this, &Legend::yChanged, y, &QSpinBox::setValue);

    outline_.addControls(parent, tr("Outline"));
    heading_.addControls(parent, tr("Heading"));
    copyright_.addControls(parent, tr("Copyright"));

    auto* viewInfo = new AttributeWidget(tr("View Info"), parent);
    viewInfo->setWhatsThis(tr("Sets inclusion of view information on the legend.  Sub-attributes provide control "
                              "for display of view information on: center, eye, dip/dd/rotation, normal, radius, "
                              "and project"));
    viewInfo->addBoolTool(viewInfo_);
    viewInfo->addStretchTool(1);
    viewInfo->boolConnect(this, SLOT(setViewInfo(bool)), SIGNAL(viewInfoChanged(bool)));
    static const char* const names[] = {"Center", "Eye", "Dip/DD/Roll", "Normal", "Radius", "Projection"};
    // The names follow the order of view_. The controls are made without a parent and handed to
    // the View Info widget, which shows them as its contents.
    for (int i = 0; i < 6; ++i)
        viewInfo->addContentWidget(view_[i]->addControls(nullptr, tr(names[i])));

    stepText_.addControls(parent, tr("Step"));
    time_.addControls(parent, tr("Time"));
    customer_.addControls(parent, tr("Customer Title"));
    if (withTitles) {
        title_.addControls(parent, tr("Title"));
        caption_.addControls(parent, tr("Caption"));
    }
}

QSize Legend::getSize() const { return extent_.size(); }

Vector3<float> Legend::getPosition(int level) const {
    // The indent is one margin per level, plus the outline's width when it is on: margin 10, level
    // 2 and width 2 give x = 22.
    float x = float(margin_ * level);
    if (outline_.getBool()) x += float(outline_.getWidth());
    return {x, float(linePosition_), 0.0f};
}

void Legend::addSeparator(QPainter& painter, int spacing) {
    // Half the spacing goes above the line and the rest below, so an odd number loses nothing: 7
    // is split into 3 and 4.
    linePosition_ += spacing / 2;
    const int W = getSize().width();
    painter.save();
    const QPaintDevice* device = painter.device();
    // The pen is made for the size of the whole paint device; the legend's own size stands in when
    // the painter has none.
    painter.setPen(outline_.getPen(device ? QSize(device->width(), device->height()) : getSize()));
    painter.drawLine(margin_, linePosition_, W - margin_, linePosition_);
    painter.restore();
    linePosition_ += spacing - spacing / 2;
}

} // namespace morvel3d

namespace morvel3d {

namespace {

QString vectorText(const DVect3& v, char format, int precision) {
    return QStringLiteral("(%1,%2,%3)")
        .arg(v.x(), 0, format, precision)
        .arg(v.y(), 0, format, precision)
        .arg(v.z(), 0, format, precision);
}

// Separator spacing for the legend's smaller side and a font's point size.
int spacingFor(const QSize& size, int pointSize) {
    // A legend of 200 by 400 with a 12 point font gives 200 * 12 / 1000 = 2.4, cut to 2.
    return int(std::min(size.width(), size.height()) * pointSize / 1000.0);
}

} // namespace

void Legend::renderHeader(QPainter& painter, Display* page) {
    const QSize size = getSize();
    const int W = size.width();
    // Begins again at the top; the heading and the separators below add their heights to it.
    linePosition_ = 0;
    auto drawHeading = [&](int width) {
        const QString text =
            MorvelApplication::instance ? MorvelApplication::instance->getVersionText(false) : QString();
        const QColor back = painter.background().color();
        const QColor c = heading_.getColor();
        // The channel differences add up to between 0 and 3, and a sum below 1.4 counts as too
        // little contrast. A yellow heading on white differs only in blue, sum 1.0, so it turns
        // black; on a dark background it would turn white.
        if (std::abs(back.redF() - c.redF()) + std::abs(back.greenF() - c.greenF()) +
                std::abs(back.blueF() - c.blueF()) <
            1.4)
            heading_.setColor(back.value() > 127 ? QColor(Qt::black) : QColor(Qt::white));
        const QFont font = heading_.getFont(width - 50);
        const QFontMetrics metrics(font, painter.device());
        // drawText places the baseline, so the ascent is added before drawing and the descent
        // after it.
        linePosition_ += metrics.ascent() + metrics.leading();
        painter.save();
        painter.setFont(font);
        painter.setPen(heading_.getColor());
        // Centred in the width; a text wider than that starts at 0 and runs over on the right.
        painter.drawText(std::max(0, width / 2 - metrics.horizontalAdvance(text) / 2), linePosition_, text);
        painter.restore();
        linePosition_ += metrics.descent();
    };
    auto drawCopyright = [&] {
        // the maker's company text is a setting without a value here
        if (copyright_.getText().isEmpty()) return;
        setAttText(&copyright_);
        add(painter, copyright_.getText(), 1, true);
    };
    if (!show_) {
        margin_ = W / 80;
        extent_.setRight(extent_.left() + W / 4 - 1);
        drawHeading(W / 4);
        drawCopyright();
        return;
    }
    // extent_ counts y upward, so the page converts it for the painter; without a page the legend
    // is drawn at the origin.
    painterRect_ = page ? page->extentToRect(extent_) : QRect(QPoint(0, 0), size);
    if (page)
        if (DisplayProperties* p = page->getDisplayProperties(); p && p->getOutline()->getBool())
            Display::drawOutline(painter, painterRect_, p->getOutline()->getPen(page->getWindowSize()),
                                 placement_ != Right, placement_ != Left, true, true);
    margin_ = W / 20;
    // From here on (0, 0) is the legend's top left corner, which getPosition and addSeparator rely
    // on.
    painter.translate(painterRect_.topLeft());
    painter.setClipRect(QRect(
        QPoint(0, 0), QPoint(painterRect_.right() - painterRect_.left(), painterRect_.bottom() - painterRect_.top())));
    drawHeading(W);
    drawCopyright();
    // A step of -1 means there is none to show.
    if (stepText_.getBool() && step_ != -1) {
        setAttText(&stepText_);
        add(painter, QStringLiteral("Step %1").arg(quint64(step_)), 1, true);
    }
    if (time_.getBool()) {
        const QDateTime now = QDateTime::currentDateTime();
        const QLocale locale = QLocale::system();
        setAttText(&time_);
        add(painter,
            locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                locale.toString(now.time(), QLocale::ShortFormat),
            1, true);
    }
    // The separator is spaced by the font of the last text switched on: the time, else the step,
    // else the caption.
    int points = caption_.getFont(W).pointSize();
    if (stepText_.getBool()) points = stepText_.getFont(W).pointSize();
    if (time_.getBool()) points = time_.getFont(W).pointSize();
    addSeparator(painter, spacingFor(size, points));
    if (viewInfo_ && page && page->getView()) renderViewInfo(painter, page->getView());
}

void Legend::renderViewInfo(QPainter& painter, const IView* view) {
    if (!view) return;
    const QSize size = getSize();
    int points = caption_.getFont(size.width()).pointSize();
    // Draws one line if its text is switched on and remembers its point size, so the closing
    // separator fits the last line drawn. With none on, the caption's size is used.
    auto line = [&](AttText& text, const QString& content) {
        if (!text.getBool()) return;
        setAttText(&text);
        points = text.getFont(size.width()).pointSize();
        add(painter, content, 1, true);
    };
    line(viewCenter_, QStringLiteral("Center: %1").arg(vectorText(view->getCenter(), 'g', 3)));
    line(viewEye_, QStringLiteral("Eye: %1").arg(vectorText(view->getEye(), 'g', 3)));
    line(viewDip_, QStringLiteral("Dip/DD/Roll: %1").arg(vectorText(view->getRotation(), 'f', 1)));
    line(viewNormal_, QStringLiteral("Normal: %1").arg(vectorText(view->getNormal(), 'f', 2)));
    line(viewRadius_, QStringLiteral("Radius: %1").arg(view->getRadius(), 0, 'g', 3));
    // A mode other than 0 and 1 has no name, and the line then reads just "Projection" after a
    // blank.
    const int mode = view->getViewMode();
    const QString projection = mode == 1   ? QStringLiteral("Perspective")
                               : mode == 0 ? QStringLiteral("Orthographic")
                                           : QString();
    line(viewProjection_, projection + QStringLiteral(" Projection"));
    addSeparator(painter, spacingFor(size, points));
}

void Legend::renderFooter(QPainter& painter) {
    if (!show_ || !customer_.getBool()) return;
    // Counts the titles that have text; an empty one takes no room.
    const int n = int(!customerTitle1_.isEmpty()) + int(!customerTitle2_.isEmpty());
    if (n == 0) return;
    const QSize size = getSize();
    const QFont font = customer_.getFont(size.width());
    const QFontMetrics metrics(font, painter.device());
    // Leaves room at the bottom for the titles and one more line for the separator: height 300,
    // line spacing 20 and two titles give 300 - 3 * 20 = 240.
    const int target = size.height() - (n + 1) * metrics.lineSpacing();
    // The content above already reaches into that room, so the titles are dropped, not drawn over
    // it.
    if (linePosition_ > target) return;
    linePosition_ = target;
    addSeparator(painter, metrics.height() / 2);
    setAttText(&customer_);
    if (!customerTitle1_.isEmpty()) add(painter, customerTitle1_, 1, true);
    if (!customerTitle2_.isEmpty()) add(painter, customerTitle2_, 1, true);
    // Takes back the shift and the clip renderHeader set.
    painter.translate(-painterRect_.topLeft());
    painter.setClipping(false);
}

void Legend::interactiveRender(RenderTarget* target) {
    const QSize window = target->getWindowSize();
    target->setViewport(0, 0, window.width() - 1, window.height() - 1);
    target->setupTwoDimensionalTransformation(RenderTarget::near_win_);
    const double w = outline_.getWidth();
    // Half a pixel outside the box on either side. The far edges need 1.5 because QRect's are
    // inclusive: a box from 0 to 99 gets a frame from -0.5 to 100.5.
    const double bottom = extent_.top() - 0.5, top = extent_.bottom() + 1.5;
    double left = extent_.left() - 0.5, right = extent_.right() + 1.5;
    // On a docked legend the side facing the plot moves out by the outline's width, so that the
    // frame encloses that line.
    if (placement_ == Left) right = extent_.right() + w + 0.5;
    if (placement_ == Right) left = extent_.left() - w - 0.5;
    target->renderOutline(DVect2(left, bottom), DVect2(right, top));
    const double midX = (left + right) / 2, midY = (bottom + top) / 2;
    for (const DVect2& p : {DVect2(left, top), DVect2(midX, top), DVect2(right, top), DVect2(left, midY),
                            DVect2(right, midY), DVect2(left, bottom), DVect2(midX, bottom), DVect2(right, bottom)})
        target->renderControlPoint(p);
}

int Legend::getModeFromPosition(RenderTarget* target, const QPoint& point) {
    if (!show_) return 0;
    const int px = point.x();
    // Widget points count y downward and the extent upward: y 100 in a window 600 high becomes
    // 500.
    const int py = target->getWindowSize().height() - point.y();
    const double twice = 2.0 * outline_.getWidth();
    // The reach of an edge in pixels, twice the outline's width but at least 4: width 2 gives 4
    // and width 3 gives 6.
    const int t = twice < 5.0 ? 4 : int(twice);
    // the extent's QRect::top() is its lower edge
    const int L = extent_.left(), R = extent_.right(), B = extent_.top(), T = extent_.bottom();
    if (px < L - t || px > R + t || py < B - t || py > T + t) return 0;
    const int dL = std::abs(px - L), dR = std::abs(px - R), dB = std::abs(py - B), dT = std::abs(py - T);
    const bool floating = placement_ == Floating;
    // Mode 1 moves; 3 to 6 drag the left, right, bottom and top edge; 7 to 10 the top left, top
    // right, bottom left and bottom right corner. Corners are tested first, since a point there is
    // also within reach of two edges. A docked legend offers only the edge facing the plot.
    int mode = 0;
    if (floating && dB <= t && dL <= t)
        mode = 9;
    else if (floating && dB <= t && dR <= t)
        mode = 10;
    else if (floating && dT <= t && dL <= t)
        mode = 7;
    else if (floating && dT <= t && dR <= t)
        mode = 8;
    else if (floating && dB <= t)
        mode = 5;
    else if (floating && dT <= t)
        mode = 6;
    else if (placement_ != Left && dL <= t)
        mode = 3;
    else if (placement_ != Right && dR <= t)
        mode = 4;
    else if (px > L && px < R && py > B && py < T)
        mode = 1;
    if (mode >= 3) setInteractiveMessage(tr("Left Drag: resize"));
    if (mode == 1) setInteractiveMessage(tr("Left Drag: move"));
    return mode;
}

void Legend::interactiveStart(RenderTarget* target, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (button != Qt::LeftButton) {
        // Mode 0 matches no case in interactiveMove, so a drag with another button has no effect.
        setMode(0);
        return;
    }
    if (!show_) return;
    InteractiveTarget::interactiveStart(target, button, modifiers);
    // The last two values are where a move starts from. They equal x and y for a floating legend
    // and are replaced below for a docked one, whose x and y don't tell where it is shown.
    start_ = {placement_, x_, y_, width_, height_, x_, y_};
    const int h = std::max(1, target->getWindowSize().height());
    // The height of the press point in percent, counted from the bottom: y 100 in a window 500
    // high gives 80.
    const int m = (h - getPressPoint().y()) * 100 / h;
    if (placement_ == Left) {
        start_.originX = 0;
        // A legend pulled off its side gets its middle at the press point: 80 with height 20 gives
        // a lower edge of 70.
        start_.originY = qBound(0, m - height_ / 2, 100 - height_);
    } else if (placement_ == Right) {
        start_.originX = 100 - width_;
        start_.originY = m - height_ / 2;
    }
}

void Legend::interactiveMove(RenderTarget* target) {
    if (!show_) return;
    const QSize window = target->getWindowSize();
    const QPoint offset = getOffset();
    // Offsets are taken from the press point and applied to start_, not to the current values, so
    // rounding to whole percents doesn't add up over many moves.
    const int dx = offset.x() * 100 / std::max(1, window.width());
    const int dy = offset.y() * 100 / std::max(1, window.height());
    const DragStart& S = start_;
    // The lower edge stays and the top stops at 100: y 40, height 30 and dy 50 give a height of
    // 60.
    auto top = [&] { setHeight(S.height + std::min(dy, 100 - S.y - S.height)); };
    auto bottom = [&] {
        // The upper edge stays, so what the height gains y loses, and y stops at 0: y 20, height
        // 30 and dy -30 give d = -20, height 50 and y 0.
        const int d = std::max(std::max(std::min(dy, S.height - 5), -S.y), S.height - 100);
        setHeight(S.height - d);
        setY(S.y + d);
    };
    auto right = [&] { setWidth(S.width + std::min(dx, 100 - S.x - S.width)); };
    auto left = [&] {
        // The right edge stays in the same way, with the width held to 50: x 60, width 30 and dx
        // -40 give d = -20, width 50 and x 40 at height 20.
        const int d = std::max(std::max(std::min(dx, S.width - 5), S.width - 50), -S.x);
        setWidth(S.width - d);
        setX(S.x + d);
    };
    switch (getMode()) {
    case 1: {
        const int nx = S.originX + dx;
        const int ny = std::max(0, std::min(S.originY + dy, 100 - height_));
        // Pushing past a side docks the legend there, otherwise it floats: width 30 at nx -5 docks
        // left, at nx 75 right, since 105 is over 100. Docking leaves x and y alone.
        if (nx < 0)
            setPlacement(Left);
        else if (nx + width_ > 100)
            setPlacement(Right);
        else {
            setPlacement(Floating);
            setX(nx);
            setY(ny);
        }
        break;
    }
    case 3:
        left();
        break;
    case 4:
        right();
        break;
    case 5:
        bottom();
        break;
    case 6:
        top();
        break;
    case 7:
        top(), left();
        break;
    case 8:
        top(), right();
        break;
    case 9:
        bottom(), left();
        break;
    case 10:
        bottom(), right();
        break;
    default:
        break;
    }
}

void Legend::interactiveFinish(RenderTarget* target) {
    // Read before the base class ends the drag, so the test below doesn't depend on what that does
    // to the mode.
    const int mode = getMode();
    InteractiveTarget::interactiveFinish(target);
    if (!show_) return;
    // A move that ends docked may have floated on its way and changed x and y. Putting the old
    // ones back keeps the former floating position for the next time the legend floats.
    if (mode == 1 && placement_ != Floating) {
        setX(start_.x);
        setY(start_.y);
    }
}

void Legend::interactiveAbort(RenderTarget* target) {
    InteractiveTarget::interactiveAbort(target);
    if (!show_) return;
    // The size goes back before the position, because setWidth and setHeight may shift x and y;
    // the last two calls then set the position held before the drag.
    setPlacement(start_.placement);
    setWidth(start_.width);
    setHeight(start_.height);
    setX(start_.x);
    setY(start_.y);
}

} // namespace morvel3d
