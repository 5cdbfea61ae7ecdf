/*
 * Fills a parsed XML template from a model and saves the result as a project file. writeBd runs
 * the steps in a fixed order: load the template, rewrite the tables below the root, find the model
 * element, fill its pages, save. The steps share the DOM document, its root and model nodes and
 * one error text, so a later step relies on what an earlier one found. The other methods are
 * mostly DOM operations that find items by name or tag and write values into them as text.
 */
#include "projectwriter/HfData2File.h"

#include "model/Distribution.h"
#include "model/ModelData.h"
#include "project/ItemValue.h"
#include "project/TableSchemas.h"
#include "projectwriter/ProjectXmlFormat.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <cmath>

namespace morvellattice {

HfData2File::HfData2File(ModelData* model) : data_(model) {}

HfData2File::~HfData2File() = default;

QString HfData2File::defaultTemplatePath() {
    return QCoreApplication::instance() != nullptr ? templatePathIn(QCoreApplication::applicationDirPath())
                                                   : QStringLiteral(":/hf/hfconfig.xml");
}

QString HfData2File::templatePathIn(const QString& folder) {
    // Only a regular file overrides the built-in template, not a folder or
    // a dangling link of that name.
    const QString beside = folder + QStringLiteral("/hfconfig.xml");
    return QFileInfo(beside).isFile() ? beside : QStringLiteral(":/hf/hfconfig.xml");
}

bool HfData2File::writeBd(QFile* target, BatchSimulation& batch, ParametricStudyData* study) {
    error_.clear();
    fileName_ = target->fileName();
    if (!loadTemplate()) return false;

    // The SI tables come from a converted copy, so the model keeps its own
    // values bit for bit whatever the outcome.
    if (data_->useFieldUnits) {
        ModelData si;
        si.materials = data_->materials;
        si.fluids = data_->fluids;
        si.pumpingSchedules = data_->pumpingSchedules;
        si.clusterDesigns = data_->clusterDesigns;
        si.conductivityCurves = data_->conductivityCurves;
        schema::convertTableUnits(si, false);
        // Copied after the conversion, so these three tables reach the file with the model's own
        // values. A table that has to be converted must be copied above the call.
        si.stageDesigns = data_->stageDesigns;
        si.clusterColors = data_->clusterColors;
        si.simSequenceTable = data_->simSequenceTable;
        if (!writeTables(si)) return false;
    } else if (!writeTables(*data_)) {
        return false;
    }
    // The lists hold no unit.
    if (!writeListTables(*data_)) return false;

    if (!findModelNode()) return false;
    if (!writePages(batch, study)) return false;
    return save();
}

bool HfData2File::loadTemplate() {
    const QString path = templatePath_.isEmpty() ? defaultTemplatePath() : templatePath_;
    QFile templ(path);
    if (!templ.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("Failed to copy config file from resources to file '%1': %2")
                     .arg(fileName_, templ.errorString());
        return false;
    }
    const QByteArray text = templ.readAll();
    templ.close();

    QString message;
    int line = 0;
    int column = 0;
    if (!doc_.setContent(text, &message, &line, &column)) {
        error_ = QStringLiteral("DOM failed to load file '%1': %2, line %3, column %4")
                     .arg(fileName_, message)
                     .arg(line)
                     .arg(column);
        return false;
    }
    // A well-formed document with any other root tag is refused here; the table writers search
    // below this node.
    root_ = doc_.firstChildElement(QStringLiteral("DUVoduruded"));
    if (root_.isNull()) {
        error_ = QStringLiteral("XML file %1 does not contain rootNode 'DUVoduruded").arg(fileName_);
        return false;
    }
    return true;
}

bool HfData2File::writeTables(const ModelData& tables) {
    // The chain stops at the first table that fails, so error_ keeps that table's reason and the
    // later writers do not run.
    return writeFluidTable(tables) && writeRockTable(tables) && writeClusterDesignTable(tables) &&
           writeStageDesignTable(tables) && writeClusterColorTable(tables) && writePumpingScheduleTable(tables) &&
           writeConductivityCurvesTable(tables) && writeSimSequenceTable(tables);
}

bool HfData2File::findModelNode() {
    // Only direct children of the root are looked at, and the tag must be "model" in lower case.
    for (QDomNode n = root_.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.nodeName() == QLatin1String("model")) {
            model_ = n;
            return true;
        }
    }
    error_ = QStringLiteral("Invalid config file. Unable to retrieve 'Model' node from XML config file");
    return false;
}

bool HfData2File::writePages(BatchSimulation& batch, ParametricStudyData* study) {
    // A page with nothing to write has to return true, as writeBoreholesPage does for a model
    // without boreholes; false would skip the remaining pages and the save.
    return writeMainrockPage() && writeStressPage() && writeJointSetsPage() && writeSeamsPage() &&
           writeResolutionPage() && writeDepletionPage() && writeProppantPage() && writeBoreholesPage() &&
           writeWellTrajectoryPage() && writeHistoriesPage() && writeFileInformationPage() && writeSolutionPage() &&
           writeSimSequencePage() && writeFluidsPage() && writeBatchSimulationPage(batch) &&
           writeParametricStudyPages(study);
}

bool HfData2File::save() {
    const QByteArray bytes = projectXmlBytes(doc_);
    QSaveFile out(fileName_);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) {
        error_ = QStringLiteral("Cannot open file %1:\n%2.").arg(fileName_, out.errorString());
        return false;
    }
    // A short write never reaches commit(), the call that puts the new file in the target's place.
    // The reason is read before cancelWriting(), which sets an error text of its own.
    if (out.write(bytes) != bytes.size() || !out.commit()) {
        error_ = QStringLiteral("Cannot write file %1:\n%2.").arg(fileName_, out.errorString());
        out.cancelWriting();
        return false;
    }
    return true;
}

// DOM operations ----------------------------------------------------------

void HfData2File::findNamedSibling(QDomNode& node, const QString& name) {
    // Text and comment nodes between the elements are stepped over. The caller's node is itself
    // the cursor, so to find a further match the caller has to move to the next sibling first.
    while (!node.isNull() && !(node.isElement() && node.toElement().attribute(QStringLiteral("name")) == name))
        node = node.nextSibling();
}

void HfData2File::findTaggedSibling(QDomNode& node, const QString& tag) {
    while (!node.isNull() && !(node.isElement() && node.toElement().tagName() == tag))
        node = node.nextSibling();
}

bool HfData2File::findPageProperties(QDomNode& node, const QString& pageName) {
    // node doubles as the search cursor: its earlier value is lost, and it is null after a
    // failure. Both searches cover one level only, first the pages below the model element, then
    // the children of the page found.
    node = model_.firstChild();
    findNamedSibling(node, pageName);
    if (node.isNull()) {
        error_ = QStringLiteral("Invalid config file. Unable to retrieve '%1' node from model").arg(pageName);
        return false;
    }
    node = node.firstChild();
    findTaggedSibling(node, QStringLiteral("properties"));
    if (node.isNull()) {
        error_ =
            QStringLiteral("Invalid config file. Unable to retrieve '%1/properties' node from model").arg(pageName);
        return false;
    }
    return true;
}

void HfData2File::setItemText(QDomElement element, const QString& text) {
    // QDomElement is a handle to a shared node, so a change through this by-value parameter
    // reaches the document. Only the first text child is replaced, which keeps nested items: in an
    // item holding "5" and two child items, just the "5" changes.
    for (QDomNode c = element.firstChild(); !c.isNull(); c = c.nextSibling()) {
        if (c.isText()) {
            c.toText().setData(text);
            return;
        }
    }
    element.appendChild(doc_.createTextNode(text));
}

void HfData2File::setItemString(QDomElement element, const char* text) {
    setItemText(element, QString::fromUtf8(text));
}

QString HfData2File::doubleText(double value) { return item::numberText(value); }

QString HfData2File::vectorText(double x, double y, double z) { return item::numbersText(DVect3(x, y, z)); }

void HfData2File::setItemDouble(QDomElement element, double value) { setItemText(element, doubleText(value)); }

void HfData2File::setItemInt(QDomElement element, int value) { setItemText(element, QString::number(value)); }

// The unsigned overload keeps values above 2147483647 positive; 3000000000 passed through
// setItemInt would come out negative.
void HfData2File::setItemUInt(QDomElement element, unsigned int value) { setItemText(element, QString::number(value)); }

void HfData2File::setItemVector(QDomElement element, double x, double y, double z) {
    setItemText(element, vectorText(x, y, z));
}

void HfData2File::setItemDistribution(QDomElement item, const Distribution& distribution) {
    // This changes only the item's own text, so the child items are still there for the loop
    // below. The loop fills children that exist and adds none: without a "std deviation" child the
    // spread is not written.
    setItemDouble(item, distribution.val());
    for (QDomElement c = item.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        const QString name = c.attribute(QStringLiteral("name"));
        if (name == QLatin1String("std deviation"))
            setItemDouble(c, distribution.stdDev());
        else if (name == QLatin1String("distribution"))
            setItemText(c, distribution.distribution());
    }
}

QDomElement HfData2File::appendDoubleItem(QDomNode parent, const QString& tag, const QString& itemName, double value) {
    QDomElement e = doc_.createElement(tag);
    // Attaching before filling works because e and the node in the tree are the same shared
    // object; changes a caller makes through the returned element reach the document too.
    parent.appendChild(e);
    e.setAttribute(QStringLiteral("name"), itemName);
    setItemDouble(e, value);
    return e;
}

QDomElement HfData2File::appendIntItem(QDomNode parent, const QString& tag, const QString& itemName, int value) {
    QDomElement e = doc_.createElement(tag);
    parent.appendChild(e);
    e.setAttribute(QStringLiteral("name"), itemName);
    setItemInt(e, value);
    return e;
}

QDomElement HfData2File::appendStringItem(QDomNode parent, const QString& tag, const QString& itemName,
                                          const char* value) {
    QDomElement e = doc_.createElement(tag);
    parent.appendChild(e);
    e.setAttribute(QStringLiteral("name"), itemName);
    setItemText(e, QString::fromUtf8(value));
    return e;
}

} // namespace morvellattice
