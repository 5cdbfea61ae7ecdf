/*
 * Gives the value input the type picked in the combo box and shows the input's filtered result in
 * a label; setResult works apart from both, on variables handed to it by the caller.
 */
#include "TestDialog.h"

#include "MorvelApplication.h"
#include "PlotPage.h"

#include "brandol/Interface.h"
#include "brandol/QUILLInput.h"

#include "gorsk/Variant.h"

#include "ui_TestDialog.h"

namespace morvel3d {

TestDialog::TestDialog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TestDialog>()) {
    ui_->setupUi(this);
    // setCurrentIndex does not emit activated, so the input's type has to be set by hand here as
    // well; entry 3 is Vect2 in typeCode's table.
    ui_->type->setCurrentIndex(3);
    ui_->input->setType(Variant::Vect2, true);
    connect(ui_->type, QOverload<int>::of(&QComboBox::activated), this, &TestDialog::setType);
    connect(ui_->input, &QUILLInput::filteredResult, ui_->result, &QLabel::setText);
}

TestDialog::~TestDialog() = default;

QUILLInput* TestDialog::input() const { return ui_->input; }

// The combo box index is used as it is, so the table must keep the order of the entries.
int TestDialog::typeCode(int i) {
    static const int codes[6] = {Variant::Bool,  Variant::Int,   Variant::Double,
                                 Variant::Vect2, Variant::Vect3, Variant::String};
    return i >= 0 && i < 6 ? codes[i] : Variant::Vect2;
}

void TestDialog::setType(int i) { ui_->input->setType(typeCode(i), true); }

void TestDialog::setResult(const QString& text, const QStringList& names, const QStringList& init,
                           const QList<int>& types) {
    QWidget* centre = Application::global_ ? Application::global_->getCenterWidget() : nullptr;
    if (!Interface::createQuill(names, init, types, centre)) return;
    Interface::pushCommand(formatQStringMessage(QStringLiteral(";;; Result is %1"), text));
}

} // namespace morvel3d
