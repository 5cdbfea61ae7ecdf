/*
 * Edits a GuiRange in place, with a copy taken at construction for Cancel. RangeControl shows the
 * range and reports the selected element, for which an editor from the registry fills the
 * attributes page; changes come back as signals of the range or the editor and are passed on as
 * regenerate or render requests. While the range-specific plot is exclusive, range changes do not
 * ask for a regenerate at once: modified_ holds the request until OK or until that plot is
 * switched off. The dialog does not own the range and deletes itself when the range is destroyed.
 */
#include "RangeDialog.h"

#include "RangeControl.h"
#include "RangeDialogHeader.h"
#include "RangeElementInitializationEvent.h"
#include "RangeElementList.h"

#include "brandol/Application.h"
#include "brandol/DisplayTargetRange.h"
#include "brandol/GuiRangeElement.h"
#include "brandol/GuiRangeElementMenu.h"
#include "brandol/GuiRangeElementRegistry.h"
#include "brandol/GuiRangeListMenu.h"
#include "cassel/AttributeWidget.h"
#include "cassel/GuiRange.h"
#include "cassel/ProgramAccess.h"
#include "morvel/IProgram.h"
#include "vessik/IRange.h"
#include "vessik/IRangeElement.h"
#include "vessik/IRangeList.h"

#include "ui_RangeDialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

namespace morvel3d {

// One action serves all dialogs, so the choice carries over from one to the next. When its owner
// destroys it, the destroyed handler sets the pointer to null and the next dialog creates a new
// one.
QAction* RangeDialog::defaultFromViewAction_ = nullptr;

namespace {

const char* recursiveText = "This would create a recursively named range!\nRemove the named range element causing "
                            "recursion,\nor rename the range.";

// The action's checked state picks the picture: on while checked, off otherwise.
QIcon onOffIcon(const QString& on, const QString& off) {
    QIcon icon;
    icon.addPixmap(QPixmap(on), QIcon::Normal, QIcon::On);
    icon.addPixmap(QPixmap(off), QIcon::Normal, QIcon::Off);
    return icon;
}

// Null without a program; the cast relies on the looked-up name standing for an IRangeList.
IRangeList* projectRanges(morvel::IProgram* program) {
    return program ? static_cast<IRangeList*>(program->findInterface(QStringLiteral("RangeListProject"))) : nullptr;
}

} // namespace

RangeDialog::RangeDialog(IView* view, GuiRange* range, const QVariant& rangePlotItemData, const QString& title,
                         QWidget* parent)
    : QFrame(parent), ui_(std::make_unique<Ui::RangeDialog>()), range_(range), backupRange_(new GuiRange), view_(view),
      rangePlotItemData_(rangePlotItemData) {
    ui_->setupUi(this);
    // The restore point for cancelSlot and resetSlot; it is not refreshed while the dialog is
    // open.
    if (range) *backupRange_ = *range;
    if (range) connect(range, &QObject::destroyed, this, &RangeDialog::abortSlot);

    displayTarget_ = new DisplayTargetRange(range, rangePlotItemData, nullptr);
    connect(displayTarget_, &DisplayTargetRange::usePlotItemChanged, this, &RangeDialog::exclusiveRenderChanged);

    if (!defaultFromViewAction_) {
        QObject* owner =
            Application::global_ ? static_cast<QObject*>(Application::global_->getCenterWidget()) : nullptr;
        // Without a centre widget the application object owns the action, so that it still
        // outlives a single dialog.
        if (!owner) owner = QCoreApplication::instance();
        defaultFromViewAction_ = new QAction(owner);
        defaultFromViewAction_->setIcon(
            onOffIcon(QStringLiteral(":/Icons/usedefault_on.png"), QStringLiteral(":/Icons/usedefault_off.png")));
        defaultFromViewAction_->setCheckable(true);
        defaultFromViewAction_->setToolTip(QStringLiteral(
            "Default values for geometric ranges are calculated based on the current view rather than the entire "
            "model."));
        defaultFromViewAction_->setChecked(true);
        connect(defaultFromViewAction_, &QObject::destroyed, [] { defaultFromViewAction_ = nullptr; });
    }
    rangeSpecificAction_ = new QAction(this);
    rangeSpecificAction_->setIcon(
        onOffIcon(QStringLiteral(":/Icons/rangespecific_on.png"), QStringLiteral(":/Icons/rangespecific_off.png")));
    rangeSpecificAction_->setCheckable(true);
    rangeSpecificAction_->setToolTip(
        QStringLiteral("Replace current view with Range specific plot when editing Ranges."));
    // Checked before toggled is connected, so the initial state does not call setUsePlotItem.
    rangeSpecificAction_->setChecked(displayTarget_->getUsePlotItem());
    connect(rangeSpecificAction_, &QAction::toggled, displayTarget_, &DisplayTargetRange::setUsePlotItem);
    rangeSpecificAction_->setEnabled(displayTarget_->getPlotItem() != nullptr);

    header_ = new RangeDialogHeader(title, defaultFromViewAction_, rangeSpecificAction_, this);
    control_ = new RangeControl(range, this);
    ui_->layout->insertWidget(0, header_);
    ui_->layout->insertWidget(1, control_);
    ui_->layout->setStretchFactor(ui_->tabs, 1);
    connect(ui_->buttonBox, &QDialogButtonBox::accepted, this, &RangeDialog::okSlot);
    connect(ui_->buttonBox, &QDialogButtonBox::rejected, this, &RangeDialog::cancelSlot);

    attributes_ = new AttributeWidgetContainer(ui_->attributesPage);
    attributes_->setFrameStyle(0);
    ui_->attributesLayout->insertWidget(0, attributes_, 1);
    connect(ui_->defaultButton, &QPushButton::clicked, this, &RangeDialog::defaultCurrentElement);
    connect(ui_->resetButton, &QPushButton::clicked, this, &RangeDialog::resetCurrentElement);
    elementMenu_ = new GuiRangeElementMenu(ui_->elementsPage);
    ui_->elementsLayout->addWidget(elementMenu_);
    connect(elementMenu_, &GuiRangeElementMenu::selected, this, &RangeDialog::addElement);
    namedMenu_ = new GuiRangeListMenu(ui_->namedPage);
    ui_->namedLayout->addWidget(namedMenu_);
    connect(namedMenu_, &GuiRangeListMenu::selected, this, &RangeDialog::copyFromNamed);
    ui_->tabs->setCurrentWidget(ui_->elementsPage);

    connect(control_, &RangeControl::unionChanged, range, &GuiRange::setUnion);
    connect(control_, &RangeControl::nameChanged, range, &GuiRange::setName);
    connect(control_, &RangeControl::selectedRangeElementChanged, this, &RangeDialog::selectedRangeElementChanged);
    connect(control_, &RangeControl::saveNamedRange, this, &RangeDialog::saveNamedRange);
    if (range) {
        connect(range, &GuiRange::unionChanged, control_, &RangeControl::setUnion);
        connect(range, &GuiRange::unionChanged, this, &RangeDialog::rangeChanged);
        connect(range, &GuiRange::nameChanged, control_, &RangeControl::setName);
        connect(range, &GuiRange::elementChanged, this, &RangeDialog::setElement);
        // The editor points at an element that the range may be about to replace or remove, so it
        // has to go before the change, not after it.
        connect(range, &GuiRange::aboutToChangeElements, this, &RangeDialog::dropElement);
        connect(range, &GuiRange::elementListChanged, control_, &RangeControl::regenerateList);
        connect(range, &GuiRange::elementListChanged, this, &RangeDialog::rangeChanged);
    }
}

RangeDialog::~RangeDialog() {
    // Keeps dropElement away from the page widgets should a signal reach it during destruction.
    closing_ = true;
    if (displayTarget_) {
        // Receivers are told while the target still exists, so that they can let go of it.
        emit deleteDisplayTarget(displayTarget_);
        delete displayTarget_; // null when the page's answer deleted it
    }
    // the editor goes before the elements it may still point at
    if (currentElement_) currentElement_->disconnect(this);
    delete currentElement_;
    currentElement_ = nullptr;
    // The backup element is given back through destroy(), not delete, as in releaseElement.
    if (elementBackup_) elementBackup_->destroy();
    delete backupRange_;
}

QTabWidget* RangeDialog::tabs() const { return ui_->tabs; }
QWidget* RangeDialog::attributesPage() const { return ui_->attributesPage; }
QPushButton* RangeDialog::defaultButton() const { return ui_->defaultButton; }
QPushButton* RangeDialog::resetButton() const { return ui_->resetButton; }

// The fixed width of 10 keeps wide contents from asking for a wide dialog; the height is still
// that of the contents.
QSize RangeDialog::sizeHint() const { return QSize(10, QFrame::sizeHint().height()); }
QSize RangeDialog::minimumSizeHint() const { return QSize(10, QFrame::minimumSizeHint().height()); }

DisplayTarget* RangeDialog::getDisplayTarget() const { return displayTarget_; }

bool RangeDialog::defaultFromView() { return defaultFromViewAction_ && defaultFromViewAction_->isChecked(); }

bool RangeDialog::exclusive() const { return displayTarget_ && displayTarget_->isExclusive(); }

// The display target is told to rescan in either mode; the regenerate request goes out only if the
// target is not exclusive.
void RangeDialog::announceRangeChange() {
    if (displayTarget_) displayTarget_->scanRequired();
    if (!exclusive()) emit regenerateRequired();
}

void RangeDialog::rangeChanged() {
    if (restoring_) return; // the restore is announced once, after it
    announceRangeChange();
    modified_ = true;
}

void RangeDialog::setElement(IRangeElement* element, int) {
    if (!element) return;
    // While the editor suppresses regeneration, a change costs one render request and leaves
    // modified_ as it is.
    if (suppress_) {
        emit renderRequired();
        return;
    }
    announceRangeChange();
    modified_ = true;
}

void RangeDialog::suppressRegenerate(bool on) { suppress_ = on; }

void RangeDialog::setUnion(bool on) {
    if (range_) range_->setUnion(on);
}

void RangeDialog::okSlot() {
    const IRange* kernel = range_ ? range_->getIRange() : nullptr;
    if (kernel && kernel->isRecursive()) {
        QMessageBox::warning(this, Application::getDialogTitle(), QString::fromLatin1(recursiveText), QMessageBox::Ok);
        // The dialog stays open with the range unchanged, so the user can correct it and press OK
        // again.
        return;
    }
    // In exclusive mode the earlier changes asked for no regenerate, so it is requested now;
    // otherwise announceRangeChange has asked already.
    if (exclusive() && modified_) emit regenerateRequired();
    emit renderRequired();
    // Deferred, since the call comes from a button that belongs to the dialog.
    deleteLater();
}

void RangeDialog::cancelSlot() {
    if (!exclusive() && modified_) emit regenerateRequired();
    restore();
    deleteLater();
}

void RangeDialog::resetSlot() { restore(); }

void RangeDialog::restore() {
    // Without the flag, signals raised by the assignment could ask for a regenerate partway
    // through the copy.
    restoring_ = true;
    if (range_) *range_ = *backupRange_;
    restoring_ = false;
    announceRangeChange();
    modified_ = false;
}

void RangeDialog::abortSlot() {
    // Cleared first, as the range is already being destroyed and nothing that follows may reach
    // it.
    range_ = nullptr;
    dropElement();
    // Deleted at once and not later, so no further event reaches a dialog without its range; no
    // member may be used after this line.
    delete this;
}

void RangeDialog::exclusiveRenderChanged(bool on) {
    if (!displayTarget_) return;
    // Leaving the range-specific plot brings back a view that has not followed the changes made
    // meanwhile, so their regenerate is requested now.
    if (!on && displayTarget_->getPlotItem() && modified_) emit regenerateRequired();
    emit renderRequired();
}

void RangeDialog::clearAttributes() {
    // the widgets may be the ones whose signal led here: they go later
    QWidget* content = attributes_->box()->content();
    // The container is still hidden on return; both callers show it again when the page is ready.
    content->hide();
    for (QWidget* w : content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        w->hide();
        w->setParent(nullptr);
        w->deleteLater();
    }
}

// The display target lets go of the editor before the editor is queued for deletion, and the
// disconnect stops signals it could still send until then. Afterwards both pointers are null, so a
// second call does no harm.
void RangeDialog::releaseElement() {
    if (displayTarget_) displayTarget_->setGuiRangeElement(nullptr);
    if (currentElement_) {
        currentElement_->disconnect(this);
        currentElement_->deleteLater();
        currentElement_ = nullptr;
    }
    if (elementBackup_) elementBackup_->destroy();
    elementBackup_ = nullptr;
}

void RangeDialog::dropElement() {
    // The range's signals can come while nothing is selected; the page and its buttons are then
    // left as they are.
    if (!currentElement_ && !elementBackup_) return;
    releaseElement();
    if (closing_) return;
    clearAttributes();
    attributes_->box()->content()->show();
    ui_->defaultButton->setEnabled(false);
    ui_->resetButton->setEnabled(false);
}

void RangeDialog::selectedRangeElementChanged(IRangeElement* element) {
    releaseElement();
    if (element) {
        elementBackup_ = element->create();
        // Copied before the editor exists, so the backup holds the values from the moment of
        // selection, for resetCurrentElement.
        if (elementBackup_) elementBackup_->copy(element);
        if (GuiRangeElementRegistry::global_)
            currentElement_ = GuiRangeElementRegistry::global_->createGuiRangeElement(element, this);
    }
    if (displayTarget_) displayTarget_->setGuiRangeElement(currentElement_);
    // Still null without a registry or when the registry returns no editor; the elements page is
    // then shown, as for no selection.
    if (currentElement_) {
        currentElement_->setRangeType(range_ ? range_->getType() : 0);
        connect(currentElement_, &GuiRangeElement::suppressRegenerate, this, &RangeDialog::suppressRegenerate);
        connect(currentElement_, &GuiRangeElement::regenerateRequired, this, &RangeDialog::rangeChanged);
    }
    emit renderRequired();
    // The old controls go before addControls runs; in the other order the new ones would be
    // removed with them.
    clearAttributes();
    if (currentElement_) {
        ui_->tabs->setCurrentWidget(ui_->attributesPage);
        currentElement_->addControls(attributes_->box()->content());
        ui_->resetButton->setEnabled(true);
        ui_->defaultButton->setEnabled(currentElement_->usesDefaultButton());
    } else {
        ui_->tabs->setCurrentWidget(ui_->elementsPage);
        ui_->resetButton->setEnabled(false);
        ui_->defaultButton->setEnabled(false);
    }
    attributes_->box()->content()->show();
}

void RangeDialog::addElement(const QString& name, const QString& info) {
    if (!range_) return;
    const int index = range_->addElement(name, info);
    // Posted and not done at once, so the selection runs after this call has returned and
    // elementListChanged has had the list rebuilt. The event queue owns the event.
    if (index >= 0) QCoreApplication::postEvent(this, new RangeElementInitializationEvent(index));
}

void RangeDialog::customEvent(QEvent* event) {
    if (event->type() != RangeElementInitializationEvent::eventType) return;
    const auto* init = static_cast<RangeElementInitializationEvent*>(event);
    if (init->index < 0 || !control_) return;
    // Selecting leads through the list's signal to selectedRangeElementChanged, which sets
    // currentElement_ for the new element; the default is therefore calculated after it.
    control_->selectElement(init->index);
    if (currentElement_ && currentElement_->usesDefaultButton()) calculateDefault();
}

void RangeDialog::calculateDefault() {
    if (!currentElement_) return;
    // Held until the method returns, so the program stays claimed while the editor calculates.
    ClaimProgram claim;
    currentElement_->calculateDefault(view_, claim.program(), defaultFromView());
}

void RangeDialog::defaultCurrentElement() { calculateDefault(); }

void RangeDialog::resetCurrentElement() {
    if (!currentElement_) return;
    if (elementBackup_) currentElement_->copy(elementBackup_);
    // Selecting the same element anew rebuilds the controls with the restored values and takes a
    // new backup.
    selectedRangeElementChanged(currentElement_->getElement());
    emit regenerateRequired();
}

void RangeDialog::saveNamedRange() {
    if (!range_ || range_->getName().isEmpty()) return;
    ClaimProgram claim;
    IRangeList* named = projectRanges(claim.program());
    const IRange* kernel = range_->getIRange();
    if (!named || !kernel) return;
    try {
        named->add(*kernel);
    } catch (...) {
        // Released before the message box, whose event loop would otherwise run with the program
        // still claimed.
        claim.release();
        QMessageBox::warning(this, QCoreApplication::applicationName(), QString::fromLatin1(recursiveText),
                             QMessageBox::Ok);
    }
}

void RangeDialog::copyFromNamed(const QString& name) {
    if (!range_) return;
    ClaimProgram claim;
    IRangeList* named = projectRanges(claim.program());
    IRange* kernel = range_->getIRange();
    const IRange* source = named ? named->findRangeWithName(name) : nullptr;
    // Checked before anything is dropped, so an unknown name leaves the editor and the list as
    // they are.
    if (!kernel || !source) return;
    // the copy replaces the elements: the editor lets go of its own first
    dropElement();
    control_->list()->clear();
    // The copy works on the kernel range directly and not through range_, so the list, the union
    // switch and the change announcement are brought up to date by the calls below.
    kernel->copy(*source);
    range_->setName(source->getName());
    control_->regenerateList();
    control_->setUnion(range_->getUnion());
    rangeChanged();
}

} // namespace morvel3d
