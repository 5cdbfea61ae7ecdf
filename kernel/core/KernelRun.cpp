// Resetting, initialising and running a model through the facade. Every
// failure the lattice code throws ends here as the returned text.

#include "core/Kernel.h"

#include "cycle/ImportedMicroseismicEvent.h"
#include "cycle/LatticeInterface.h"
#include "cycle/SimulationOptions.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <QCoreApplication>

#include <exception>

namespace morvellattice {

namespace {

const char* const notSafeText =
    "Model is not in safe state.\nYou will have to reset the model to continue to run a simulation.";
const char* const noDescriptionText = "No model description was given: the model cannot be initialised";

// A null text becomes an empty string, which init and run treat as success.
QString fromUtf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

} // namespace

// With a built model the lattice is reset; without one only the imported microseismic events are
// emptied. Both paths forget the description, without deleting it, and make the state safe again,
// which is what lets run start after an interrupted archive.
void Kernel::resetModel() {
    if (lattice_->getGlobal()) {
        if (output_) {
            const QString text = QStringLiteral("Resetting model...");
            log(text);
            output_->progress(0, text);
        }
        // Lets pending events be handled, so that the message can show before the reset occupies
        // this thread.
        QCoreApplication::processEvents();
        lattice_->reset();
    } else if (QVector<ImportedMicroseismicEvent>* events = lattice_->importedMicroseismicEvents()) {
        events->clear();
    }
    modelData_ = nullptr;
    emit updatePlot(0);
    safeState_ = true;
}

// Runs step, turning what it throws into runMessage_: caller names the
// operation in the texts of failures that are not the library's own.
template <typename Step> void Kernel::guarded(const char* caller, Step&& step) {
    // The first two handlers also mark the run as canceled; the last two do not, and put the
    // caller's name in the text instead. Each one resets the model, so a failed step leaves no
    // half-built state.
    try {
        step();
    } catch (const Exception& e) { // InterruptException included
        resetModel();
        runMessage_ = QString::fromUtf8(e.what());
        setCanceled(true);
    } catch (const char* text) {
        // Copied before the reset: a thrown pointer does not own its characters, and the reset
        // could free what it points to.
        runMessage_ = fromUtf8(text);
        resetModel();
        setCanceled(true);
    } catch (const std::exception& e) {
        resetModel();
        runMessage_ = QStringLiteral("%1 - Caught string exception: %2").arg(caller, QString::fromUtf8(e.what()));
    } catch (...) {
        resetModel();
        runMessage_ = QStringLiteral("%1 - Unknown fatal error.").arg(caller);
    }
}

// A null model is accepted only while a global model exists. The step's result or a handler's text
// replaces runMessage_, so no message of an earlier call is returned.
QString Kernel::init(ModelData* model, bool calibrationMode, const std::vector<ResolutionSpecification>& resolutions) {
    guarded("Kernel::init", [&] {
        // The build reads the description; a held model only takes its settings.
        if (!model && !lattice_->getGlobal()) throw Exception(noDescriptionText);
        runMessage_ = fromUtf8(lattice_->init(model, calibrationMode, engineFilePath_, resolutions, false));
    });
    if (output_) output_->waitNotice(QString());
    resetTimer();
    return runMessage_;
}

QString Kernel::run(ModelData* model, const SimulationOptions& options,
                    const std::vector<ResolutionSpecification>& resolutions) {
    if (!safeState_) return QString::fromLatin1(notSafeText);
    if (!model) {
        runMessage_ = QString::fromLatin1(noDescriptionText);
        return runMessage_;
    }
    // Clears the mark a previous failure may have left, before init starts.
    setCanceled(false);
    // Set before init because a failure there goes through resetModel, which sets it back to null.
    modelData_ = model;
    runMessage_ = init(model, options.init, resolutions);
    // An empty message means init succeeded; otherwise cycling is skipped and init's text is
    // returned.
    if (runMessage_.isEmpty()) {
        guarded("Kernel::run", [&] {
            runMessage_ =
                fromUtf8(lattice_->cycle(model->fluidInitConvergenceFactor, model->matrixFlowOption, options));
        });
    }
    if (output_) output_->waitNotice(QString());
    resetTimer();
    return runMessage_;
}

} // namespace morvellattice
