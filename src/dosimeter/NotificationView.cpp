/*
 * Builds and lays out the noise-alert editor panel and forwards every user change to the owner's
 * callbacks without storing anything. The constructor creates the widgets, wires the three fields
 * (0 hours, 1 minutes, 2 level) and the buttons, then applies text and colours. resizeEvent places
 * everything by fixed row heights, and setVisible reapplies colours on each show or hide.
 * setupWithModel pushes values in through setFieldValue, which, unlike typing, reports nothing
 * back.
 */
#include "dosimeter/NotificationView.h"

#include <QPainter>

#include "shell/InformationDialog.h"
#include "services/snmEventTracer.h"
#include "dosimeter/AlertSwitch.h"
#include "dosimeter/NoiseAlertDelivery.h"
#include "platform/foundation/Localization.h"
#include "platform/views/KeyboardActivation.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/ImageAssets.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PBStyledButton.h"
#include "ui/RefreshColorScheme.h"
#include "ui/StyledViews.h"

namespace {

constexpr double kPanelMaxWidth = 340;
constexpr double kHeaderHeight = 56;
constexpr double kFieldsHeight = 72;
constexpr double kSwitchRowHeight = 52;
constexpr double kNoteHeight = 92;
constexpr double kButtonsHeight = 64;
// Sum of the rows: 56 + 72 + 2 × 52 + 92 + 64 + 8 = 396 points; layoutSubviews stacks the rows in
// this order, so a changed row height has to change here as well.
constexpr double kPanelHeight = kHeaderHeight + kFieldsHeight + 2 * kSwitchRowHeight + kNoteHeight + kButtonsHeight + 8;

// Indexed by field number, so both arrays keep the order hours, minutes, level with three entries
// each, matching the constructor's loop.
const char* const kPlaceholders[] = {"0h", "0m", "0db"};
const char* const kFieldUnits[] = {"h", "m", "db"};
constexpr double kUnitWidth = 26;

QString editorText(const char* key)
{
    return Localization::localizedString(QString::fromLatin1(key));
}

PBStyledButton* makeEditorButton(QWidget* parent)
{
    auto* button = new PBStyledButton(parent);
    button->setCornerRadius(8);
    button->setTitleFont(AppFonts::gothamMediumFontWithSize(15));
    return button;
}

}  // namespace

NotificationView::NotificationView(QWidget* parent)
    : View(parent),
      mainContainer_(new PBStyledView(this)),
      vHeaderContainer_(new PBStyledView(mainContainer_)),
      ivNotification_(new ImageView(vHeaderContainer_)),
      titleLabel_(new Label(vHeaderContainer_)),
      levelPrefix_(new Label()),
      vFirstSwitcherContainer_(new View(mainContainer_)),
      activationLabel_(new Label(vFirstSwitcherContainer_)),
      activationSwitch_(new AlertSwitch(vFirstSwitcherContainer_)),
      vLastSwitcherContainer_(new View(mainContainer_)),
      lblStartOver_(new Label(vLastSwitcherContainer_)),
      btnStartOverHelp_(makeEditorButton(vLastSwitcherContainer_)),
      switchStartOver_(new AlertSwitch(vLastSwitcherContainer_)),
      lblCountingNote_(new Label(mainContainer_)),
      resetButton_(makeEditorButton(mainContainer_)),
      cancelButton_(makeEditorButton(mainContainer_)),
      saveButton_(makeEditorButton(mainContainer_))
{
    mainContainer_->setCornerRadius(14);
    mainContainer_->setBorderWidth(1);
    vHeaderContainer_->setCornerRadius(10);
    btnStartOverHelp_->setCornerRadius(15);
    btnStartOverHelp_->setBorderWidth(1);
    btnStartOverHelp_->setTitle(QStringLiteral("?"));
    titleLabel_->setFont(AppFonts::gothamMediumFontWithSize(18));
    for (Label* label : {activationLabel_, lblStartOver_})
        label->setFont(AppFonts::gothamBookFontWithSize(15));
    ivNotification_->setContentMode(ImageView::ContentMode::AspectFit);
    lblCountingNote_->setFont(AppFonts::gothamBookFontWithSize(12));
    lblCountingNote_->setNumberOfLines(0);

    // The loop index is the field number captured by the textEdited handler, and fields_,
    // vUnderscrolls_ and unitLabels_ grow together so one index addresses a field's edit,
    // underline and unit.
    for (int field = 0; field < 3; ++field) {
        auto* edit = new TextField(mainContainer_);
        edit->setFrame(false);
        edit->setFont(AppFonts::gothamBookFontWithSize(22));
        edit->setAlignment(Qt::AlignCenter);
        edit->setPlaceholderText(QString::fromLatin1(kPlaceholders[field]));
        edit->setAttribute(Qt::WA_MacShowFocusRect, false);
        // textEdited fires only for user edits, not for setText, so values put in by setFieldValue
        // never reach onValueChanged_.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) { fieldTextEdited(field, text); });
        connect(edit, &QLineEdit::returnPressed, edit, &QWidget::clearFocus);
        fields_.append(edit);
        vUnderscrolls_.append(new View(mainContainer_));
        auto* unit = new Label(mainContainer_);
        unit->setFont(AppFonts::gothamBookFontWithSize(16));
        unit->setText(QString::fromLatin1(kFieldUnits[field]));
        unit->hide();
        unitLabels_.append(unit);
    }
    // The level field's fixed prefix.
    levelPrefix_->setParent(mainContainer_);
    levelPrefix_->setFont(AppFonts::gothamBookFontWithSize(18));
    levelPrefix_->setText(QStringLiteral(">"));

    connect(activationSwitch_, &QAbstractButton::clicked, this, &NotificationView::activationChanged);
    connect(switchStartOver_, &QAbstractButton::clicked, this, &NotificationView::startOverChanged);
    // Cancel hides the panel before reporting action 2; Save and Reset leave visibility to the
    // owner.
    connect(cancelButton_, &QAbstractButton::clicked, this, [this] {
        hide();
        clearFocus();
        if (onAction_)
            onAction_(2);
    });
    // A sheet over the dosimeter: Tab stays among its controls, Esc cancels it.
    KeyboardActivation::keepKeyboardInside(this);
    KeyboardActivation::closeOnEscape(cancelButton_);
    connect(saveButton_, &QAbstractButton::clicked, this, [this] {
        // Focus leaves every field before action 0 is reported, so no field is still being edited
        // when the owner handles the save.
        for (TextField* edit : fields_)
            edit->clearFocus();
        if (onAction_)
            onAction_(0);
    });
    connect(resetButton_, &QAbstractButton::clicked, this, [this] {
        if (onAction_)
            onAction_(1);
    });
    connect(btnStartOverHelp_, &QAbstractButton::clicked, this, [] {
        InformationDialog::showDialogWithoutTitileWithMessage(
            editorText("If disabled, you'll see the notification only once per session. If enabled, will generate notifications continuously."));
    });

    setupLocalization();
    setupColors();
}

void NotificationView::setupLocalization()
{
    titleLabel_->setText(editorText("Edit alert"));
    activationLabel_->setText(editorText("Enable alert"));
    lblStartOver_->setText(editorText("Start over"));
    resetButton_->setTitle(editorText("Reset"));
    saveButton_->setTitle(editorText("Save"));
    cancelButton_->setTitle(editorText("Cancel"));
    // Names the settings row the alert switch turns on, in that row's own words.
    lblCountingNote_->setText(editorText("dosimeter.alert.counting_note").arg(editorText("Run in background")));
}

void NotificationView::setupColors()
{
    // One fixed tint shared by both switches' on state and the Save button's background.
    const PaletteColor onTint = QColor::fromRgbF(0.921f, 0.223f, 0.29f);
    titleLabel_->setTextColor(ColorPalette::detailsText());
    for (AlertSwitch* toggle : {activationSwitch_, switchStartOver_}) {
        toggle->setOnTintColor(onTint);
        toggle->setThumbTintColor(QColor(Qt::white));
    }
    RefreshColorScheme::setBackgroundColor(resetButton_, ColorPalette::notificationViewHeader());
    RefreshColorScheme::setBackgroundColor(cancelButton_, ColorPalette::notificationViewHeader());
    RefreshColorScheme::setBackgroundColor(saveButton_, onTint);
    resetButton_->setTitleColor(ColorPalette::weightingModeMain());
    cancelButton_->setTitleColor(ColorPalette::weightingModeMain());
    saveButton_->setTitleColor(QColor(Qt::white));
    RefreshColorScheme::setBackgroundColor(vHeaderContainer_, ColorPalette::notificationViewHeader());
    lblStartOver_->setTextColor(ColorPalette::weightingModeMain());
    activationLabel_->setTextColor(ColorPalette::weightingModeMain());
    lblCountingNote_->setTextColor(ColorPalette::notificationViewMainText());
    btnStartOverHelp_->setTitleColor(ColorPalette::weightingModeMain());
    RefreshColorScheme::setBackgroundColor(btnStartOverHelp_, ColorPalette::notificationViewInfoButtonBackground());
    btnStartOverHelp_->setBorderColor(ColorPalette::weightingModeMinor());
    RefreshColorScheme::setBackgroundColor(vFirstSwitcherContainer_, ColorPalette::notificationViewSwitcher());
    RefreshColorScheme::setBackgroundColor(vLastSwitcherContainer_, ColorPalette::notificationViewSwitcher());
    ivNotification_->setImage(ImageAssets::tinted(ImageAssets::imageNamed(QStringLiteral("notificationBell"), QSizeF(24, 24)),
                                                  ColorPalette::notificationButton().resolved()));
    RefreshColorScheme::setBackgroundColor(mainContainer_, ColorPalette::notificationViewBackground());
    mainContainer_->setBorderColor(ColorPalette::lightBorder());
    levelPrefix_->setTextColor(ColorPalette::notificationViewMainText());
    for (Label* unit : std::as_const(unitLabels_))
        unit->setTextColor(ColorPalette::notificationViewMainText());
    for (View* underline : vUnderscrolls_)
        RefreshColorScheme::setBackgroundColor(underline, ColorPalette::weightingModeMinor());
    for (TextField* edit : fields_) {
        QPalette palette = edit->palette();
        // Palette colours are resolved to fixed values at this moment, which is why setVisible
        // runs this again on each show and hide.
        palette.setColor(QPalette::Text, ColorPalette::detailsText().resolved());
        palette.setColor(QPalette::PlaceholderText, ColorPalette::notificationViewMainText().resolved());
        palette.setColor(QPalette::Base, Qt::transparent);
        edit->setPalette(palette);
    }
    update();
}

void NotificationView::setVisible(bool visible)
{
    View::setVisible(visible);
    setupColors();
}

void NotificationView::setupWithModel(const NotificationViewModel& model)
{
    setFieldValue(0, model.hoursValue);
    setFieldValue(1, model.minutesValue);
    setFieldValue(2, model.dbValue);
    activationSwitch_->setChecked(model.active);
    switchStartOver_->setChecked(model.startOverActive);
}

void NotificationView::setFieldValue(int field, qint64 value)
{
    if (field < 0 || field >= fields_.size())
        return;
    // Zero and negative values leave the field empty so its placeholder ("0h", "0m", "0db") shows;
    // 90 shows "90". The unit is refreshed here because setText raises no textEdited.
    fields_[field]->setText(value > 0 ? QString::number(value) : QString());
    updateUnit(field);
}

void NotificationView::updateUnit(int field)
{
    unitLabels_[field]->setVisible(!fields_[field]->text().isEmpty());
}

void NotificationView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Only the dim backdrop is painted here; the panel and its children paint over it.
    painter.fillRect(rect(), dimmingColor());
}

void NotificationView::fieldTextEdited(int field, const QString& text)
{
    updateUnit(field);
    if (onValueChanged_)
        onValueChanged_(field, text);
}

void NotificationView::activationChanged(bool on)
{
    // The owner hears every change first; only switching on also records the event and asks the
    // delivery service for permission, and nothing is asked when no service is registered.
    if (onActivation_)
        onActivation_(on);
    if (!on)
        return;
    snmEventTracer::addEvent(QStringLiteral("enableNotification"));
    if (const auto delivery = NoiseAlertDelivery::registered())
        delivery->requestAuthorization();
}

void NotificationView::startOverChanged(bool on)
{
    if (onStartOver_)
        onStartOver_(on);
    if (on)
        snmEventTracer::addEvent(QStringLiteral("enableStartOver"));
}

void NotificationView::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    layoutSubviews();
}

void NotificationView::layoutSubviews()
{
    // For a 400 × 800 view the panel is min(340, 368) = 340 wide at x 30 and top is max(16, 202) =
    // 202; a view shorter than 428 pins the top at 16 and the panel runs past the bottom.
    const double panelWidth = std::min(kPanelMaxWidth, width() - 32.0);
    const double left = (width() - panelWidth) / 2;
    const double top = std::max(16.0, (height() - kPanelHeight) / 2);
    mainContainer_->setGeometry(QRectF(left, top, panelWidth, kPanelHeight).toRect());

    vHeaderContainer_->setGeometry(8, 8, int(panelWidth) - 16, int(kHeaderHeight) - 8);
    ivNotification_->setGeometry(12, 12, 24, 24);
    titleLabel_->setGeometry(46, 0, int(panelWidth) - 70, int(kHeaderHeight) - 8);

    // Three equal columns with 16-point margins and gaps: (340 − 32 − 32) / 3 = 92, so columns
    // start at 16, 124 and 232 and the last ends 16 points from the edge.
    const double fieldWidth = (panelWidth - 32 - 2 * 16) / 3;
    for (int field = 0; field < fields_.size(); ++field) {
        const double x = 16 + field * (fieldWidth + 16);
        // Only the level field leaves 14 points for the ">" prefix, and every field gives its
        // right 26 points to its unit, so the level edit is 92 − 14 − 26 = 52 wide.
        const double prefix = field == 2 ? 14 : 0;
        fields_[field]->setGeometry(QRectF(x + prefix, kHeaderHeight + 14, fieldWidth - prefix - kUnitWidth, 40).toRect());
        unitLabels_[field]->setGeometry(QRectF(x + fieldWidth - kUnitWidth, kHeaderHeight + 14, kUnitWidth, 40).toRect());
        // The underline spans the whole column, under prefix, edit and unit.
        vUnderscrolls_[field]->setGeometry(QRectF(x, kHeaderHeight + 56, fieldWidth, 1).toRect());
        if (field == 2)
            levelPrefix_->setGeometry(QRectF(x, kHeaderHeight + 14, 12, 40).toRect());
    }

    double y = kHeaderHeight + kFieldsHeight;
    // The two switch rows sit at 128 and 180, inset 1 point from each side, inside the panel's
    // 1-point border.
    for (View* row : {vFirstSwitcherContainer_, vLastSwitcherContainer_}) {
        row->setGeometry(QRectF(1, y, panelWidth - 2, kSwitchRowHeight - 2).toRect());
        y += kSwitchRowHeight;
    }
    // Labels, switches and the help button are children of the rows, so these coordinates are
    // row-relative and both switches share one position, centred in the 50-point row.
    const int switchX = int(panelWidth) - 16 - activationSwitch_->width();
    const int switchY = int(kSwitchRowHeight - 2 - activationSwitch_->height()) / 2;
    activationLabel_->setGeometry(16, 0, switchX - 24, int(kSwitchRowHeight - 2));
    activationSwitch_->move(switchX, switchY);
    // The start-over label is capped at 110 points so the help button, 6 points to its right,
    // stays clear of the switch; the 30 × 30 button with corner radius 15 is round and sits 10
    // points from the row's top.
    lblStartOver_->setGeometry(16, 0, std::min(110, switchX - 60), int(kSwitchRowHeight - 2));
    btnStartOverHelp_->setGeometry(lblStartOver_->geometry().right() + 6, int(kSwitchRowHeight - 2 - 30) / 2, 30, 30);
    switchStartOver_->move(switchX, switchY);

    // After the rows y is 232; the note covers 236 to 320, and y moves on to 324.
    lblCountingNote_->setGeometry(QRectF(16, y + 4, panelWidth - 32, kNoteHeight - 8).toRect());
    y += kNoteHeight;

    // Three buttons with 10-point gaps: (340 − 32 − 20) / 3 = 96 wide at x 16, 122 and 228, from y
    // 334 to 378 inside the 396-point panel.
    const double buttonWidth = (panelWidth - 16 * 2 - 2 * 10) / 3;
    const double buttonsTop = y + 10;
    resetButton_->setGeometry(QRectF(16, buttonsTop, buttonWidth, 44).toRect());
    cancelButton_->setGeometry(QRectF(16 + buttonWidth + 10, buttonsTop, buttonWidth, 44).toRect());
    saveButton_->setGeometry(QRectF(16 + 2 * (buttonWidth + 10), buttonsTop, buttonWidth, 44).toRect());
}
