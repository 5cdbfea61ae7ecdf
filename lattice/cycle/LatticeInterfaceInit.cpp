// Building a model through the facade and rebuilding it at new
// resolutions or from another model's state.

#include "cycle/LatticeInterface.h"

#include "assembly/Global.h"
#include "core/IMPIDomain.h"
#include "core/NeighboringNode.h"
#include "cycle/ImportedMicroseismicEvent.h"
#include "cycle/MPIAdaptiveResolution.h"
#include "cycle/ModelBuild.h"
#include "cycle/ModelCarryOver.h"
#include "model/ModelData.h"
#include "zones/Grid.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <QCoreApplication>
#include <memory>

namespace morvellattice {

namespace {

const char* const cancelledBuild = "Cancel by user";

Global& globalOf(IGlobal* model) { return *static_cast<Global*>(model); }

// The facade's relaxation grid over model, edge = resolution x the
// description's "intepolation grid factor".
void rebuildGrid(Grid& grid, Global& model, const ModelData& data) {
    grid.build(model, data, model.resolution() * data.interpolationGridFactor, false, false);
}

// Text of a failure of a rebuild; unknown is the catch-all text.
QString failureText(std::exception_ptr failure, const char* unknown) {
    try {
        std::rethrow_exception(failure);
    } catch (const InterruptException& e) {
        return QString::fromUtf8(e.what());
    } catch (const Exception& e) {
        return QString::fromUtf8(e.what());
    } catch (const char* text) {
        return QString::fromUtf8(text);
    } catch (...) {
        return QString::fromLatin1(unknown);
    }
}

} // namespace

const char* LatticeInterface::init(ModelData* model, bool calibrationMode, const QString& engineFilePath,
                                   const std::vector<ResolutionSpecification>& resolutions, bool adaptiveResolution) {
    run_.setCanceled(false);
    if (model_) {
        Global& g = globalOf(model_);
        if (model) {
            ModelBuild(g).copyRunParameters(*model, calibrationMode, true);
            ModelBuild(g).applySpringModelProperties(*model);
        }
        return nullptr;
    }
    if (mpiDomain_ && mpiDomain_->isInitialized())
        throw Exception("You must have a '.sav' file to run mpiexec. Global::init() is not implemented for MPI.");

    Global* g = new Global(run_.output());
    model_ = g;
    // The text outlives the call: the build's message is kept here.
    static thread_local QByteArray failure;
    auto discard = [this] {
        deleteModel();
        importedEvents_->clear();
    };
    try {
        const QString text =
            ModelBuild(*g).initialize(run_, model, calibrationMode, engineFilePath, resolutions, adaptiveResolution);
        if (!text.isNull()) {
            discard();
            failure = text.toUtf8();
            return failure.constData();
        }
    } catch (...) {
        // A model the build left half made is not handed to anyone.
        discard();
        throw;
    }
    if (run_.canceled()) {
        // A cancel seen between the build's stages ends it without error;
        // what it built so far is no model.
        discard();
        return cancelledBuild;
    }
    return nullptr;
}

QString LatticeInterface::applyAdaptiveResolution(ModelData* model, const QString& engineFilePath, const double& value,
                                                  const std::vector<ResolutionSpecification>& resolutions) {
    (void)value; // the state carried over does not depend on it here
    if (!model_) return QStringLiteral("Model was not initialized!");
    if (morvel::IKernelOutput* output = run_.output())
        output->progress(-1, QStringLiteral("Applying Adaptive Resolution:..."));
    Global* old = static_cast<Global*>(model_);
    old->setModelReady(false);

    QString text;
    std::exception_ptr failure;
    Global* rebuilt = nullptr;
    try {
        rebuildGrid(*relaxationGrid_, *old, *model);
        Global::setInstance(nullptr);
        model_ = nullptr;
        // The kernel's scope keeps the old sub-lattice and puts it back
        // into the rebuilt model; without one the rebuilt model makes its
        // own (zones inactive, requested again by the cracks to come).
        const char* result = init(model, false, engineFilePath, resolutions, MPIAdaptiveResolution::holdsSubLattice());
        text = result ? QString::fromUtf8(result) : QString();
        QCoreApplication::processEvents();
        rebuilt = static_cast<Global*>(model_);
        if (!result && rebuilt) {
            NeighborLists lists;
            ModelCarryOver(*rebuilt).createClosetNeighborList(lists, *old->L());
            ModelCarryOver(*rebuilt).adaptResolution(*relaxationGrid_, *old, model, lists);
            ModelCarryOver(*rebuilt).transferState(*old, true);
            rebuilt->computeTimestep(model->useVoronoi);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) text = failureText(failure, "LatticeInterface::applyAdaptiveResolution - Unknown fatal error.");

    QCoreApplication::processEvents();
    // The old model is deleted as the process-wide instance, as it was built
    // (a failure before it was detached leaves it held as model_).
    rebuilt = model_ == old ? nullptr : static_cast<Global*>(model_);
    model_ = nullptr;
    Global::setInstance(old);
    delete old;
    if (!text.isEmpty() && rebuilt) {
        Global::setInstance(rebuilt);
        delete rebuilt;
        rebuilt = nullptr;
    }
    model_ = rebuilt;
    Global::setInstance(rebuilt);
    QCoreApplication::processEvents();
    if (morvel::IKernelOutput* output = run_.output()) output->progress(101, QString());
    return text;
}

QString LatticeInterface::applyInitialState(ModelData* model, IGlobal* source, const double& value,
                                            const bool& option) {
    (void)value; // the state carried over does not depend on it here
    if (source && source == model_) return QStringLiteral("The initial state must come from another model");
    std::unique_ptr<Global> from(static_cast<Global*>(source));
    if (!model_) return QStringLiteral("Model was not initialized!");
    if (!from) return QStringLiteral("No initial state model given");
    if (morvel::IKernelOutput* output = run_.output())
        output->progress(-1, QStringLiteral("Applying Initial State:..."));
    from->setModelReady(false);
    Global& target = globalOf(model_);

    QString text;
    NeighborLists lists;
    try {
        rebuildGrid(*relaxationGrid_, *from, *model);
        ModelCarryOver(target).createClosetNeighborList(lists, *from->L());
        ModelCarryOver(target).replayInitialState(*relaxationGrid_, *from, model, lists, option);
        target.computeTimestep(model->useVoronoi);
    } catch (...) {
        text = failureText(std::current_exception(), "Unknown fatal error.");
    }

    QCoreApplication::processEvents();
    Global::setInstance(from.get());
    from.reset();
    Global::setInstance(&target);
    QCoreApplication::processEvents();
    if (morvel::IKernelOutput* output = run_.output()) output->progress(101, QString());
    return text;
}

void LatticeInterface::buildRelaxationGrid(ModelData* model) {
    if (!model_) throw Exception("The relaxation grid needs an initialised model");
    if (!model) throw Exception("The relaxation grid needs the model description");
    rebuildGrid(*relaxationGrid_, globalOf(model_), *model);
}

} // namespace morvellattice
