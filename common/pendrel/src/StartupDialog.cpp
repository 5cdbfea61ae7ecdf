/*
 * Offers the ways to start and keeps the answer as a number from 1 to 4. A button's slot sets the
 * number before it closes the dialog, and the destructor stores it, so the next dialog can preset
 * the same button.
 */
#include "StartupDialog.h"

#include "MorvelApplication.h"

#include "ui_StartupDialog.h"

#include <QSettings>

namespace morvel3d {

StartupDialog::StartupDialog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::StartupDialog>()) {
    ui_->setupUi(this);
    QSettings settings;
    choice_ = settings.value(QStringLiteral("startup/last"), 3).toInt();
    const int h = fontMetrics().height();
    ui_->leftSpace->changeSize(5 * h, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    ui_->rightSpace->changeSize(5 * h, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    ui_->gap->changeSize(0, h, QSizePolicy::Minimum, QSizePolicy::Fixed);
    connect(ui_->mostRecent, &QPushButton::clicked, this, &StartupDialog::setMostRecent);
    connect(ui_->open, &QPushButton::clicked, this, &StartupDialog::setOpen);
    connect(ui_->startNew, &QPushButton::clicked, this, &StartupDialog::setStartNew);
    connect(ui_->cancel, &QPushButton::clicked, this, &StartupDialog::reject);
    connect(ui_->doNotShow, &QCheckBox::toggled, this, &StartupDialog::doNotShow);
    // The order is tied to the numbers the slots set: choice 1 is buttons[0], choice 4 is
    // buttons[3].
    QPushButton* buttons[4] = {ui_->mostRecent, ui_->open, ui_->startNew, ui_->cancel};
    // An auto-default button would become the default on getting the focus and displace the
    // remembered one.
    for (QPushButton* b : buttons)
        b->setAutoDefault(false);
    // Also guards the array index; any other stored number presets no button.
    if (choice_ >= 1 && choice_ <= 4) {
        QPushButton* remembered = buttons[choice_ - 1];
        remembered->setDefault(true);
        remembered->setFocus(Qt::OtherFocusReason);
    }
}

StartupDialog::~StartupDialog() {
    QSettings settings;
    settings.setValue(QStringLiteral("startup/last"), choice_);
    // Decided only here, so a choice made after ticking the box is the one passed on.
    if (doNotShow_ && MorvelApplication::instance) MorvelApplication::instance->setStartupProjectChoice(choice_);
}

void StartupDialog::setMostRecent() {
    choice_ = 1;
    accept();
}

void StartupDialog::setOpen() {
    choice_ = 2;
    accept();
}

void StartupDialog::setStartNew() {
    choice_ = 3;
    accept();
}

void StartupDialog::doNotShow(bool on) { doNotShow_ = on; }

// Escape and closing the window come through here as well and count as choice 4.
void StartupDialog::reject() {
    choice_ = 4;
    QDialog::reject();
}

} // namespace morvel3d
