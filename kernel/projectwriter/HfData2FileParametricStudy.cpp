// The pages "parametric study setup", "parametric study run" and
// "parametric study output": numbered copies of the setup page's six
// prototype groups (rock, fluid, DFN, stage-design and pumping-schedule
// sets, stress), the cluster-job settings and the outputs of every run.
// Values are written as the records hold them.

#include "projectwriter/HfData2File.h"

#include "project/BatchSchemas.h"
#include "projectwriter/PageGroups.h"

#include "study/ParametricStudy.h"

namespace morvellattice {

using pagegroups::itemName;
using pagegroups::numberedCopy;

namespace {

// Works on a numbered copy that is not yet in the page. Elements whose name the table lacks keep
// what the prototype gave them.
void writeMaterial(HfData2File& w, QDomElement group, const ParamMaterial& m) {
    for (QDomElement e = group.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        pagegroups::setNamedItem(w, e, schema::paramMaterialItems(), m);
}

void writeFluid(HfData2File& w, QDomElement group, const ParamFluid& f) {
    for (QDomElement e = group.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        pagegroups::setNamedItem(w, e, schema::paramFluidItems(), f);
}

void writeDfn(HfData2File& w, QDomElement group, const ParamDfn& d) {
    for (QDomElement e = group.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        pagegroups::setNamedItem(w, e, schema::paramDfnItems(), d);
}

void writeStress(HfData2File& w, QDomElement group, const ParamStress& s) {
    // Pointers in order of the digit in the group's name, so that one index selects both the
    // stress and its gradient below.
    const Distribution* sigma[3] = {&s.sigma1, &s.sigma2, &s.sigma3};
    for (QDomElement e = group.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // Elements the table handles are finished here; what remains may be one of the three
        // stress groups.
        if (pagegroups::setNamedItem(w, e, schema::paramStressItems(), s)) continue;
        const QString name = itemName(e);
        // Accepts exactly "Sigma1", "Sigma2" and "Sigma3". The length test comes first, so at(5)
        // is read only when that character exists, and the digit range keeps the index within the
        // three pointers: "Sigma4" and "Sigma10" are both passed over.
        if (name.size() == 6 && name.startsWith(QLatin1String("Sigma")) && name.at(5) >= QLatin1Char('1') &&
            name.at(5) <= QLatin1Char('3')) {
            // Turns the digit into an index from zero: "Sigma2" gives 1, which selects sigma2 and
            // gradient[1].
            const int k = name.at(5).unicode() - '1';
            // A study stress is a single value with a spread, so the value travels in the x
            // component with y and z at zero, and the standard deviation takes the deviation
            // argument.
            w.writeSigmaGroup(e, DVect3(sigma[k]->val(), 0.0, 0.0), s.gradient[std::size_t(k)], sigma[k]->stdDev());
        }
    }
}

// The nested prototype named name of a set's copy, taken out of the copy;
// null when the copy has none.
QDomElement takeNested(QDomElement copy, const QString& name) {
    // Only direct children are searched and the first match is taken. The function returns right
    // after the removal, because the removed element no longer has siblings to continue from. The
    // handle keeps the element usable as a source for clones.
    for (QDomElement e = copy.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (itemName(e) == name) {
            copy.removeChild(e);
            return e;
        }
    }
    // Callers must test for this null element before cloning from it; they treat it as an error
    // only when the set has rows to write.
    return QDomElement();
}

QString missingNested(const QString& path) {
    return QStringLiteral("Invalid config file. Unable to retrieve prototype node from 'Parametric Study Setup/%1'.")
        .arg(path);
}

// The set's own items (its file id) through its table.
template <class R> void writeSetItems(HfData2File& w, QDomElement copy, const schema::Schema<R>& items, const R& set) {
    // Must get the set's copy, not the page: only the copy's direct children are matched, so rows
    // nested below them are not touched.
    for (QDomElement e = copy.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        pagegroups::setNamedItem(w, e, items, set);
}

} // namespace

// Shared by the setup page and the stage-design merge file; parent is the set's group in either
// case. Rows are numbered from one in list order, and an empty list appends nothing.
void HfData2File::writeStageDesignGroups(const QVector<Param0BoreholeStageDesign>& rows, const QDomElement& prototype,
                                         QDomNode parent) {
    for (int n = 0; n < rows.size(); ++n) {
        const Param0BoreholeStageDesign& row = rows[n];
        QDomElement copy = numberedCopy(prototype, QStringLiteral("stage design group"), n + 1);
        for (QDomElement e = copy.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            pagegroups::setNamedItem(*this, e, schema::stagePlacementItems(), row);
        // The row is attached once its items are set. The prototype is only cloned, so it can
        // serve every row and need not be part of parent.
        parent.appendChild(copy);
    }
}

bool HfData2File::writeParametricStudyPages(const ParametricStudyData* study) {
    // A project without a study is not an error: the three pages keep the template's content.
    if (!study) return true;
    // The order is setup, run, output, and the first page that fails stops the rest, so error_
    // still describes that failure when false is returned.
    return writeParametricSetupPage(study->ppSetup()) && writeParametricRunPage(study->ppRun()) &&
           writeParametricOutputPage(study->ppOutput().postProcess);
}

bool HfData2File::writeParametricSetupPage(const ParametricStudySetup& setup) {
    // Any list with records is written, not only the rock list.
    if (setup.materials.isEmpty() && setup.fluids.isEmpty() && setup.stress.isEmpty() && setup.dfn.isEmpty() &&
        setup.param0StageDesigns.isEmpty() && setup.param0SimSequences.isEmpty())
        return true;
    QDomNode properties;
    // Reached only when at least one of the six lists has records; with all of them empty, a
    // template without this page is accepted.
    if (!findPageProperties(properties, QStringLiteral("parametric study setup"))) return false;

    // The enumerators index both name tables and the prototype array, so the order must be the
    // same in all of them. Kinds stays last because its value, 6, is the array size and loop
    // bound.
    enum Kind { Rock, Fluid, Stress, Dfn, StageDesign, PumpingSchedule, Kinds };
    static const char* const kindNames[Kinds] = {"rock properties",
                                                 "fluid properties",
                                                 "stress properties",
                                                 "dfn properties",
                                                 "stage design properties for merging files",
                                                 "pumping schedule properties for merging files"};
    // Used only in the error message; the lookup goes by kindNames.
    static const char* const missing[Kinds] = {"Rock properties",         "Fluid properties",
                                               "Stress properties",       "DFN properties",
                                               "Stage design properties", "Pumping Schedule properties"};
    QDomElement prototype[Kinds];
    // The scan ends before any copy is appended, so it sees only the template's own groups. If two
    // of them share a name, the later one is kept.
    for (QDomElement e = properties.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = itemName(e);
        for (int k = 0; k < Kinds; ++k)
            if (name == QLatin1String(kindNames[k])) prototype[k] = e;
    }
    // All six prototypes must be present even if only one list has records, and this is settled
    // before the page is changed.
    for (int k = 0; k < Kinds; ++k) {
        if (prototype[k].isNull()) {
            error_ = QStringLiteral("Invalid config file. Unable to retrieve prototype node from "
                                    "'Parametric Study Setup/%1'.")
                         .arg(QLatin1String(missing[k]));
            return false;
        }
    }
    // Takes the zero-based list index and numbers the copy from one. It refers to the prototype
    // array, so it is valid only after the scan and the check above.
    auto copyOf = [&](Kind k, int n) { return numberedCopy(prototype[k], QLatin1String(kindNames[k]), n + 1); };

    for (int n = 0; n < setup.materials.size(); ++n) {
        QDomElement copy = copyOf(Rock, n);
        writeMaterial(*this, copy, setup.materials[n]);
        properties.appendChild(copy);
    }
    for (int n = 0; n < setup.fluids.size(); ++n) {
        QDomElement copy = copyOf(Fluid, n);
        writeFluid(*this, copy, setup.fluids[n]);
        properties.appendChild(copy);
    }
    for (int n = 0; n < setup.dfn.size(); ++n) {
        QDomElement copy = copyOf(Dfn, n);
        writeDfn(*this, copy, setup.dfn[n]);
        properties.appendChild(copy);
    }
    for (int n = 0; n < setup.param0StageDesigns.size(); ++n) {
        const Param0StageDesign& set = setup.param0StageDesigns[n];
        QDomElement copy = copyOf(StageDesign, n);
        // The set's own items are written first, then the row prototype is taken out, so that the
        // finished group holds numbered rows but not the prototype they came from.
        writeSetItems(*this, copy, schema::stageDesignSetItems(), set);
        const QDomElement rows = takeNested(copy, QStringLiteral("stage design group"));
        // Rows without a prototype to copy would be lost.
        if (rows.isNull() && !set.boreholeStageDesign.isEmpty()) {
            // Sets appended earlier in this call stay in the document when this fails, so a false
            // result means the document is incomplete.
            error_ = missingNested(QStringLiteral("Stage design properties/stage design group"));
            return false;
        }
        // With a prototype but no rows this appends nothing, and the set's group is still written,
        // now without any "stage design group".
        if (!rows.isNull()) writeStageDesignGroups(set.boreholeStageDesign, rows, copy);
        properties.appendChild(copy);
    }
    for (int n = 0; n < setup.param0SimSequences.size(); ++n) {
        const Param0SimSequence& set = setup.param0SimSequences[n];
        QDomElement copy = copyOf(PumpingSchedule, n);
        writeSetItems(*this, copy, schema::sequenceSetItems(), set);
        // Same pattern as the stage-design rows, except that writing the sequences can itself
        // fail. The copy is appended only after they succeed, so a half-filled group does not
        // reach the page.
        const QDomElement sequences = takeNested(copy, QStringLiteral("simulation sequence"));
        if (sequences.isNull() && !set.simSequenceVect.isEmpty()) {
            error_ = missingNested(QStringLiteral("Pumping Schedule properties/simulation sequence"));
            return false;
        }
        if (!sequences.isNull() && !writeSimSequenceGroup(set.simSequenceVect, sequences, copy)) return false;
        properties.appendChild(copy);
    }
    // Stress sets are appended last, so the copies stand in the order rock, fluid, DFN, stage
    // design, pumping schedule, stress, which differs from the order of the enumerators.
    for (int n = 0; n < setup.stress.size(); ++n) {
        QDomElement copy = copyOf(Stress, n);
        writeStress(*this, copy, setup.stress[n]);
        properties.appendChild(copy);
    }
    return true;
}

bool HfData2File::writeParametricRunPage(const ParametricStudyRun& run) {
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("parametric study run"))) return false;
    // There is one run record, so the page's own elements are set in place; no prototype is copied
    // and nothing is appended.
    for (QDomElement e = properties.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        pagegroups::setNamedItem(*this, e, schema::studyRunItems(), run);
    return true;
}

bool HfData2File::writeParametricOutputPage(const PostProcess& post) {
    QDomNode properties;
    if (!findPageProperties(properties, QStringLiteral("parametric study output"))) return false;
    // Walks every child node, not just elements, so comments and text directly under the page are
    // handed to writePostProcessItems as well.
    for (QDomNode c = properties.firstChild(); !c.isNull(); c = c.nextSibling())
        writePostProcessItems(c, post);
    return true;
}

} // namespace morvellattice
