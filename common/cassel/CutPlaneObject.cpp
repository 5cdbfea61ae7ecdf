#include "cassel/CutPlaneObject.h"

#include "cassel/AttText.h"
#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"

#include "gorsk/Angle.h"
#include "morvel/IParse.h"

#include <QBoxLayout>
#include <QDataStream>
#include <QPainter>

#include <cmath>
#include <typeinfo>

namespace morvel3d {

namespace {
constexpr double degree = 0.017453292519943295;

bool usable(const DVect3& v) {
    const double m = v.mag();
    return m > 0 && std::isfinite(m);
}
} // namespace

CutPlaneObject::CutPlaneObject(CPPlane* geometry, QObject* parent)
    : QObject(parent), geometry_(geometry), normalCaption_(std::make_unique<AttText>()) {
    for (int i = 0; i < CPPlane::maximumPlanes; ++i)
        user_[i] = geometry_->getNormal(i);
    LegendBase::setDefaultFont(normalCaption_.get());
    normalCaption_->setBool(false);
    connect(normalCaption_.get(), &Attribute::changed, this, &CutPlaneObject::announce);
}

CutPlaneObject::~CutPlaneObject() = default;

void CutPlaneObject::announce() {
    emit changed();
    emit renderRequired();
}

DVect3 CutPlaneObject::getNormalUser(int index) const {
    return user_[index >= 0 && index < CPPlane::maximumPlanes ? index : 0];
}

double CutPlaneObject::getDip(int index) const { return Orientation3(getNormal(index)).getDip() / degree; }

double CutPlaneObject::getDipDirection(int index) const {
    return Orientation3(getNormal(index)).getDipDirection() / degree;
}

void CutPlaneObject::setNormal(int index, const DVect3& normal) {
    if (index < 0 || index >= planeCount() || !usable(normal) || normal == user_[index]) return;
    user_[index] = normal;
    geometry_->setNormal(index, normal);
    emit normalsChanged();
    announce();
}

void CutPlaneObject::setDip(int index, double degrees) {
    if (!std::isfinite(degrees)) return;
    setNormal(index, Orientation3::getNormFromDipDD(degrees * degree, getDipDirection(index) * degree));
}

void CutPlaneObject::setDipDirection(int index, double degrees) {
    if (!std::isfinite(degrees)) return;
    setNormal(index, Orientation3::getNormFromDipDD(getDip(index) * degree, degrees * degree));
}

void CutPlaneObject::initialize(const DVect3& origin, const DVect3& a, const DVect3& b) {
    geometry_->initialize(origin, a, b);
    for (int i = 0; i < CPPlane::maximumPlanes; ++i)
        user_[i] = geometry_->getNormal(i);
    emit originChanged(origin);
    emit normalsChanged();
    announce();
}

void CutPlaneObject::copy(const CutPlaneObject* other) {
    if (!other || other == this) return;
    setName(other->name_);
    setCaption(other->caption_);
    normalCaption_->copy(other->normalCaption_.get());
    geometry_->copy(other->geometry_.get());
    if (typeid(*other) == typeid(*this))
        for (int i = 0; i < CPPlane::maximumPlanes; ++i)
            user_[i] = other->user_[i];
    emit originChanged(getOrigin());
    emit normalsChanged();
    announce();
}

void CutPlaneObject::setName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    emit nameChanged(name, this);
    announce();
}

void CutPlaneObject::setCaption(bool on) {
    if (on == caption_) return;
    caption_ = on;
    emit captionChanged(on);
    announce();
}

void CutPlaneObject::setOrigin(const DVect3& origin) {
    if (origin == getOrigin() || !std::isfinite(origin.mag())) return;
    geometry_->setOrigin(origin);
    emit originChanged(origin);
    announce();
}

bool CutPlaneObject::modify(morvel::IParse& parse) {
    bool any = false;
    for (;;) {
        switch (parse.matchKeyword(QStringLiteral("origin,name,caption"))) {
        case 1: {
            const double x = parse.requireDouble(-1e300, 1e300);
            const double y = parse.requireDouble(-1e300, 1e300);
            const double z = parse.requireDouble(-1e300, 1e300);
            setOrigin(DVect3(x, y, z));
            break;
        }
        case 2:
            setName(parse.requireString());
            break;
        case 3:
            setCaption(parse.requireOnOff());
            break;
        default:
            return any;
        }
        any = true;
    }
}

QStringList CutPlaneObject::getCommandSwitches() const {
    const DVect3 o = getOrigin();
    QStringList words{QStringLiteral("origin"), QString::number(o.x(), 'g', 17), QString::number(o.y(), 'g', 17),
                      QString::number(o.z(), 'g', 17)};
    if (!name_.isEmpty()) words << QStringLiteral("name") << QLatin1Char('"') + name_ + QLatin1Char('"');
    words << QStringLiteral("caption") << (caption_ ? QStringLiteral("on") : QStringLiteral("off"));
    return words;
}

QStringList CutPlaneObject::getHelp() const {
    return utility::getFileContents(QStringLiteral(":/doc/cmd_cutplaneobject.txt"));
}

void CutPlaneObject::save(QDataStream& stream) const {
    SaveBlock block(stream, 1, QStringLiteral("CutPlaneObject"));
    const DVect3 o = getOrigin();
    stream << name_ << caption_ << o.x() << o.y() << o.z() << qint32(planeCount());
    for (int i = 0; i < planeCount(); ++i)
        stream << user_[i].x() << user_[i].y() << user_[i].z();
    normalCaption_->save(stream);
}

void CutPlaneObject::restore(QDataStream& stream) {
    RestoreBlock block(stream, 1, QStringLiteral("CutPlaneObject"));
    QString name;
    bool caption = true;
    double x = 0, y = 0, z = 0;
    qint32 count = 0;
    stream >> name >> caption >> x >> y >> z >> count;
    if (stream.status() != QDataStream::Ok || count < 0 || count > CPPlane::maximumPlanes)
        throw Exception("The cut plane's block is damaged.");
    setName(name);
    setCaption(caption);
    setOrigin(DVect3(x, y, z));
    for (int i = 0; i < count; ++i) {
        stream >> x >> y >> z;
        if (stream.status() != QDataStream::Ok) throw Exception("The cut plane's block is damaged.");
        setNormal(i, DVect3(x, y, z));
    }
    normalCaption_->restore(stream);
}

void CutPlaneObject::renderCaption(QPainter& painter, LegendBase* legend) {
    if (!legend || !caption_) return;
    legend->setAttText(legend->getCaptionText());
    if (!name_.isEmpty()) legend->add(painter, name_, 1, true);
    if (normalCaption_->getBool()) {
        const DVect3 n = getNormal(0);
        legend->setAttText(normalCaption_.get());
        legend->add(
            painter,
            QStringLiteral("Normal: (%1,%2,%3)")
                .arg(QString::number(n.x(), 'f', 3), QString::number(n.y(), 'f', 3), QString::number(n.z(), 'f', 3)),
            2, true);
    }
}

AWList CutPlaneObject::addControls(QWidget* parent) {
    auto* w = new AttributeWidget(tr("Name"), parent);
    if (parent)
        if (auto* layout = qobject_cast<QBoxLayout*>(parent->layout())) layout->addWidget(w);
    w->addTextTool(name_);
    w->textConnect(this, SLOT(setName(QString)), SIGNAL(nameChanged(QString, morvel3d::CutPlaneObject*)));
    return {w};
}

AWList CutPlaneObject::addCaptionControls(QWidget* parent) {
    auto* w = new AttributeWidget(tr("Caption"), parent);
    if (parent)
        if (auto* layout = qobject_cast<QBoxLayout*>(parent->layout())) layout->addWidget(w);
    w->addBoolTool(caption_);
    w->boolConnect(this, SLOT(setCaption(bool)), SIGNAL(captionChanged(bool)));
    return {w, normalCaption_->addControls(parent, tr("Normal"))};
}

} // namespace morvel3d
