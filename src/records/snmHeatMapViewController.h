#pragma once
#include <QList>

#include "platform/maps/MapView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "platform/views/ViewController.h"

/// The map of where records were taken: each record is paired with the place recorded nearest
/// in time to its save (within 1e8 s) and its average level is drawn there as a heat blob;
/// records at the same map point count once, with the later record's level. The map shows half
/// a mile around the last record's place. Without any record place the screen says so over the
/// map. The navigation bar's "Map source" button lets the user name another tile server.
/// Main thread only.
class snmHeatMapViewController : public ViewController {
    Q_OBJECT
public:
    explicit snmHeatMapViewController(QObject* parent = nullptr);

    MapView* mapView() const { return mapView_; }
    /// Shown over the map while no record has a place.
    Label* noPlacesLabel() const { return noPlacesLabel_; }
    Button* mapSourceButton() const { return mapSourceButton_; }
    /// The heat points of every record that has a place, in list order, one per map point.
    QList<HeatPoint> getData();

    int preferredStatusBarStyle() const override { return 1; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void setupSchemeDependentUI() override;

private:
    void chooseMapSource();

    MapView* mapView_ = nullptr;
    Label* noPlacesLabel_ = nullptr;
    Button* mapSourceButton_ = nullptr;
};
