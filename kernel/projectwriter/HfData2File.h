#pragma once
// Writes a model description, its batch steps and its parametric study as a
// project file. The file is never built from nothing: the project template
// "hfconfig.xml" (a file of that name beside the program, else the
// compiled-in resource ":/hf/hfconfig.xml") is parsed into a DOM document,
// its model tables are replaced by the model's libraries, its pages are
// filled from the model, and the document is saved with one space of
// indentation per level. Whatever no writer sets keeps the template's text.
//
// Value forms: doubles "%1" with format 'e' and nine digits after the point
// (1010 -> "1.010000000e+03"), ints in decimal, flags "yes"/"no", vectors
// "x,y,z" of three doubles without blanks.
//
// The document is built in memory and replaces the target in one step
// (QSaveFile): a failure leaves the target's earlier contents as they were.
// Tables in SI units are written from a converted copy; the model itself is
// never changed. One writer serves one write.

#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>
#include <QString>
#include <QVector>

#include <vector>

#include "gorsk/Vector.h"

class QFile;

namespace morvellattice {

class BatchSimulation;
class Distribution;
class History;
class ModelData;
class Param0BoreholeStageDesign;
class Param0SimSequence;
class Param0StageDesign;
class ParametricStudyData;
class ParametricStudyRun;
class ParametricStudySetup;
struct PostProcess;
struct SimSequence;
struct ResolutionSpecification;
class JointSetDFN;
class JointSetDXF;
class JointSetFracman;
class JointSetRect;
class JointSetStat;
class Seam;
class SeamDXF;
struct Segment;

class HfData2File {
public:
    explicit HfData2File(ModelData* model);
    ~HfData2File();
    HfData2File(const HfData2File&) = delete;
    HfData2File& operator=(const HfData2File&) = delete;

    // Writes the complete project file to target's file name; target need
    // not be open and is not opened. study may be null: the parametric pages
    // then keep the template's text. False on the first failure, with the
    // reason in errorString(); nothing is saved then.
    bool writeBd(QFile* target, BatchSimulation& batch, ParametricStudyData* study);
    QString errorString() const { return error_; }

    // Merge files of a parametric study: a document with the project root
    // holding one group shaped like the setup page's prototype of that kind,
    // saved as UTF-8 through QSaveFile. The set's file id must be a plain
    // file name. False with the reason in errorString(); an existing file at
    // path is then left as it was.
    bool createCompletionDesignMergeFile(const QString& path, const Param0StageDesign& set);
    bool createSimSequenceMergeFile(const QString& path, const Param0SimSequence& set);
    // folder + "/" + prefix + fileId + ".xml" ("sd_" or "ss_" prefixes);
    // empty with *error set when fileId is not a plain file name (empty,
    // ".", "..", a separator) or the path would leave the folder.
    static QString mergeFilePath(const QString& folder, const QString& prefix, const QString& fileId,
                                 QString* error = nullptr);

    // The template read instead of the default lookup (empty: the default).
    void setTemplatePath(const QString& path) { templatePath_ = path; }
    // templatePathIn the program's folder (the resource without an
    // application object).
    static QString defaultTemplatePath();
    // "hfconfig.xml" in folder when that is a regular file (a link to one
    // included), else the built-in resource ":/hf/hfconfig.xml".
    static QString templatePathIn(const QString& folder);

    // Shared DOM operations of the table and page writers. Names and tags
    // compare exactly and case-sensitively.

    // Moves node along its following siblings, node itself first, to the
    // first element whose "name" attribute (or tag) matches; null if none.
    static void findNamedSibling(QDomNode& node, const QString& name);
    static void findTaggedSibling(QDomNode& node, const QString& tag);
    // node becomes the "properties" element of the named page of the model
    // element; false with the error text set when the page or its
    // properties are missing.
    bool findPageProperties(QDomNode& node, const QString& pageName);

    // Replaces the data of the element's first text child, or appends a
    // text node after any child elements.
    void setItemText(QDomElement element, const QString& text);
    void setItemString(QDomElement element, const char* text);
    void setItemDouble(QDomElement element, double value);
    void setItemInt(QDomElement element, int value);
    void setItemUInt(QDomElement element, unsigned int value);
    void setItemVector(QDomElement element, double x, double y, double z);
    // The nominal value as the item's text; its children "std deviation" and
    // "distribution" get the spread and the distribution name.
    void setItemDistribution(QDomElement item, const Distribution& distribution);

    // Appends <tag name="itemName">value</tag> as parent's last child.
    QDomElement appendDoubleItem(QDomNode parent, const QString& tag, const QString& itemName, double value);
    QDomElement appendIntItem(QDomNode parent, const QString& tag, const QString& itemName, int value);
    QDomElement appendStringItem(QDomNode parent, const QString& tag, const QString& itemName, const char* value);

    // "%1" in 'e' format with 9 decimals; a finite value that form would
    // not read back (it rounds past the largest double) in the shortest
    // form that does ("1.7976931348623157e+308").
    static QString doubleText(double value);
    static QString vectorText(double x, double y, double z);
    static QString boolText(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }

    const QDomDocument& document() const { return doc_; }

    // One principal-stress group: stress is (magnitude, dip direction, dip
    // angle); "magnitude", "dip angle", "dip direction", "gradient" and
    // "std deviation" are written where the group holds them.
    void writeSigmaGroup(QDomElement group, const DVect3& stress, double gradient, double deviation);

    // The pages "Solution", "fluids" and "proppant page", written into the
    // document the last writeBd loaded; false with the error text set when
    // the template lacks the page, its properties or a table prototype.
    bool writeSolutionPage();
    bool writeFluidsPage();
    bool writeProppantPage();
    // Fills the table group with one numbered copy of its first child, the
    // prototype, per row: the items named first, second and third get the
    // row's x, y and z. False when the first child is not the prototype.
    bool writeValueTableGroup(QDomElement tableGroup, const QString& prototypeName, const QString& firstName,
                              const QString& secondName, const QString& thirdName, const std::vector<DVect3>& rows);

    // One numbered copy of prototype per sequence, appended to parent, with
    // the nested injection-phase, well-stage and resolution copies. False
    // with the error text set when a nested prototype is missing.
    bool writeSimSequenceGroup(const QVector<SimSequence>& sequences, const QDomElement& prototype, QDomNode parent);
    // Writes the item when its name is one of the post-process outputs;
    // false (item untouched) otherwise.
    bool writePostProcessItems(QDomNode item, const PostProcess& post);
    // One numbered copy of prototype per stage placement, appended to parent.
    void writeStageDesignGroups(const QVector<Param0BoreholeStageDesign>& rows, const QDomElement& prototype,
                                QDomNode parent);
    // The project name of a history kind; "Invalid History type" for a code
    // without one.
    static const char* historyTypeName(const History& history);

    // Shape code to its project text: 0 "Retangular", 1 "Cylinder",
    // 2 "Triangular", any other code the empty text.
    static QString shapeName(int shape);

private:
    bool loadTemplate();
    bool findModelNode();
    bool writeTables(const ModelData& tables);
    bool writePages(BatchSimulation& batch, ParametricStudyData* study);
    bool save();

    // The first "table" child of the root named tableName, emptied; null
    // with errorText set when there is none.
    QDomElement clearTable(const QString& tableName, const QString& errorText);
    bool writeFluidTable(const ModelData& tables);
    bool writeRockTable(const ModelData& tables);
    bool writeClusterDesignTable(const ModelData& tables);
    bool writeStageDesignTable(const ModelData& tables);
    bool writeClusterColorTable(const ModelData& tables);
    bool writePumpingScheduleTable(const ModelData& tables);
    bool writeConductivityCurvesTable(const ModelData& tables);
    bool writeSimSequenceTable(const ModelData& tables);
    // The distribution, flow calibration factor and joint condition lists
    // the model read from its file; a model without one keeps the
    // template's, and an entry equal to one of the template's keeps its
    // spelling.
    bool writeListTables(const ModelData& tables);

    // Model pages, each false with the error text set when the template
    // lacks the page or its properties.
    bool writeMainrockPage();
    bool writeStressPage();
    bool writeFileInformationPage();
    // One numbered copy of the page's prototype group per domain.
    bool writeResolutionPage();
    bool writeDepletionPage();
    // One numbered group per borehole, with its segments, their clusters
    // and its injection-rate rows.
    bool writeBoreholesPage();
    bool writeClusterGroups(QDomNode clusters, const Segment& segment);
    // One numbered group per well trajectory in name order, with its survey
    // stations and its stages.
    bool writeWellTrajectoryPage();
    // One numbered group per history definition.
    bool writeHistoriesPage();
    // One numbered group per simulation sequence of the model.
    bool writeSimSequencePage();
    // The saved-files items and one numbered group per batch step.
    bool writeBatchSimulationPage(const BatchSimulation& batch);
    // The setup, run and output pages; nothing without a study.
    bool writeParametricStudyPages(const ParametricStudyData* study);
    bool writeParametricSetupPage(const ParametricStudySetup& setup);
    bool writeParametricRunPage(const ParametricStudyRun& run);
    bool writeParametricOutputPage(const PostProcess& post);
    // The template parsed into the document with its model element, for a
    // merge file written to path.
    bool loadMergeTemplate(const QString& path);
    // Saves the merge document's bytes to path through QSaveFile.
    bool saveMergeFile(const QString& path);
    // Checks fileId, loads the merge template and finds the group groupName of
    // the parametric study setup page in it; what names the group in the error.
    bool openMergePrototype(const QString& path, const QString& fileId, const QString& groupName, const char* what,
                            QDomNode& prototype);

    // Joint sets on the page of their kind, one group per set; statistical
    // and DXF groups are numbered by position in the whole joint-set list,
    // the others within their own kind. index is 0-based.
    bool writeJointSetsPage();
    void writeJointSetGroup(const JointSetStat& set, QDomNode prototype, QDomNode properties, int index);
    void writeDfnJointSetGroup(const JointSetDFN& set, QDomNode prototype, QDomNode properties, int index);
    void writeFracmanJointSetGroup(const JointSetFracman& set, QDomNode prototype, QDomNode properties, int index);
    void writeRectJointSetGroup(const JointSetRect& set, QDomNode prototype, QDomNode properties, int index);
    void writeDxfJointSetGroup(const JointSetDXF& set, QDomNode prototype, QDomNode properties, int index);

    // Plain seams on "seams", DXF seams on "dxf seams", one group per seam
    // named by its 1-based position in the whole seam list.
    bool writeSeamsPage();
    void writeSeamGroup(const Seam& seam, QDomNode properties, QDomNode prototype, int position);
    void writeDxfSeamGroup(const SeamDXF& seam, QDomNode properties, QDomNode prototype, int position);
    // An item of the seam table (project/PageSchemas.h) or a principal
    // stress group; false when name is none of them.
    bool writeSharedSeamItem(QDomElement e, const QString& name, const Seam& seam, const DVect3& gradients);

    QDomDocument doc_;
    QDomNode root_;
    QDomNode model_;
    QString error_;
    QString fileName_;
    ModelData* data_;
    QString templatePath_;
};

} // namespace morvellattice
