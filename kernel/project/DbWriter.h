#pragma once
// The sink that builds a Data tree under a given root node: the first
// element becomes the root itself, every further element a child of the
// innermost open one, its attributes leading children of type
// KW::Attribute. Every element node keeps the writer's source line.

#include "project/Data.h"
#include "project/DataWriter.h"

namespace morvellattice {

class DbWriter : public DataWriter {
    Q_OBJECT

public:
    // root belongs to the caller and must outlive the writer; parent is
    // accepted and not used.
    explicit DbWriter(Data* root, QObject* parent = nullptr);

    // False (with errstr set) when no element is open to take the child:
    // an element after the outermost one has closed.
    bool startElement(const QString& name, KW::Type type, const QVector<attr_t>& attributes) override;
    // Sets the innermost open node's value and closes it; the closing
    // element's name is not checked. False when no element is open.
    bool closeElement(const QString& value) override;
    const QString& errstr() const override { return errorText; }

private:
    bool started = false;
    QString errorText;
    // Open nodes, innermost last; the root from construction on. Children
    // are added only to the innermost node, so the pointers stay valid.
    QVector<Data*> openNodes;
};

} // namespace morvellattice
