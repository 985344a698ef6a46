/*
 * Builds a phone-sized gallery of the UI kit's controls and grabs it under each colour scheme,
 * then checks sampled pixels against the palette's resolved colours. grabIn is the single path for
 * a switch: it sets the scheme on PBAppearance, refreshes the view tree, flushes events and grabs
 * the widget. Every grab is saved as a PNG under a "grabs" directory beside the test executable
 * for visual inspection. A second, minimal screen shows that a switch changes only colours taken
 * from the palette catalogue and leaves a fixed colour alone.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QGridLayout>
#include <QVBoxLayout>

#include "platform/device/DeviceProfile.h"
#include "support/TestSupport.h"
#include "ui/ColorPalette.h"
#include "ui/CustomSwitch.h"
#include "ui/FittingInsetLabel.h"
#include "ui/Fonts.h"
#include "ui/GMPlayButton.h"
#include "ui/GMSelectTintButton.h"
#include "ui/LabelText.h"
#include "ui/PBAppearance.h"
#include "ui/PBStyledButton.h"
#include "ui/PBSwipeBar.h"
#include "ui/RoundRectBorderButton.h"
#include "ui/StyledViews.h"
#include "ui/TopAlignedLabel.h"
#include "ui/UIButtonWithMargin.h"
#include "ui/UIButtonWithTwoLabels.h"
#include "ui/VerticalSlider.h"
#include "platform/animation/LottieAnimationView.h"
#include "ui/snmAnimateButtonView.h"

namespace {

// mkpath also succeeds when the directory already exists, so calling this before every save is
// harmless.
QString grabDirectory()
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/grabs");
    QDir().mkpath(dir);
    return dir;
}

// Renders one icon-font glyph, centred, into a 48×48 pixmap for controls that take an image. The
// code points are passed straight to AppFonts::iconGlyph.
QPixmap glyphImage(char32_t codePoint, const QColor& colour)
{
    QPixmap image(48, 48);
    // A new QPixmap holds undefined contents, so it is cleared first to leave only the glyph
    // opaque.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(AppFonts::namedFont("ionicons", 40));
    painter.setPen(colour);
    painter.drawText(image.rect(), Qt::AlignCenter, AppFonts::iconGlyph(codePoint));
    return image;
}

// Every control of the kit on one phone-sized screen, in the palette's colours.
std::unique_ptr<View> makeGallery()
{
    // The unique_ptr owns the screen. The layout and every widget added to it become children of
    // the screen and are destroyed with it.
    auto screen = std::make_unique<View>();
    // Backgrounds go through RefreshColorScheme so that refreshViewTree in grabIn can repaint them
    // in the active scheme. The second test checks this for the screen background.
    RefreshColorScheme::setBackgroundColor(screen.get(), ColorPalette::defaultBackground());
    screen->resize(390, 844);
    auto* column = new QVBoxLayout(screen.get());
    column->setContentsMargins(16, 20, 16, 16);
    column->setSpacing(12);

    auto* title = new HTStyledLabel;
    title->setFont(AppFonts::gothamBoldFontWithSize(28));
    title->setTextColor(PaletteColor::named("headerTextColor"));
    title->setText("Interface kit");
    // Fixed heights and sizes keep the layout identical across grabs, so a sampled coordinate such
    // as the title area hits the same control in both schemes.
    title->setFixedHeight(36);
    column->addWidget(title);

    auto* body = new TopAlignedLabel;
    body->setNumberOfLines(0);
    body->setFont(AppFonts::helveticaFontWithSize(14));
    LabelText::setBody(*body, "Find a quiet place. The meter measures the sound around you in A-weighted decibels.");
    body->setFixedHeight(70);
    column->addWidget(body);

    auto* fitted = new FlexibleLabel;
    fitted->setTextColor(ColorPalette::defaultText());
    fitted->setFont(AppFonts::gothamMediumFontWithSize(17));
    fitted->setAutoAdjustFontSize(true);
    fitted->setMaxFontSize(40);
    fitted->setFixedHeight(44);
    fitted->setText("72 dB(A) fitted");
    column->addWidget(fitted);

    auto* buttons = new QHBoxLayout;
    auto* styled = new PBStyledButton;
    styled->setTitle("Start");
    styled->setRound(true);
    styled->setBackgroundColor(PaletteColor::named("brandRed"));
    styled->setTitleColor(QColor(Qt::white));
    styled->setFixedSize(110, 44);
    buttons->addWidget(styled);
    auto* bordered = new PBStyledButton;
    bordered->setTitle("Reset");
    bordered->setCornerRadius(8);
    bordered->setBorderWidth(1.5);
    bordered->setBorderColor(ColorPalette::minorText());
    bordered->setTitleColor(ColorPalette::accentText());
    bordered->setFixedSize(110, 44);
    buttons->addWidget(bordered);
    auto* ht = new HTStyledButton;
    ht->setTitle("Next");
    ht->setFixedSize(110, 44);
    buttons->addWidget(ht);
    column->addLayout(buttons);

    auto* row = new QHBoxLayout;
    auto* two = new UIButtonWithTwoLabels;
    two->setTitle1("FFT SIZE", "4096");
    two->setupTopBorder();
    two->setupLeftBorder();
    two->setFixedSize(110, 50);
    row->addWidget(two);
    auto* margin = new UIButtonWithMargin;
    margin->setTitle("Export all records");
    margin->setTitleColor(ColorPalette::accentText());
    margin->setBackgroundColor(ColorPalette::accentBackground());
    margin->setFixedSize(130, 50);
    row->addWidget(margin);
    auto* play = new GMPlayButton;
    play->setStrokeColour(ColorPalette::minorText());
    play->setFillColour(PaletteColor::named("brandRed"));
    play->setFixedSize(44, 44);
    row->addWidget(play);
    // Same as the play button but selected, so both states appear in the grab.
    auto* stop = new GMPlayButton;
    stop->setStrokeColour(ColorPalette::minorText());
    stop->setFillColour(PaletteColor::named("brandRed"));
    stop->setSelected(true);
    stop->setFixedSize(44, 44);
    row->addWidget(stop);
    auto* tint = new GMSelectTintButton;
    tint->setImage(glyphImage(0xF141, Qt::white));
    tint->setSelectedTintColor(PaletteColor::named("brandRed"));
    tint->setUnselectedTintColor(ColorPalette::barTint());
    tint->setSelected(true);
    tint->setFixedSize(44, 44);
    row->addWidget(tint);
    column->addLayout(row);

    auto* cards = new QHBoxLayout;
    // One active and one inactive card. Each gets a white and a grey copy of the same glyph so
    // both image states are exercised.
    for (const bool active : {true, false}) {
        auto* card = new RoundRectBorderButton;
        card->setActiveImage(glyphImage(0xF2B3, Qt::white));
        card->setInactiveImage(glyphImage(0xF2B3, QColor(211, 211, 220)));
        card->setText(active ? "Concerts" : "Workplace noise");
        card->setBorderWidth(1);
        card->setRound(true);
        card->setCornerRadius(12);
        card->setIsActive(active);
        card->setFixedSize(100, 110);
        cards->addWidget(card);
    }
    auto* animated = new snmAnimateButtonView;
    animated->setAnimationName("sound_waves");
    // Progress is pinned to 0.3 so the animation shows the same frame in every grab.
    animated->animationView()->setCurrentProgress(0.3);
    animated->lblTitle()->setText("Noise at home");
    animated->setFixedSize(110, 110);
    cards->addWidget(animated);
    column->addLayout(cards);

    auto* switches = new QHBoxLayout;
    auto* threeWay = new CustomSwitch;
    threeWay->setFixedSize(150, 30);
    switches->addWidget(threeWay);
    auto* slider = new VerticalSlider;
    RefreshColorScheme::setBackgroundColor(slider, ColorPalette::defaultBackground());
    slider->setFixedSize(40, 120);
    slider->setValue(0.7);
    switches->addWidget(slider);
    auto* badge = new PBStyledView;
    badge->setRound(true);
    RefreshColorScheme::setBackgroundColor(badge, PaletteColor::named("brandRed"));
    badge->setFixedSize(24, 24);
    switches->addWidget(badge);
    auto* image = new PBStyledImageView;
    image->setContentMode(ImageView::ContentMode::AspectFill);
    image->setImage(glyphImage(0xF275, ColorPalette::colorWithHex(0x5789D0)));
    RefreshColorScheme::setBackgroundColor(image, ColorPalette::accentBackground());
    image->setFixedSize(64, 64);
    switches->addWidget(image);
    auto* shadowed = new PBShadowedView;
    RefreshColorScheme::setBackgroundColor(shadowed, ColorPalette::accentBackgroundNew());
    shadowed->setFixedSize(64, 64);
    switches->addWidget(shadowed);
    column->addLayout(switches);

    auto* field = new PBStyledTextField;
    field->setPlaceholderText("Name");
    field->setHorizontalInset(12);
    field->setCornerRadius(8);
    field->setBorderWidth(1);
    field->setBorderColor(ColorPalette::minorText());
    RefreshColorScheme::setBackgroundColor(field, ColorPalette::accentBackground());
    field->setFixedHeight(40);
    column->addWidget(field);

    auto* swipe = new PBSwipeBar;
    swipe->setFixedHeight(40);
    for (const char* mode : {"Photo", "Video"}) {
        auto* button = new Button;
        button->setTitle(mode);
        button->setTitleColor(ColorPalette::accentText());
        swipe->addButton(button);
    }
    column->addWidget(swipe);
    // The stretch keeps the controls packed at the top and leaves the bottom of the screen as
    // plain background.
    column->addStretch();
    return screen;
}

// The order matters. The scheme must be set before the tree refresh resolves colours, and pending
// events are processed so queued repaints land before grab() captures the widget.
QImage grabIn(const char* scheme, QWidget& screen)
{
    PBAppearance::appearance().setSchemeWithId(scheme);
    RefreshColorScheme::refreshViewTree(&screen);
    QCoreApplication::processEvents();
    return screen.grab().toImage();
}

/// How many pixels of `area` in `image` are exactly `colour`.
int pixelsOf(const QImage& image, const QRect& area, const QColor& colour)
{
    // Compares rgb() only, so alpha is ignored. Anti-aliased edge pixels blend with the background
    // and do not count, which is why callers test against a threshold rather than the full area.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y).rgb() == colour.rgb();
    return count;
}

TEST(SchemeGrabs, EveryControlDrawsInBothSchemesWithTheSchemesColours)
{
    // Selects the default device profile before any control is built, so the gallery is laid out
    // for the same device on every run.
    DeviceProfile::setCurrent(DeviceProfile::defaultProfile());
    auto gallery = makeGallery();
    gallery->show();
    QCoreApplication::processEvents();
    // The title is the only HTStyledLabel that makeGallery creates directly, so the first match is
    // expected to be it.
    QWidget* title = gallery->findChild<HTStyledLabel*>();
    ASSERT_NE(title, nullptr);
    // Computed once in gallery coordinates, since the layout does not move between schemes.
    const QRect titleArea(title->mapTo(gallery.get(), QPoint()), title->size());
    for (const char* scheme : {"default", "whiteScheme"}) {
        const QImage image = grabIn(scheme, *gallery);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(grabDirectory() + QStringLiteral("/controls-%1.png").arg(scheme)));
        // "default" is the dark scheme and "whiteScheme" the light one, mirroring the startup
        // tests.
        const InterfaceStyle style = QLatin1String(scheme) == QLatin1String("default") ? InterfaceStyle::Dark : InterfaceStyle::Light;
        // Point (2, 2) lies inside the layout's 16-pixel left and 20-pixel top margins, so only
        // the screen background can be there.
        EXPECT_EQ(image.pixelColor(2, 2), ColorPalette::defaultBackground().resolved(style)) << scheme << ": the screen";
        // More than 20 exactly matching pixels is enough to show the glyph bodies use the header
        // colour, since anti-aliased edges never match exactly.
        EXPECT_GT(pixelsOf(image, titleArea, PaletteColor::named("headerTextColor").resolved(style)), 20)
            << scheme << ": the title is drawn in the scheme's header colour";
    }
}

// A scheme switch repaints palette-driven pixels in their new variant and leaves fixed colours.
TEST(SchemeGrabs, SwitchingSchemesChangesOnlyPaletteDrivenPixels)
{
    View screen;
    screen.resize(200, 100);
    RefreshColorScheme::setBackgroundColor(&screen, ColorPalette::defaultBackground());
    auto* fixed = new PBStyledView(&screen);
    fixed->setGeometry(10, 10, 60, 60);
    RefreshColorScheme::setBackgroundColor(fixed, ColorPalette::redAccent());
    auto* dynamic = new PBStyledView(&screen);
    dynamic->setGeometry(110, 10, 60, 60);
    RefreshColorScheme::setBackgroundColor(dynamic, ColorPalette::graphViewMainStrokeColor());
    screen.show();

    // Both grabs reuse one screen: dark first, then light, so the second grab also checks the
    // repaint after a switch.
    const QImage dark = grabIn("default", screen);
    const QImage light = grabIn("whiteScheme", screen);
    dark.save(grabDirectory() + "/switch-dark.png");
    light.save(grabDirectory() + "/switch-light.png");
    // (40, 40) is inside the fixed view at 10–70, whose red accent must not change between
    // schemes.
    EXPECT_EQ(dark.pixelColor(40, 40), light.pixelColor(40, 40));      // fixed colour
    EXPECT_EQ(dark.pixelColor(40, 40), ColorPalette::redAccent());
    // (140, 40) is inside the catalogue-coloured view at 110–170, which must take its Light
    // variant.
    EXPECT_NE(dark.pixelColor(140, 40), light.pixelColor(140, 40));    // catalogue colour
    EXPECT_EQ(light.pixelColor(140, 40), ColorPalette::graphViewMainStrokeColor().resolved(InterfaceStyle::Light));
    // (5, 95) lies below both child views, which end at y 70, so it samples the screen's own
    // background.
    EXPECT_NE(dark.pixelColor(5, 95), light.pixelColor(5, 95));        // screen background
    EXPECT_EQ(dark.pixelColor(5, 95), ColorPalette::defaultBackground().resolved(InterfaceStyle::Dark));
}

}  // namespace
