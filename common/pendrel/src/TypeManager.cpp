#include "TypeManager.h"

#include "InformationBoxHistory.h"

#include "cassel/ProgramAccess.h"
#include "morvel/IProgram.h"
#include "vessik/IHistoryList.h"
#include "vessik/ILabelList.h"
#include "vessik/ITableList.h"

namespace morvel3d {

namespace {
// A kernel type identifier as far as the program has answered: asked once a
// claimed program said whether it offers the list (id 0 when it does not).
struct KnownType {
    unsigned id = 0;
    bool asked = false;
};
KnownType labelType, historyType, tableType;

// The type identifier of interface T of the claimed program, into cache.
// A claim that fails or finds no program leaves it to be asked again.
template <class T> unsigned cachedType(KnownType* cache) {
    if (cache->id || cache->asked) return cache->id;
    ClaimProgram claim(ProgramAccess::noTimeout);
    if (!claim.granted() || !claim.program()) return 0;
    if (const T* list = morvel::findInterface<T>(claim.program())) cache->id = list->getTypeId();
    cache->asked = true;
    return cache->id;
}

// The label of the pick under a claim; false when it cannot be reached.
bool labelOf(const PickObject& pick, LabelData* label) {
    ClaimProgram claim(ProgramAccess::noTimeout);
    if (!claim.granted()) return false;
    const ILabelList* list = morvel::findInterface<ILabelList>(claim.program());
    return list && list->getLabel(pick.index, label);
}
} // namespace

TypeManager::TypeManager(QObject* parent) : TypeManagerBase(parent) {}

TypeManager::~TypeManager() = default;

unsigned TypeManager::getLabelType() { return cachedType<ILabelList>(&labelType); }
unsigned TypeManager::getHistoryType() { return cachedType<IHistoryList>(&historyType); }
unsigned TypeManager::getTableType() { return cachedType<morvel::ITableList>(&tableType); }

void TypeManager::forgetTypes() { labelType = historyType = tableType = KnownType(); }

bool TypeManager::supportsPosition(unsigned type) const {
    return TypeManagerBase::supportsPosition(type) || type == getLabelType();
}

bool TypeManager::supportsQuery(unsigned type) const {
    return TypeManagerBase::supportsQuery(type) || type == getLabelType();
}

DVect3 TypeManager::getPosition(const PickObject& pick) const {
    if (unsigned(pick.kind) != getLabelType()) return TypeManagerBase::getPosition(pick);
    LabelData label;
    return labelOf(pick, &label) ? label.position : DVect3(0, 0, 0);
}

void TypeManager::query(QWidget* parent, const PickObject& pick) {
    if (unsigned(pick.kind) != getLabelType()) {
        TypeManagerBase::query(parent, pick);
        return;
    }
    LabelData label;
    if (!labelOf(pick, &label)) return;
    // the claim is not held while the box waits for the user
    InformationBox box(parent);
    box.addEntry(tr("Type:"), tr("Label"));
    box.addVector(tr("Position:"), label.position);
    box.addVector(tr("End:"), label.end);
    box.addEntry(tr("Arrow:"), label.arrow ? QStringLiteral("on") : QStringLiteral("off"));
    box.addEntry(tr("Text:"), label.text);
    box.addEntry(tr("ID:"), QString::number(label.id));
    box.exec();
}

InformationBox* TypeManager::createInformationBox(QWidget* parent) { return new InformationBoxHistory(parent); }

} // namespace morvel3d
