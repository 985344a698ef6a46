/*
 * Builds the side menu as a column of row buttons and routes each tap. A mode row marks itself,
 * logs an event, switches the analyser that the app delegate hands out, and pushes it to the front
 * of the enclosing side-menu container, which also closes the menu. selectRow keeps one row marked
 * through lastSelectedButton_. viewWillAppear recomputes that mark from the container's front
 * screen and the stored mode each time the menu opens.
 */
#include "spectrum/RightMenuVC.h"

#include <QVBoxLayout>

#include "shell/snmAppDelegate.h"
#include "services/snmEventTracer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/NavigationController.h"
#include "spectrum/SideMenuContainer.h"
#include "spectrum/ViewControllerSpectrum.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/RefreshColorScheme.h"
#include "ui/ScreenSchemeRefresh.h"
#include "ui/View.h"

namespace {
// Fixed height of every menu row, in points.
constexpr int kRowHeight = 52;

/// A menu row: its title in the secondary text colour, the accent text colour when selected.
class MenuRowButton : public Button {
public:
    // setSelected(false) at the end paints the unselected colours at once. The call reaches this
    // class's override because the object is already a MenuRowButton inside its own constructor.
    explicit MenuRowButton(const QString& title, QWidget* parent) : Button(parent)
    {
        setTitle(title);
        setContentHorizontalAlignment(Qt::AlignLeft);
        setTitleEdgeInsets(QMarginsF(24, 0, 12, 0));
        setTitleFont(AppFonts::helveticaMediumFontWithSize(16));
        setFixedHeight(kRowHeight);
        setCursor(Qt::PointingHandCursor);
        setSelected(false);
    }

    void setSelected(bool selected) override
    {
        Button::setSelected(selected);
        setTitleColor(selected ? ColorPalette::defaultText() : ColorPalette::detailsText());
        setBackgroundColor(selected ? ColorPalette::accentBackground() : PaletteColor(QColor(Qt::transparent)));
    }
};

// Null when no analyser is registered with the app delegate, or when it is not a
// ViewControllerSpectrum. The tap handlers then only move the selection and log.
ViewControllerSpectrum* analyser()
{
    return qobject_cast<ViewControllerSpectrum*>(snmAppDelegate::sharedDelegate().analyzerVC());
}
}  // namespace

RightMenuVC::RightMenuVC(QObject* parent) : ViewController(parent) {}

void RightMenuVC::loadView()
{
    auto* root = new View();
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 24, 0, 24);
    column->setSpacing(0);
    // Rows are parented to root and stacked top to bottom in this order; the trailing stretch
    // keeps them at the top.
    btnOctave_ = new MenuRowButton(QStringLiteral("Octave RTA"), root);
    btnFFT_ = new MenuRowButton(QStringLiteral("FFT Plot"), root);
    btnSpectrograph_ = new MenuRowButton(QStringLiteral("Spectrograph"), root);
    btnHelp_ = new MenuRowButton(QStringLiteral("Help"), root);
    btnSettings_ = new MenuRowButton(QStringLiteral("Settings"), root);
    for (Button* row : {btnOctave_, btnFFT_, btnSpectrograph_, btnHelp_, btnSettings_})
        column->addWidget(row);
    column->addStretch(1);
    setView(root);
}

void RightMenuVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The settings row stays in the layout but hidden, and viewWillAppear never marks it.
    btnSettings_->hide();
    connect(btnOctave_, &QAbstractButton::clicked, this, [this] { octaveTap(); });
    connect(btnFFT_, &QAbstractButton::clicked, this, [this] { fftPlotTap(); });
    connect(btnSpectrograph_, &QAbstractButton::clicked, this, [this] { spectrographTap(); });
    connect(btnHelp_, &QAbstractButton::clicked, this, [this] { helpTap(); });
    connect(btnSettings_, &QAbstractButton::clicked, this, [this] { settingsButtonAction(); });
    ScreenSchemeRefresh::observeColorScheme(this);
    setupSchemeDependentUI();
}

void RightMenuVC::setupSchemeDependentUI()
{
    // Guards against scheme refreshes that arrive before the view exists.
    if (isViewLoaded())
        RefreshColorScheme::setBackgroundColor(view(), ColorPalette::bottomBarBackground());
}

void RightMenuVC::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    for (Button* row : {btnOctave_, btnFFT_, btnHelp_, btnSpectrograph_})
        row->setSelected(false);
    const SideMenuContainer* container = SideMenuContainer::containing(this);
    const ViewController* front = container ? container->frontViewController() : nullptr;
    // Help is marked unless the front screen is the analyser or a navigation controller. In that
    // case CURRENT_TYPE picks the row: "octave" gives Octave RTA, "sonogram" gives Spectrograph,
    // and anything else or unset gives FFT Plot.
    Button* chosen = btnHelp_;
    if (qobject_cast<const ViewControllerSpectrum*>(front) || qobject_cast<const NavigationController*>(front)) {
        const QString mode = UserDefaults::standard().stringForKey(QStringLiteral("CURRENT_TYPE"));
        chosen = mode == QLatin1String("octave") ? btnOctave_ : mode == QLatin1String("sonogram") ? btnSpectrograph_ : btnFFT_;
    }
    lastSelectedButton_ = chosen;
    chosen->setSelected(true);
}

void RightMenuVC::selectRow(Button* row)
{
    // lastSelectedButton_ is a QPointer, so a deleted row is skipped here.
    if (lastSelectedButton_)
        lastSelectedButton_->setSelected(false);
    lastSelectedButton_ = row;
    row->setSelected(true);
}

void RightMenuVC::bringToFront(ViewController* front)
{
    // Outside a side-menu container this does nothing; inside one, the push also closes the menu.
    if (SideMenuContainer* container = SideMenuContainer::containing(this))
        container->pushFrontViewController(front, true);
}

void RightMenuVC::octaveTap()
{
    selectRow(btnOctave_);
    snmEventTracer::addEvent(QStringLiteral("Octave_Mode"));
    // The mode switches before the analyser is pushed, so it is already in the new mode when it
    // comes to the front.
    if (ViewControllerSpectrum* screen = analyser()) {
        screen->switchToOctaveMode();
        bringToFront(screen);
    }
}

void RightMenuVC::fftPlotTap()
{
    setFFTPlotType();
}

void RightMenuVC::setFFTPlotType()
{
    selectRow(btnFFT_);
    snmEventTracer::addEvent(QStringLiteral("FFT_Mode"));
    if (ViewControllerSpectrum* screen = analyser()) {
        screen->switchToFFTMode();
        bringToFront(screen);
    }
}

void RightMenuVC::spectrographTap()
{
    selectRow(btnSpectrograph_);
    snmEventTracer::addEvent(QStringLiteral("spectrograph"));
    if (ViewControllerSpectrum* screen = analyser()) {
        screen->switchToSpectrographMode();
        bringToFront(screen);
    }
}

void RightMenuVC::helpTap()
{
    selectRow(btnHelp_);
    snmEventTracer::addEvent(QStringLiteral("Show_spectrum_help"));
    if (ViewController* help = snmAppDelegate::sharedDelegate().helpVC())
        bringToFront(help);
}

void RightMenuVC::settingsButtonAction()
{
    // Only logs; the row is hidden and marks nothing.
    snmEventTracer::addEvent(QStringLiteral("Show_spectrum_settings"));
}
