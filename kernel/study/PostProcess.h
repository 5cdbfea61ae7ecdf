#pragma once
// What a batch step (or a parametric study) exports once its run has ended:
// microcrack grids, cluster and stage results, histories, matrix and fluid
// elements. Lengths, apertures and times in the model's unit system. The
// post-processing of a step (Kernel::postProcessExecute) writes them into
// the folder postProcDirNamedir() below the batch folder; the peak-value
// files end in the three names below.

#include "gorsk/Vector.h"

#include <QString>

namespace morvellattice {

struct PostProcess {
    // Every member back to its default but the fluid-element file name.
    void reset() {
        const QString fluidElementFile = outputFluidElemFileName;
        *this = PostProcess();
        outputFluidElemFileName = fluidElementFile;
    }

    static const char* postProcDirNamedir() { return "/post_process/"; }
    static const char* peakPressFilename() { return "_peakPress.csv"; }
    static const char* maxFratureAreaFilename() { return "_fracArea.csv"; }
    static const char* maxInjectionRateFilename() { return "_peakInjRate.csv"; }

    bool useGlobalCoordinates = false;
    bool outputMicrocracks = false;
    bool outputMcUsingGrid = false;
    bool outputMcGridGenerate = false;
    double outputMcGridEdge = 0.0;
    bool outputMcGridDivideBySeam = false;
    // Box of the generated microcrack grid.
    DCube outputMcGridExtent{DVect3(0.0), DVect3(0.0)};
    bool outputMcConnected = false;
    bool outputMcUseSubGrid = false;
    double outputConnectivityThreshold = 0.5;
    bool outputMcPropped = false;
    bool useThisApertureForConductivity = false;
    double apertureForConductivity = 0.0;
    bool outputMcIncludeNaturalFractures = false;
    bool outputMcIncludeOpenFractures = false;
    QString gridFileName;
    bool outputClustFractureArea = false;
    bool outputStageFractureArea = false;
    bool outputPressure = false;
    bool outputInjectionRate = false;
    bool outputMicroseismicity = false;
    bool outputHistories = false;
    bool outputJointNormalDisplacement = false;
    bool outputMatrix = false;
    bool outputFluidElements = false;
    QString outputFluidElemFileName;
    double outputFilterFluidElemMinCreationTime = 0.0;
    double outputFilterFluidElemMaxCreationTime = 1e30;
    bool outputFilterFluidElemConnectedOnly = false;
};

} // namespace morvellattice
