#pragma once
#include "meter/gauges/CircleGaugeSceneView.h"
#include "meter/gauges/GaugeViewController.h"
#include "platform/device/DeviceProfile.h"
#include "ui/LayoutConstraint.h"

/// What the gauge styles built round a circle (or ring) share: the full scale of its fill, the
/// outlets of its layout constants (CircleGaugeSceneView), and the room it makes for a banner.
/// Main thread only.
class CircleGaugeViewController : public GaugeViewController {
    Q_OBJECT
public:
    static constexpr double kFullScaleDb = 120;

    using GaugeViewController::GaugeViewController;

    /// Notch phones (X-class, XR, 12 mini) and tablets: the circle's frame starts 10 points
    /// higher and ends 15 points lower.
    void setupForParentViewControllerWithBanner() override
    {
        const DeviceProfile& device = DeviceProfile::current();
        const ScreenType type = device.screenType();
        auto lift = [this] {
            lcCircleViewTopIndent().setConstant(lcCircleViewTopIndent().constant() - 10);
            lcCircleViewBottomIndent().setConstant(lcCircleViewBottomIndent().constant() - 15);
        };
        if (type == ScreenType::iPhones_11Pro_X_XS || type == ScreenType::iPhone_XR_11 || type == ScreenType::iPhone_12_mini)
            lift();
        if (device.iPad())
            lift();
    }

    // Outlets of the scene's circle constants (valid once the view is loaded).
    LayoutConstraint& lcBigValueInCenter() const { return circleScene()->lcBigValueInCenter; }
    LayoutConstraint& lcBetweenTopAndMaxAvg() const { return circleScene()->lcBetweenTopAndMaxAvg; }
    LayoutConstraint& lcCircleViewTopIndent() const { return circleScene()->lcCircleViewTopIndent; }
    LayoutConstraint& lcCircleViewBottomIndent() const { return circleScene()->lcCircleViewBottomIndent; }
    LayoutConstraint& lcCircleViewLeftPadding() const { return circleScene()->lcCircleViewLeftPadding; }
    LayoutConstraint& lcCircleViewRightPadding() const { return circleScene()->lcCircleViewRightPadding; }

protected:
    /// Adds `topAdded` and `bottomAdded` to the top and bottom indents of the circle's frame (once
    /// per embedding, on the scene's own); on tablets the frame keeps 10 points from each side.
    void fitCircleFrameToDevice(double topAdded, double bottomAdded)
    {
        lcCircleViewTopIndent().setConstant(lcCircleViewTopIndent().constant() + topAdded);
        lcCircleViewBottomIndent().setConstant(lcCircleViewBottomIndent().constant() + bottomAdded);
        if (DeviceProfile::current().iPad()) {
            lcCircleViewLeftPadding().setConstant(10);
            lcCircleViewRightPadding().setConstant(10);
        }
    }
    /// The scheme's backgrounds, and the level arcs of `circle`: thin (1.5 points on a 1.5 track)
    /// in the default scheme, bold (3 points on a 1 point track) in the others.
    template <typename Circle>
    void showSchemeOnCircle(Circle* circle, bool isDefaultScheme)
    {
        showSchemeBackground(circle);
        circle->setDbLineWidth(isDefaultScheme ? 1.5 : 3.0);
        circle->setDbTrackWidth(isDefaultScheme ? 1.5 : 1.0);
    }

private:
    CircleGaugeSceneView* circleScene() const { return sceneAs<CircleGaugeSceneView>(); }
};
