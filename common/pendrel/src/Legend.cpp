#include "Legend.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"

#include "morvel/IParse.h"

#include <QComboBox>
#include <QDataStream>
#include <QPainter>
#include <QSettings>
#include <QSpinBox>

namespace morvel3d {

namespace {

const char* const keywords = "placement     ,size      ,position,outline   ,heading   ,step          ,time      ,"
                             "custit  ,copyright ,viewinfo  ,viewcenter    ,vieweye   ,viewdip ,viewnormal,"
                             "viewradius,viewprojection";

QString onOff(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }

void setUp(AttText& text, const QString& family, int size, int style) {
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
    init();
    copy(other);
}

Legend::~Legend() = default;

void Legend::init() {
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
    for (Attribute* a : attributes())
        connect(a, &Attribute::changed, this, &Legend::changed);
}

QList<Attribute*> Legend::attributes() {
    return {&outline_,  &title_,  &caption_, &heading_, &copyright_, &stepText_, &time_,
            &customer_, view_[0], view_[1],  view_[2],  view_[3],    view_[4],   view_[5]};
}

void Legend::copy(const Legend& other) {
    if (&other == this) return;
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
    if (show == show_) return;
    show_ = show;
    emit showChanged(show);
    emit changed();
}

void Legend::setPlacement(int placement) {
    if (placement == placement_) return;
    placement_ = placement;
    emit placementChanged(placement);
    emit changed();
}

void Legend::setWidth(int width) {
    if (placement_ == Floating && width >= 4 * height_) width = 4 * height_;
    width = qBound(25, width, 50);
    if (width == width_) return;
    width_ = width;
    emit widthChanged(width);
    emit changed();
    if (x_ + width_ > 100) setX(100 - width_);
}

void Legend::setHeight(int height) {
    height = qBound(8, height, 100);
    if (height == height_) return;
    height_ = height;
    emit heightChanged(height);
    emit changed();
    if (y_ + height_ > 100) setY(100 - height_);
}

void Legend::setX(int x) {
    x = qBound(0, x, 95);
    if (x == x_) return;
    x_ = x;
    emit xChanged(x);
    emit changed();
    if (x_ + width_ > 100) setWidth(100 - x_);
}

void Legend::setY(int y) {
    y = qBound(0, y, 95);
    if (y == y_) return;
    y_ = y;
    emit yChanged(y);
    emit changed();
    if (y_ + height_ > 100) setHeight(100 - y_);
}

void Legend::setViewInfo(bool on) {
    if (on == viewInfo_) return;
    viewInfo_ = on;
    emit viewInfoChanged(on);
    emit changed();
}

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
            modifyOrFail(*view_[keyword - 11], parse);
            break;
        }
    }
}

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
    setShow(show);
    setPlacement(placement);
    // the floating limit of the width uses the height held before
    setWidth(width);
    setHeight(height);
    setX(x);
    setY(y);
    outline_.restore(stream);
    for (AttText* text : {&title_, &caption_, &heading_, &copyright_, &stepText_, &time_, &customer_})
        text->restore(stream);
    bool viewInfo = false;
    stream >> viewInfo;
    setViewInfo(viewInfo);
    for (AttText* text : view_)
        text->restore(stream);
    block.end();
}

void Legend::load(QSettings& settings, const char* group) {
    settings.beginGroup(QLatin1String(group ? group : "Legend"));
    show_ = settings.value(QStringLiteral("show"), show_).toBool();
    placement_ = settings.value(QStringLiteral("placement"), placement_).toInt();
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

void Legend::addControls(QWidget* parent, bool withTitles) {
    auto* placement = new AttributeWidget(tr("Placement"), parent);
    placement->setWhatsThis(
        tr("Specifies\\indicates legend placement; options are \"Left,\" \"Right,\" and \"Floating\""));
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
    float x = float(margin_ * level);
    if (outline_.getBool()) x += float(outline_.getWidth());
    return {x, float(linePosition_), 0.0f};
}

void Legend::addSeparator(QPainter& painter, int spacing) {
    linePosition_ += spacing;
    if (outline_.getBool()) {
        painter.save();
        painter.setPen(outline_.getPen(getSize()));
        const int y = painterRect_.top() + linePosition_;
        painter.drawLine(painterRect_.left(), y, painterRect_.right(), y);
        painter.restore();
    }
    linePosition_ += spacing;
}

} // namespace morvel3d
