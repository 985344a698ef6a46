#pragma once
#include <QList>

#include "platform/maps/MapView.h"
#include "platform/views/ViewController.h"

/// The map of where records were taken: each record is paired with the place recorded nearest
/// in time to its save (within 1e8 s) and its average level is drawn there as a heat blob;
/// records at the same map point count once, with the later record's level. The map shows half
/// a mile around the last record's place.
/// Main thread only.
class snmHeatMapViewController : public ViewController {
    Q_OBJECT
public:
    explicit snmHeatMapViewController(QObject* parent = nullptr);

    MapView* mapView() const { return mapView_; }
    /// The heat points of every record that has a place, in list order, one per map point.
    QList<HeatPoint> getData();

    int preferredStatusBarStyle() const override { return 1; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    MapView* mapView_ = nullptr;
};
