/*
 * Connects a function name held by a kernel element with a text field and a selectable list. A
 * name picked in the list goes through setFunctionName to the element; the element's own signal
 * then comes back queued, is passed on as functionNameChanged and updates both controls. Functions
 * defined later arrive through onSymbolAdded, which checks the symbol before the list grows.
 */
#include "brandol/GuiRangeElementQuill.h"

#include "brandol/TextList.h"
#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/ProgramAccess.h"
#include "morvel/IProgram.h"
#include "morvel/IQuill.h"
#include "vessik/IRangeElement.h"
#include "vessik/IRangeElementQuill.h"

#include <QHBoxLayout>
#include <QLayout>

namespace morvel3d {

namespace {

constexpr int functionKind = 2;

morvel::IQuill* quillOf(morvel::IProgram* program) { return morvel::findInterface<morvel::IQuill>(program); }

} // namespace

// The cast gives null for a null element or one of another type, and the name methods test for
// that.
GuiRangeElementQuill::GuiRangeElementQuill(IRangeElement* element, QObject* parent)
    : GuiRangeElement(element, parent), quillElement_(dynamic_cast<IRangeElementQuill*>(element)) {
    // The element is reached as a bare QObject, so the signals are matched by text at run time and
    // their signatures must stay identical on both sides.
    if (element && element->getQObject())
        connect(element->getQObject(), SIGNAL(functionNameChanged(QString)), this, SIGNAL(functionNameChanged(QString)),
                Qt::QueuedConnection);
}

GuiRangeElementQuill::~GuiRangeElementQuill() = default;

GuiRangeElement* GuiRangeElementQuill::create(IRangeElement* element, QObject* parent) const {
    return new GuiRangeElementQuill(element, parent);
}

QString GuiRangeElementQuill::getFunctionName() const {
    return quillElement_ ? quillElement_->getFunctionName() : QString();
}

void GuiRangeElementQuill::setFunctionName(const QString& name) {
    // Emits nothing itself: functionNameChanged follows only when the element reports the change.
    if (quillElement_) quillElement_->setFunctionName(name);
}

QStringList GuiRangeElementQuill::getFunctionNames() {
    if (!ProgramAccess::instance()) return {};
    ClaimProgram claim;
    const morvel::IQuill* quill = quillOf(claim.program());
    return quill ? quill->getSymbolNames(true, functionKind) : QStringList();
}

void GuiRangeElementQuill::addControls(QWidget* parent) {
    GuiRangeElement::addControls(parent);
    const QString current = getFunctionName();
    auto* name = new AttributeWidget(QStringLiteral("Name"), parent);
    name->setWhatsThis(QStringLiteral("Specifies\\indicates the name of the item"));
    name->addTextTool(current);
    name->textConnect(this, SLOT(setFunctionName(QString)), SIGNAL(functionNameChanged(QString)));
    if (ProgramAccess::instance()) {
        ClaimProgram claim;
        morvel::IQuill* quill = quillOf(claim.program());
        // The flag keeps a second addControls call from connecting again, which would deliver each
        // new symbol twice. It stays false while there is no interpreter, so a later call can
        // still connect.
        if (!symbolsConnected_ && quill && quill->getQObject()) {
            connect(quill->getQObject(), SIGNAL(addedSymbol(QString)), this, SLOT(onSymbolAdded(QString)),
                    Qt::QueuedConnection);
            symbolsConnected_ = true;
        }
    }
    auto* holder = new QWidget(name);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Indents the list by 16 pixels beyond the field's left margin: a margin of 9 gives 25, and no
    // layout gives 16.
    row->addSpacing(name->layout() ? name->layout()->contentsMargins().left() + 16 : 16);
    auto* list = new TextList(false, holder);
    row->addWidget(list);
    list->addEntries(getFunctionNames(), true);
    // the current name once, also when the kernel does not list it
    if (!current.isEmpty() && !list->entries().contains(current)) list->addEntry(current, true);
    // Selected only after the entries are in and before entrySelected is connected, so building
    // the list does not write to the element.
    list->selectEntry(current);
    connect(list, &TextList::entrySelected, this, [this](const QString& text, bool) { setFunctionName(text); });
    connect(this, &GuiRangeElementQuill::functionNameChanged, list, &TextList::selectEntry);
    // With the list as context, the connection ends when the list is destroyed and the captured
    // pointer is not used afterwards.
    connect(this, &GuiRangeElementQuill::addFunctionNameToList, list,
            [list](const QString& n) { list->addEntry(n, true); });
    name->addContentWidget(holder);
    name->setOpen(true);
}

void GuiRangeElementQuill::onSymbolAdded(const QString& name) {
    if (name.isEmpty() || !ProgramAccess::instance()) return;
    ClaimProgram claim;
    const morvel::IQuill* quill = quillOf(claim.program());
    // The signal's name comes without the prefix: "check" is looked up as "@check" but added to
    // the list as "check".
    const morvel::IQuillSymbol* symbol = quill ? quill->findSymbol(QStringLiteral("@") + name) : nullptr;
    if (!symbol || !symbol->isValid() || symbol->getKind() != functionKind) return;
    // Released before emitting, so directly connected slots do not run under this claim; symbol is
    // not used from here on.
    claim.release();
    emit addFunctionNameToList(name);
}

} // namespace morvel3d
