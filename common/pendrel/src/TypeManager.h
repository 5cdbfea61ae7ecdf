#pragma once
// The program's type manager: the library's types and the kernel's labels,
// whose position and properties are read from the kernel's label list
// under a program claim; its information boxes have a back button
// (InformationBoxHistory). The kernel's type identifiers of labels,
// histories and tables are asked under a claim and kept, and so is a
// program's answer that it offers no such list (identifier 0), until
// forgetTypes; a claim that fails or finds no program is asked again at
// the next call. While the label type is 0, a pick of type 0 counts as a
// label.

#include "cassel/TypeManagerBase.h"

namespace morvel3d {

class TypeManager : public TypeManagerBase {
    Q_OBJECT

public:
    explicit TypeManager(QObject* parent = nullptr);
    ~TypeManager() override;

    bool supportsPosition(unsigned type) const override;
    bool supportsQuery(unsigned type) const override;
    // A label's position, (0, 0, 0) when it cannot be reached.
    DVect3 getPosition(const PickObject& pick) const override;
    // A label: a box of its type, position, end, arrow, text and
    // identifier, shown modally; nothing when it cannot be reached.
    void query(QWidget* parent, const PickObject& pick) override;
    InformationBox* createInformationBox(QWidget* parent) override;

    static unsigned getLabelType();
    static unsigned getHistoryType();
    static unsigned getTableType();
    // Forgets the kept identifiers (another kernel program).
    static void forgetTypes();
};

} // namespace morvel3d
