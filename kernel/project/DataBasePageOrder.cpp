// Everything of a project file below the model node "data": the rock block
// pages, then every other page reader in the fixed order of the format.

#include "project/DataBase.h"

#include "project/ItemValue.h"
#include "project/TableSchemas.h"

#include "model/ModelData.h"

#include <exception>

namespace morvellattice {

namespace {

// The one-kind history pages of version 1.0.0 files, in file order.
const char* const namedHistoryPages[] = {"x-velocity", "y-velocity",   "z-velocity",    "fluid pressure",
                                         "flow rate",  "total inflow", "total outflow", "calibration force"};

} // namespace

QStringList DataBase::populateModelData(ModelData* model, BatchSimulation& batch, ParametricStudyData* study) {
    QStringList messages;
    refused_.clear();
    if (!model) return {QStringLiteral("No model description to read the project into")};
    try {
        QString failure = populateMainrockPage(model);
        if (failure.isEmpty()) failure = populateStressPage(model);
        if (!failure.isEmpty()) return {failure};

        messages << populateJointSetsPage(model);
        messages << populateSeamPage(model, QStringLiteral("seams"));
        messages << populateSeamPage(model, QStringLiteral("dxf seams"));
        messages << populateResolutionSpecPage(model);
        messages << populateDepletionSpecPage(model);
        messages << populateFluidsPage(model);
        // Without its wells page a project would build a model without
        // wells: refused (a page that holds no borehole is a model without
        // wells on purpose).
        const QStringList wells = populateBoreholesPage(model);
        if (wells.contains(noBoreholesPageText)) {
            const Data* at = currentNode();
            refused_ = at && at->line > 0
                           ? QStringLiteral("Line %1, model '%2': there is no page 'boreholes' (the wells of the "
                                            "model); the project is not read.")
                                 .arg(at->line)
                                 .arg(at->name)
                           : QStringLiteral("There is no page 'boreholes' (the wells of the model); the project is "
                                            "not read.");
            return {refused_};
        }
        messages << wells;
        messages << populateWellTrajectoryPage(model);
        messages << populateProppantPage(model);
        messages << populateSimSequencePage(model);
        if (version == QLatin1String("1.0.0")) {
            for (const char* kind : namedHistoryPages)
                messages << populateNamedHistoryPage(kind, model);
        } else {
            messages << populateHistoriesPage(model);
        }
        messages << populateFileInformationPage(model);
        messages << populateSolutionPage(model);
        messages << populateDfnJointSetsPage(model);
        messages << populateFracmanJointSetsPage(model);
        messages << populateRectangularJointSetsPage(model);
        messages << populateDxfJointSetsPage(model);
        messages << populateBatchSimulationPage(model, batch);
        messages << populateParametricStudy(study);

        // The tables are held in SI in the file.
        if (model->useFieldUnits) schema::convertTableUnits(*model, true);
    } catch (const item::ValueError& e) {
        refused_ = refusalText(e);
    } catch (const std::exception& e) {
        messages << QString::fromUtf8(e.what());
    } catch (...) {
        messages << QStringLiteral("Kernel::run - Unknown fatal error.");
    }
    return messages;
}

} // namespace morvellattice
