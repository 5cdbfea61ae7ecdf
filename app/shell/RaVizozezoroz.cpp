/*
 * Gives the application its identity, reads its start-up choices and owns the engine program
 * object. The name and version constants feed both the settings name and the displayed texts.
 */
#include "RaVizozezoroz.h"

#include "model/ModelGlobals.h"

#include "program/KernelLattice.h"

#include <QPixmap>
#include <QSettings>

const char* const RaVizozezoroz::programName = "Dravo";
const char* const RaVizozezoroz::versionText = programVersion;

RaVizozezoroz::RaVizozezoroz(int& argc, char** argv)
    : MorvelApplication(argc, argv), program_(std::make_unique<morvellattice::KernelLattice>()) {}

// The engine program object goes before the framework base, which writes the
// "startup" group back.
RaVizozezoroz::~RaVizozezoroz() { program_.reset(); }

void RaVizozezoroz::setup(const QString& name, int version, int minor, int build) {
    setIdentity(name, version, minor, build);
    // These names must be set before the QSettings object below is built: its default constructor
    // takes the organisation and application from them to choose where to read.
    setOrganizationName(QStringLiteral("Morvel"));
    setOrganizationDomain(QStringLiteral("morvel.example"));
    setApplicationName(QStringLiteral("%1 %2").arg(name, QLatin1String(versionText)));
    QSettings settings;
    settings.beginGroup(QStringLiteral("startup"));
    // On a first start, with neither key stored, the splash is enabled and the project choice is
    // 0.
    setSplashEnabled(settings.value(QStringLiteral("splash enable"), true).toBool());
    setStartupProjectChoice(settings.value(QStringLiteral("project"), 0).toInt());
    settings.endGroup();
}

QString RaVizozezoroz::getApplicationName() const {
    return QStringLiteral("%1 %2").arg(QLatin1String(programName), QLatin1String(versionText));
}

QString RaVizozezoroz::getVersionText(bool) const { return getApplicationName(); }

// An image that cannot be loaded gives a null pixmap, not an error.
QPixmap RaVizozezoroz::createSplashPixmap(const QString& path, const QString&) { return QPixmap(path); }

void RaVizozezoroz::showSplashMessage(const QString&) {}
