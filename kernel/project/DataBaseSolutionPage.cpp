// The solver settings of the page "Solution" and the free texts of the
// file-information page.

#include "project/DataBase.h"
#include "project/ItemValue.h"
#include "project/PageSchemas.h"

#include "model/ModelData.h"

namespace morvellattice {

namespace {

void defaultIfZero(double& limit, double fallback) {
    if (limit == 0.0) limit = fallback;
}

} // namespace

QStringList DataBase::populateSolutionPage(ModelData* model) {
    if (!enter(QStringLiteral("Solution"))) return {QStringLiteral("Unable to find 'Solution' page in XML data")};
    if (!enter(QStringLiteral("properties"))) {
        leave();
        return {QStringLiteral("Unable to find 'Solution Parameters/properties' node in XML data")};
    }
    if (model) {
        ModelData& m = *model;
        m.gravity = 0.0;
        // The extent items fill a box whose lower corner is at +max and
        // upper at -max until read.
        m.subgridExtent = DCube();
        bool olderFile = false; // carries "aperture change"
        bool extentRead = false;
        for (const Data& d : currentNode()->children) {
            if (!schema::solutionPageItems().read(m, d)) continue;
            olderFile = olderFile || d.name == QLatin1String("aperture change");
            extentRead = extentRead || d.name.startsWith(QLatin1String("subgrid extent "));
        }

        defaultIfZero(m.avgPipeLengthAccumulatorLimit, 1000.0);
        defaultIfZero(m.unbalancedFlowRateAccumulatorLimit, 1000.0);
        defaultIfZero(m.maxFlowRateAccumulatorLimit, 1000.0);
        defaultIfZero(m.flowRateAccumulatorLimit, 1000.0);
        defaultIfZero(m.proppantConcIncrementAccumulatorLimit, 1000.0);
        defaultIfZero(m.nodalForcesAccumulatorLimit, 1e20);
        defaultIfZero(m.momentAccumulatorLimit, 1e20);

        // Without extent items the sub-lattice covers the model box: x from
        // -length to 0, y across the width about 0, z from -height to 0.
        if (!extentRead)
            m.subgridExtent = DCube(DVect3(-m.length, -m.width / 2.0, -m.height), DVect3(0.0, m.width / 2.0, 0.0));

        // Older files switched a fixed cap on by giving it a size.
        if (olderFile && m.allowApertureChange && m.fixedApertureCap > 0.0) m.applyApertureCap = 1;
    }
    leave();
    leave();
    return {};
}

QStringList DataBase::populateFileInformationPage(ModelData* model) {
    if (!enter(QStringLiteral("file information page")))
        return {QStringLiteral("Unable to find 'File information' page in XML data")};
    if (!enter(QStringLiteral("properties"))) {
        leave();
        return {QStringLiteral("Unable to find 'File information/properties' node in XML data")};
    }
    if (model) {
        for (const Data& d : currentNode()->children)
            schema::fileInformationPageItems().read(*model, d);
    }
    leave();
    leave();
    return {};
}

} // namespace morvellattice
