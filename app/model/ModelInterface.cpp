#include "ModelInterface.h"

#include "dialogs/HfMovieOptionsTab.h"

#include "GlobalPlotPageProperties.h"
#include "PlotModule.h"
#include "PlotPage.h"
#include "PlotPageProperties.h"

#include "core/Kernel.h"

#include <QTimer>

namespace {
double simulationTime() {
    morvellattice::Kernel* kernel = morvellattice::Kernel::me_;
    return kernel ? kernel->simulationTime() : 0.0;
}
} // namespace

ModelInterface::~ModelInterface() { delete movieTimer_; }

bool ModelInterface::recording() const { return movieTimer_ && movieTimer_->isActive(); }

void ModelInterface::startMovieRecording() {
    lastMovieTime_ = simulationTime();
    if (!movieTimer_) {
        movieTimer_ = new QTimer(this);
        connect(movieTimer_, &QTimer::timeout, this, &ModelInterface::createMovieImage);
    }
    movieTimer_->start(1000);
}

void ModelInterface::stopMovieRecording() {
    if (movieTimer_) movieTimer_->stop();
    lastMovieTime_ = simulationTime();
    emit recordingStopped();
}

void ModelInterface::createMovieImage() {
    const double t = simulationTime();
    const double last = lastMovieTime_;
    if (last != 0.0 && movieSamplingInterval >= t - last) return;
    lastMovieTime_ = last == 0.0 ? 1e-7 : t;
    morvel3d::PlotModule* module = morvel3d::PlotModule::global_;
    if (!module) return;
    for (int i = 0; i < module->getNumberOfPlotPages(); ++i) {
        morvel3d::PlotPage* page = module->getPlotPage(i);
        if (page && page->getProperties() && page->getProperties()->getMovie()) page->createMovieImage();
    }
}

void ModelInterface::captureScreen(morvel3d::PlotPage* page, const QString& folder) {
    if (!page) return;
    QString directory;
    if (!folder.isEmpty()) {
        const QChar last = folder.back();
        directory =
            (last == QLatin1Char('/') || last == QLatin1Char('\\')) ? folder : QStringLiteral("%1/").arg(folder);
    }
    QString name;
    page->makeMovieFileName(directory, name, QStringLiteral("png"));
    const morvel3d::GlobalPlotPageProperties* global = morvel3d::GlobalPlotPageProperties::global_;
    page->writeBitmap(global ? global->getMovieImageSize() : QSize(2048, 1536), name);
}
