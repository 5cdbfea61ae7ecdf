/*
 * Fills the parametric study records from the project's node tree. The setup, run and output
 * readers run in that order and share the cursor that enter() and leave() move, so each return has
 * to undo every successful enter() or the next reader would search from the wrong node. In the
 * setup page a group's name picks the kind of record, which is filled child by child through the
 * schema tables and appended unless the group is a template sample, marked by a "prototype" item.
 * Two further readers start from the top of the tree and add to a single record given by the
 * caller.
 */
#include "project/DataBase.h"

#include "project/BatchSchemas.h"

#include "project/ItemValue.h"

#include "study/ParametricStudy.h"

#include <cstdint>

namespace morvellattice {

namespace {

bool is(const Data& d, const char* name) { return d.name == QLatin1String(name); }
// Matches part of a name, so a numbered group such as "stage design group 2" is found too.
bool has(const Data& d, const char* text, Qt::CaseSensitivity cs) { return d.name.contains(QLatin1String(text), cs); }

using item::holdsPrototype;

// False as soon as a "prototype" item turns up. The record may be partly filled by then, so the
// caller must append it only on true; readFluid and readDfn work the same way.
bool readMaterial(const Data& group, ParamMaterial& m) {
    for (const Data& d : group.children) {
        if (is(d, "prototype")) return false;
        schema::paramMaterialItems().read(m, d);
    }
    return true;
}

bool readFluid(const Data& group, ParamFluid& f) {
    for (const Data& d : group.children) {
        if (is(d, "prototype")) return false;
        schema::paramFluidItems().read(f, d);
    }
    return true;
}

bool readDfn(const Data& group, ParamDfn& f) {
    for (const Data& d : group.children) {
        if (is(d, "prototype")) return false;
        schema::paramDfnItems().read(f, d);
    }
    return true;
}

// Magnitudes and deviations are collected first and written after the loop; a principal stress the
// group does not name therefore ends as 0 with deviation 0.
bool readStress(const Data& group, ParamStress& s) {
    double magnitude[3] = {0.0, 0.0, 0.0};
    double deviation[3] = {0.0, 0.0, 0.0};
    for (const Data& d : group.children) {
        if (is(d, "prototype")) return false;
        if (is(d, "Sigma1") || is(d, "Sigma2") || is(d, "Sigma3")) {
            // The digit at index 5 gives the slot: "Sigma2" has '2' there, and '2' - '1' = 1. The
            // exact name test above keeps k within 0 to 2.
            const std::size_t k = std::size_t(d.name.at(5).unicode() - '1');
            double dev = 0.0;
            magnitude[k] = DataBase::readPrincipalStress(&d, s.gradient[k], dev).x();
            deviation[k] = dev;
        } else {
            schema::paramStressItems().read(s, d);
        }
    }
    Distribution* sigma[3] = {&s.sigma1, &s.sigma2, &s.sigma3};
    for (std::size_t k = 0; k < 3; ++k) {
        sigma[k]->setValue(magnitude[k]);
        sigma[k]->setStdDev(deviation[k]);
    }
    // One distribution kind serves all six quantities. It is set after the loop so that the order
    // of the items in the file does not matter.
    for (Distribution* c : {&s.sigma1, &s.sigma2, &s.sigma3, &s.orientationDip, &s.orientationDipDir, &s.roll})
        c->setDistribution(s.distribution);
    return true;
}

// One stage placement; false for the template's sample.
bool readPlacement(const Data& group, Param0BoreholeStageDesign& p) {
    for (const Data& d : group.children) {
        if (is(d, "prototype")) return false;
        schema::stagePlacementItems().read(p, d);
    }
    return true;
}

bool isPlacement(const Data& d) { return has(d, "stage design group", Qt::CaseInsensitive); }

// Adds to the placements already in the design; other children and template samples are passed
// over.
void readPlacements(const Data& group, Param0StageDesign& design) {
    for (const Data& d : group.children) {
        Param0BoreholeStageDesign p;
        if (isPlacement(d) && readPlacement(d, p)) design.boreholeStageDesign.append(p);
    }
}

// Appends the sequence of d when it is one; false when d is no sequence.
bool readSequenceChild(const Data& d, Param0SimSequence& target) {
    if (!has(d, "simulation sequence", Qt::CaseInsensitive)) return false;
    SimSequence sequence;
    const Data* items = d.children.constData();
    // A sequence holding a "prototype" item is not appended, though the node still counts as
    // recognised. A node without children gives an empty range and appends a default sequence.
    if (DataBase::readSimSequence(sequence, items, items + d.children.size())) target.simSequenceVect.append(sequence);
    return true;
}

// The set's own table gets each child first; only a name it does not take is tried as a sequence.
void readSequences(const Data& group, Param0SimSequence& target) {
    for (const Data& d : group.children)
        if (!schema::sequenceSetItems().read(target, d)) readSequenceChild(d, target);
}

} // namespace

// A page that is not found adds its message but does not stop the pages after it.
QStringList DataBase::populateParametricStudy(ParametricStudyData* study) {
    if (!study) return {};
    QStringList messages = populateParametricStudySetup(&study->ppSetup());
    messages += populateParametricStudyRun(&study->ppRun());
    messages += populateParametricStudyOutput(&study->ppOutput());
    return messages;
}

QStringList DataBase::populateParametricStudySetup(ParametricStudySetup* setup) {
    if (!setup) return {};
    if (!enter(QStringLiteral("parametric study setup")))
        return {QStringLiteral("Unable to find 'Parametric Study Setup' node in XML data")};
    if (!enter(QStringLiteral("properties"))) {
        leave();
        return {QStringLiteral("Unable to find 'Parametric Study Setup/properties' node in XML data")};
    }
    // Cleared only once both nodes are found, so a missing page leaves the earlier setup
    // untouched.
    setup->reset();
    for (const Data& group : currentNode()->children) {
        if (item::isAttribute(group)) continue;
        if (has(group, "rock properties", Qt::CaseSensitive)) {
            ParamMaterial m;
            if (readMaterial(group, m)) setup->materials.append(m);
        } else if (has(group, "fluid properties", Qt::CaseSensitive)) {
            ParamFluid f;
            if (readFluid(group, f)) setup->fluids.append(f);
        } else if (has(group, "dfn properties", Qt::CaseSensitive)) {
            ParamDfn f;
            if (readDfn(group, f)) setup->dfn.append(f);
        } else if (has(group, "stage design properties for merging files", Qt::CaseSensitive)) {
            // The template test comes first because neither of the two passes below reports a
            // sample to this loop.
            if (holdsPrototype(group)) continue;
            Param0StageDesign design;
            for (const Data& d : group.children)
                schema::stageDesignSetItems().read(design, d);
            readPlacements(group, design);
            setup->param0StageDesigns.append(design);
        } else if (has(group, "pumping schedule properties for merging files", Qt::CaseSensitive)) {
            if (holdsPrototype(group)) continue;
            Param0SimSequence sequences;
            readSequences(group, sequences);
            setup->param0SimSequences.append(sequences);
        } else if (has(group, "stress properties", Qt::CaseSensitive)) {
            ParamStress s;
            if (readStress(group, s)) setup->stress.append(s);
        }
    }
    leave();
    leave();
    return {};
}

QStringList DataBase::populateParametricStudyRun(ParametricStudyRun* run) {
    if (!run) return {};
    if (!enter(QStringLiteral("parametric study run")))
        return {QStringLiteral("Unable to find 'Parametric Study Run' node in XML data")};
    if (!enter(QStringLiteral("properties"))) {
        leave();
        return {QStringLiteral("Unable to find 'Parametric Study Run/properties' node in XML data")};
    }
    run->reset();
    for (const Data& d : currentNode()->children)
        schema::studyRunItems().read(*run, d);
    leave();
    leave();
    return {};
}

QStringList DataBase::populateParametricStudyOutput(ParametricStudyOutput* output) {
    if (!output) return {};
    if (!enter(QStringLiteral("parametric study output")))
        return {QStringLiteral("Unable to find 'Parametric Study Output' node in XML data")};
    if (!enter(QStringLiteral("properties"))) {
        leave();
        return {QStringLiteral("Unable to find 'Parametric Study Output/properties' node in XML data")};
    }
    output->reset();
    DCube extent; // empty until an extent item is read
    for (const Data& d : currentNode()->children)
        readPostProcessItem(output->postProcess, d, extent);
    // Assigned even when no extent item was read, so the stored extent is then the empty cube.
    output->postProcess.outputMcGridExtent = extent;
    leave();
    leave();
    return {};
}

// Returns an empty string on success. The target is not cleared, so sequences add to those it
// holds; with a null target only the node's presence is checked.
QString DataBase::populateSimSequenceData(Param0SimSequence* target) {
    reset();
    const QString node = QStringLiteral("pumping schedule properties for merging files");
    if (!enter(node)) return QStringLiteral("Unable to find node '%1' node in simulation sequence XML data").arg(node);
    if (target) readSequences(*currentNode(), *target);
    leave();
    return {};
}

// Reads only the placements; unlike the setup page, it does not pass the node's other items to the
// stage design table.
QString DataBase::populateStageDesignData(Param0StageDesign* target) {
    reset();
    const QString node = QStringLiteral("stage design properties for merging files");
    if (!enter(node)) return QStringLiteral("Unable to find node '%1' node in stage design XML data").arg(node);
    if (target) readPlacements(*currentNode(), *target);
    leave();
    return {};
}

} // namespace morvellattice
