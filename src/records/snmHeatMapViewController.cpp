/*
 * Shows a map with one heat point per place where records were made, weighted by each record's
 * average reading. viewDidLoad builds the points only when both the record store and the location
 * store hold saved values, and shows the no-places band whenever the map ends up with no points.
 * getData pairs each record with the stored place nearest its save time within
 * kHeatMapBoundSeconds. Records that fall on the same world point at zoom 20 keep one entry,
 * holding the later record's reading. The bar's button opens the map-source choice and then
 * repaints the map.
 */
#include "records/snmHeatMapViewController.h"

#include <QPointer>

#include <cmath>

#include "services/snmEventTracer.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/AlertController.h"
#include "platform/views/NavigationController.h"
#include "records/MapSourceAlert.h"
#include "records/RecordMapLook.h"
#include "records/snmRecordsDataManager.h"
#include "records/snmRecordsLocationDataManager.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"

namespace {
// Span of the region shown, in metres, handed to MapView::setRegion.
constexpr double kHeatMapSpanMetres = 804.672;
constexpr int kKeyZoom = 20;  // map points are compared at the finest level
// Margin in pixels on each side of the no-places band.
constexpr int kNoPlacesInset = 32;
}  // namespace

snmHeatMapViewController::snmHeatMapViewController(QObject* parent) : ViewController(parent) {}

void snmHeatMapViewController::loadView()
{
    auto* root = new QWidget();
    mapView_ = new MapView(root);
    mapView_->setAccessibleName(Localization::localizedString(QStringLiteral("accessibility.records.heatmap")));
    noPlacesLabel_ = new Label(root);
    // Has no parent; viewDidLoad gives it to the navigation item as its right bar widget.
    mapSourceButton_ = new Button();
    setView(root);
}

void snmHeatMapViewController::viewDidLoad()
{
    setTitle(Localization::localizedString(QStringLiteral("records.heat_map")));
    noPlacesLabel_->setText(Localization::localizedString(QStringLiteral("records.heat_map.no_places")));
    noPlacesLabel_->setFont(AppFonts::namedFont(QStringLiteral("ArsonPro"), 16));
    noPlacesLabel_->setTextColor(PaletteColor(QColor(Qt::white)));
    // A dark band keeps the text readable over any map picture.
    QPalette band = noPlacesLabel_->palette();
    band.setColor(QPalette::Window, QColor(0, 0, 0, 160));
    noPlacesLabel_->setPalette(band);
    noPlacesLabel_->setAutoFillBackground(true);
    noPlacesLabel_->setTextAlignment(Qt::AlignCenter);
    noPlacesLabel_->setNumberOfLines(0);
    noPlacesLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);  // the map still moves under it
    mapSourceButton_->setTitle(Localization::localizedString(QStringLiteral("map.source.button")));
    mapSourceButton_->setTitleColor(ColorPalette::detailsText());
    mapSourceButton_->setTitleFont(AppFonts::namedFont(QStringLiteral("GothamPro"), 14));
    connect(mapSourceButton_, &QAbstractButton::clicked, this, &snmHeatMapViewController::chooseMapSource);
    navigationItem().setRightBarButtonWidget(mapSourceButton_);

    const UserDefaults& store = UserDefaults::standard();
    // Both stores must hold saved values; otherwise the map gets no points and the band shows.
    if (store.hasStoredValue(QString::fromLatin1(snmRecordsDataManager::kStoreKey))
        && store.hasStoredValue(QString::fromLatin1(snmRecordsLocationDataManager::kStoreKey)))
        mapView_->setHeatPoints(getData());
    // The band is visible only when the map has no points.
    noPlacesLabel_->setVisible(mapView_->heatPoints().isEmpty());
    setupSchemeDependentUI();
    snmEventTracer::addEvent(QStringLiteral("Heatmap open"));
}

void snmHeatMapViewController::setupSchemeDependentUI()
{
    RecordMapLook::apply(*mapView_);
}

void snmHeatMapViewController::chooseMapSource()
{
    // The QPointer guards the callback against a map that was deleted while the alert was open.
    QPointer<MapView> map(mapView_);
    presentViewController(MapSourceAlert::make([map] {
                              if (map)
                                  map->update();
                          }),
                          true);
}

void snmHeatMapViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
}

void snmHeatMapViewController::viewDidLayoutSubviews()
{
    const QRect bounds = view()->rect();
    mapView_->setGeometry(bounds);
    const int textWidth = bounds.width() - 2 * kNoPlacesInset;
    // Measured 16 px narrower than the band to leave padding, and then given 24 px extra height.
    // With a 400 px view the band is 336 px wide; text 40 px tall gives a 64 px band, centred
    // vertically.
    const QSizeF text = noPlacesLabel_->measureText(noPlacesLabel_->attributedText(), QFont(), QSizeF(textWidth - 16, 1e6));
    const int textHeight = int(std::ceil(text.height())) + 24;
    noPlacesLabel_->setGeometry(kNoPlacesInset, (bounds.height() - textHeight) / 2, textWidth, textHeight);
}

QList<HeatPoint> snmHeatMapViewController::getData()
{
    const snmRecordsDataManager& records = snmRecordsDataManager::sharedInstance();
    const snmRecordsLocationDataManager& places = snmRecordsLocationDataManager::sharedInstance();
    QList<HeatPoint> points;
    QList<QPointF> keys;
    // Without places the list stays empty and the map region is not set.
    if (places.itemsCount() == 0)
        return points;
    for (int i = 0; i < records.itemsCount(); ++i) {
        const auto record = records.itemAtIndex(i);
        // A record without a save date is matched against the present moment.
        const QDateTime reference = record->saveDate.value_or(QDateTime::currentDateTime());
        const auto place = places.nearestLocation(reference, snmRecordsLocationDataManager::kHeatMapBoundSeconds);
        if (!place)
            continue;
        const MapCoordinate coordinate{place->placeLatitude(), place->placeLongitude()};
        // Only the last record in list order sets the region, and only when that record has a
        // place.
        if (i == records.itemsCount() - 1)
            mapView_->setRegion(coordinate, kHeatMapSpanMetres);
        const QPointF key = MapView::worldPoint(coordinate, kKeyZoom);
        const HeatPoint point{coordinate, double(record->avgSound.value_or(0))};
        // Keys are compared exactly; a later record at a known key replaces that point while
        // keeping its position in the list.
        if (const qsizetype known = keys.indexOf(key); known >= 0) {
            points[known] = point;
        } else {
            keys.append(key);
            points.append(point);
        }
    }
    return points;
}
