// The editor of a scripting-function range element: its name field and
// function list, the names it hands to the element, and the functions the
// kernel defines while it is shown.

#include "brandol/GuiRangeElementQuill.h"
#include "brandol/TextList.h"
#include "cassel/AttributeWidget.h"
#include "morvel/IQuill.h"
#include "vessik/IRangeElement.h"
#include "vessik/IRangeElementQuill.h"

#include "FakeProgram.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMap>

namespace {

using namespace morvel3d;

// FunctionElement inherits two interfaces and carries no signals itself, so this object raises
// them; getQObject hands it out, and the editor has only that QObject to connect to.
class NameSignals : public QObject {
    Q_OBJECT
signals:
    void functionNameChanged(const QString& name);
};

class FunctionElement : public IRangeElement, public IRangeElementQuill {
public:
    QString getName() const override { return QStringLiteral("Quill"); }
    bool getNot() const override { return false; }
    void setNot(bool) override {}
    IRangeElement* create() const override { return new FunctionElement; }
    void copy(const IRangeElement*) override {}
    void destroy() override { delete this; }
    QObject* getQObject() override { return &signals_; }
    bool contains(const morvel::IThing*) const override { return true; }
    QString getFunctionName() const override { return name_; }
    void setFunctionName(const QString& name) override {
        // A repeated name returns before the emit, so when the editor writes back a name the
        // element already holds, no further signal goes out and the exchange ends.
        if (name == name_) return;
        name_ = name;
        emit signals_.functionNameChanged(name);
    }
    QString name_ = QStringLiteral("mine");
    NameSignals signals_;
};

class SymbolSignals : public QObject {
    Q_OBJECT
signals:
    void addedSymbol(const QString& name);
};

struct Symbol : morvel::IQuillSymbol {
    // With this as the only constructor a Symbol can't be made without arguments, so entries go
    // into the map with insert; the map's operator[] would need a default value and wouldn't
    // compile.
    Symbol(bool valid, int kind) : valid(valid), kind(kind) {}
    bool isValid() const override { return valid; }
    int getKind() const override { return kind; }
    bool valid;
    int kind;
};

struct Quill : FakeQuill {
    QObject* getQObject() override { return &signals_; }
    // Answers for kind 2 alone. An editor asking for another kind would get an empty list, and the
    // two cut names would be missing below.
    QStringList getSymbolNames(bool, int kind) const override {
        return kind == 2 ? QStringList{"pressure_cut", "depth_cut"} : QStringList();
    }
    // The result points at the map's own entry, so it holds only as long as that entry does; a
    // name without an entry gives null.
    const morvel::IQuillSymbol* findSymbol(const QString& name) const override {
        auto it = symbols.find(name);
        return it == symbols.end() ? nullptr : &it.value();
    }
    // Keys carry a leading @ while addedSymbol sends the bare name, so shear_cut is found only
    // when looked up as @shear_cut.
    QMap<QString, Symbol> symbols;
    SymbolSignals signals_;
};

TextList* listIn(QWidget& page) { return page.findChild<TextList*>(); }

TEST(GuiRangeElementQuillTest, ListsTheFunctionsAndHandsTheChosenNameOn) {
    FakeProgram program;
    Quill quill;
    program.offer<morvel::IQuill>(&quill);
    ProgramInAccess held(&program);
    // Lives on the stack although destroy deletes the object, so nothing in this test may call
    // destroy on it.
    FunctionElement element;
    // Has no element of its own and serves only as the factory whose create makes the editor for
    // the real element.
    GuiRangeElementQuill prototype(nullptr, nullptr);
    std::unique_ptr<GuiRangeElement> editor(prototype.create(&element, nullptr));
    ASSERT_NE(nullptr, dynamic_cast<GuiRangeElementQuill*>(editor.get()));
    auto* quillEditor = static_cast<GuiRangeElementQuill*>(editor.get());
    EXPECT_EQ(QStringLiteral("mine"), quillEditor->getFunctionName());

    QWidget page;
    quillEditor->addControls(&page);
    TextList* list = listIn(page);
    ASSERT_NE(nullptr, list);
    // The kernel's names keep their own order, unsorted, and the element's current name is added
    // at the end because the kernel doesn't list it.
    EXPECT_EQ(QStringList({"pressure_cut", "depth_cut", "mine"}), list->entries());
    EXPECT_EQ(QStringLiteral("mine"), list->currentItem()->text());

    // Raising the list's signal by hand takes the place of a user's choice; the name must reach
    // the element at once, before any event is processed.
    emit list->entrySelected("depth_cut", true);
    EXPECT_EQ(QStringLiteral("depth_cut"), element.getFunctionName());
    QCoreApplication::processEvents(); // the element's change comes back queued
    EXPECT_EQ(QStringLiteral("depth_cut"), list->currentItem()->text());

    // defined later: only functions join the list, once per definition
    quill.symbols.insert("@shear_cut", Symbol(true, 2));
    quill.symbols.insert("@limit", Symbol(true, 1));
    quill.symbols.insert("@stale", Symbol(false, 2));
    QWidget again;
    quillEditor->addControls(&again); // a second set of controls connects nothing more
    // Of the five, shear_cut alone is both valid and of kind 2: limit has kind 1, stale is
    // invalid, and neither the empty name nor unknown has an entry.
    for (const char* n : {"shear_cut", "limit", "stale", "", "unknown"})
        emit quill.signals_.addedSymbol(n);
    QCoreApplication::processEvents();
    EXPECT_EQ(QStringList({"pressure_cut", "depth_cut", "mine", "shear_cut"}), list->entries());
    // Both lists belong to the one editor, so a single definition must show up once in each.
    EXPECT_EQ(1, listIn(again)->entries().count("shear_cut"));
}

TEST(GuiRangeElementQuillTest, AnOtherElementShowsNoNameAndTakesNone) {
    // Implements IRangeElement without IRangeElementQuill, so the editor finds no function name to
    // read or write; destroy does nothing because the object is a local.
    struct Plain : IRangeElement {
        QString getName() const override { return "Box"; }
        bool getNot() const override { return false; }
        void setNot(bool) override {}
        IRangeElement* create() const override { return nullptr; }
        void copy(const IRangeElement*) override {}
        void destroy() override {}
        bool contains(const morvel::IThing*) const override { return true; }
    } plain;
    GuiRangeElementQuill editor(&plain, nullptr);
    EXPECT_TRUE(editor.getFunctionName().isEmpty());
    // The name is dropped without an error, as there is nowhere to store it.
    editor.setFunctionName("anything");
    EXPECT_TRUE(editor.getFunctionName().isEmpty());
    QWidget page;
    editor.addControls(&page);
    EXPECT_TRUE(listIn(page)->entries().isEmpty()) << "no program: no functions";
}

} // namespace

#include "GuiRangeElementQuillTest.moc"
