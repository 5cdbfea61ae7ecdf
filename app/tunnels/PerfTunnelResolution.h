#pragma once
// Nested resolution domains around the perforation tunnels of every
// perforated-tunnel segment (Segment type 2) of the model's wells: for each
// tunnel, one closed cylinder per level along its axis from its root,
// appended to the model's resolution domains. They act at the next lattice
// build; nothing else of the model changes.
//
// Level 0 has radius radiusFactor x R (R the largest of the segment's tunnel
// radius, tip radius and inclined-tunnel radius) and the chosen resolution;
// each further level multiplies the radius by outerRadiusFactor and the
// resolution by resolutionFactor. A level's cylinder is as long as the
// tunnel plus its radius less the radius inside it.

#include <QString>

class QWidget;

namespace morvellattice {
class Kernel;
class ModelData;
} // namespace morvellattice

struct PerfTunnelResolutionOptions {
    bool flatJoint = false;
    int numberOfContactPoints = 3;
    double diskRadiusMultiplier = 0.5;
    int numberOfResolutions = 1;
    double resolution = 20.0; // innermost domain, in the model's resolution unit
    double radiusFactor = 5.0;
    double outerRadiusFactor = 2.0;
    double resolutionFactor = 1.33;

    // Why these options cannot make domains (a level's radius would not be
    // positive), empty when they can.
    QString check() const;
};

class PerfTunnelResolution {
public:
    // Appends the domains, wells and segments in list order, then levels
    // from the innermost out, then tunnels in design order; each is named
    // by the list's length before it plus 1. Returns the number of
    // perforated segments found. A tunnel design that fails (Exception)
    // leaves the list as it was and the exception goes to the caller.
    static int addDomains(morvellattice::ModelData& model, const PerfTunnelResolutionOptions& options);

    // The action of the resolution page: the dialog over the model (the
    // field-units flag read from the input form's "useFieldUnitsChk"), then,
    // when accepted and a perforated segment was found, the kernel's
    // sketch and the form's resolution tables are refreshed. A failed
    // tunnel design is shown in a message box and adds nothing. kernel and
    // inputForm may be null. True when domains were added.
    static bool run(morvellattice::ModelData* model, morvellattice::Kernel* kernel, QWidget* inputForm);
};
