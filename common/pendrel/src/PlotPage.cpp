#include "PlotPage.h"

#include "GuiInterface.h"
#include "PlotPageProperties.h"

#include "gorsk/Format.h"

#include <QDir>
#include <QFile>

namespace morvel3d {

QHash<int, PlotPage*> PlotPage::pages_;
PlotPage* PlotPage::base_ = nullptr;
PlotPage* PlotPage::current_ = nullptr;

PlotPage::PlotPage(int plotId, const QString& fileName, bool isBase, QWidget* parent)
    : Display(parent), properties_(new PlotPageProperties(this, false)), plotId_(plotId), isBase_(isBase),
      fileInfo_(isBase ? QStringLiteral("Base") : fileName) {
    if (PlotPageProperties::default_) properties_->copy(PlotPageProperties::default_);
    pages_.insert(plotId_, this);
    if (isBase_) base_ = this;
}

PlotPage::~PlotPage() {
    if (pages_.value(plotId_) == this) pages_.remove(plotId_);
    if (base_ == this) base_ = nullptr;
    if (current_ == this) current_ = nullptr;
}

QString PlotPage::getLongName() const {
    return QDir(QDir::currentPath()).relativeFilePath(fileInfo_.absoluteFilePath());
}

QString PlotPage::getPageTitle() const { return QStringLiteral("Plot %1 - %2").arg(plotId_).arg(getShortName()); }

void PlotPage::changeShortName(const QString& name) {
    if (isBase_ || name == getShortName()) return;
    QString path;
    if (!getShortName().isEmpty())
        path = fileInfo_.absolutePath() + QLatin1Char('/') + name + QLatin1Char('.') + fileInfo_.suffix();
    else
        path = QDir::currentPath() + QLatin1Char('/') + name + QLatin1Char('.') +
               GuiInterface::getExtension(QStringLiteral("plt"));
    rename(path);
}

void PlotPage::rename(const QString& fullPathName) {
    const QFileInfo target(fullPathName);
    if (target.exists()) return;
    const QString old = fileInfo_.absoluteFilePath();
    if (fileInfo_.exists() && !QFile::rename(old, target.absoluteFilePath())) return;
    fileInfo_ = QFileInfo(target.absoluteFilePath());
    emit shortNameChanged(getShortName());
    emit longNameChanged(getLongName());
    emit titleChanged(getPageTitle());
    emit nameChanged(old, fileInfo_.absoluteFilePath(), QStringLiteral("Plot"));
}

QString formatQStringMessage(const QString& message, const QString& argument) {
    return qformatPercent(message.toStdString(), argument);
}

} // namespace morvel3d
