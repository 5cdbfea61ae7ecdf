#pragma once
// The parsed tree of one project file with the cursor the readers share.
// The caller builds the tree into root (DbWriter on &root, XmlReader), sets
// version from the reader and runs the readers; the cursor's pointers stay
// valid because nothing adds nodes while the readers walk the tree.
// Texts pass through the cursor unchanged (UTF-8 end to end).
// Used on its caller's thread; one reading at a time.

#include "project/Data.h"
#include "project/IDataBase.h"

#include "gorsk/Vector.h"

#include <QHash>
#include <QObject>
#include <QVector>

namespace morvellattice {

class BatchSimulation;
class ModelData;
struct PostProcess;

class DataBase : public QObject, public IDataBase {
    Q_OBJECT

public:
    explicit DataBase(QObject* parent = nullptr);
    ~DataBase() override;

    Data root;
    QString version;

    void reset() override;
    bool enter(const QString& name) override;
    bool leave() override;
    bool next() override;
    bool find(const QString& name, QString& value, QString& type) override;
    void value(QString& out) override;
    void name(QString& out) override;
    void type(QString& out) override;

    // ---- Batch simulation page (DataBaseBatchSimulationPage.cpp) ----
    // Reads the page "batch simulation" below the model node "data" (the
    // cursor's node, where it stands again on return) into batch: the saved
    // files' folder and base name and one step per group of "properties"
    // whose name contains "batch" (case-sensitive); a group holding a
    // "prototype" child is the template row and is dropped. Items a step
    // leaves out take the defaults of BatchSimulationData, with a mechanical
    // flag on and, from model (null: the description's defaults), the time
    // unit, the aperture-change switch and the resolution domains. Returns
    // one message when the page or its "properties" is missing (the batch
    // is then left as it was), one warning when a step switches resolution
    // domains on without domains of its own, else nothing.
    QStringList populateBatchSimulationPage(ModelData* model, BatchSimulation& batch);
    // Applies item to target when its name is a post-processing item and
    // returns true; false leaves everything unchanged. The lower and upper
    // extent items go into extent, which the caller stores into
    // outputMcGridExtent after the last item (start it as DCube(): empty).
    static bool readPostProcessItem(PostProcess& target, const Data& item, DCube& extent);

    // The node the cursor stands on; the page readers walk its children.
    Data* currentNode() const { return cursor.last(); }

    Data* addChild(const QString& name, KW::Type type, const QString& value) {
        return root.addChild(name, type, value);
    }
    Data* findChild(const QString& name) { return root.child(name); }
    // Empties the tree (root cleared as Data::clear does) and puts the
    // cursor back on the root.
    void resetDataBase();
    // Adds to node a distribution item from flat name -> text entries: a
    // KW::Double child named name valued entries[key], a child "std
    // deviation" valued entries[key + "_stddev"] and a KW::List child
    // "distribution" valued entries[key + "_distrib"] carrying the attribute
    // child "table" = "distribution". Absent entries give empty values.
    static void addDistribution(Data* node, const QString& name, const QString& key,
                                const QHash<QString, QString>& entries);

private:
    // Path from root (always first) to the current node (last).
    QVector<Data*> cursor;
};

} // namespace morvellattice
