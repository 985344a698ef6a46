/*
 * Shows the use-reason step and turns the chosen answer into the user's segment. loadView builds
 * one answer row per slot of options_ and wires both taps and keyboard activation to itemTapped.
 * viewDidLoad then gives row i its tick animation and the localised title at
 * kUseReasonTitleKeys[i], so row order, key order and the indexes in segmentForUseReason have to
 * match. itemTapped makes every row ignore the mouse and plays the tapped row's animation. When it
 * completes, applyUseReason informs the router, reports the segment to analytics, queues two
 * push-service requests and asks the router for the next step.
 */
#include "onboarding/WhyYouNeedAppViewController.h"

#include <QBoxLayout>

#include "platform/device/DeviceProfile.h"
#include "services/Localised.h"
#include "services/PushwooshRequests.h"
#include "services/PushwooshTrackingService.h"
#include "platform/device/SafeArea.h"
#include "services/snmEventTracer.h"
#include "onboarding/OnboardingStepLayout.h"
#include "ui/Label.h"
#include "ui/LabelText.h"
#include "ui/SeparatedView.h"
#include "ui/SimpleSlideAnimator.h"
#include "ui/snmAnimateButtonView.h"
#include "platform/views/KeyboardActivation.h"

namespace {

// Order matters: index 2 shows "legal noise level" and reports segment "Legacy" through
// segmentForUseReason.
constexpr const char* kUseReasonTitleKeys[] = {"Curiosity and fun", "work & audio setup", "legal noise level",
                                               "ear health care"};
// Fixed height in points of each answer row.
constexpr int kUseReasonOptionHeight = 64;

}  // namespace

// Any index other than 0 to 2, negative ones included, falls through to health. For example, index
// 7 reports "Health", "health" and "Health" as segment, tag and event value.
WhyYouNeedAppViewController::Segment WhyYouNeedAppViewController::segmentForUseReason(int index)
{
    switch (index) {
    case 0:
        return {QStringLiteral("Curiosity"), QStringLiteral("curiosity"), QStringLiteral("Curiosity")};
    case 1:
        return {QStringLiteral("Professionals"), QStringLiteral("professionals"), QStringLiteral("Professionals")};
    case 2:
        return {QStringLiteral("Legacy"), QStringLiteral("legality"), QStringLiteral("Legality")};
    default:
        return {QStringLiteral("Health"), QStringLiteral("health"), QStringLiteral("Health")};
    }
}

WhyYouNeedAppViewController::WhyYouNeedAppViewController(QObject* parent)
    : ViewController(parent), simpleAnimator_(std::make_shared<SimpleSlideAnimator>())
{
}

void WhyYouNeedAppViewController::loadView()
{
    SeparatedView* root = OnboardingStepLayout::makeRoot();
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QWidget(root);
    auto* topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(OnboardingStepLayout::kSideMargin, int(SafeArea::top()) + 32,
                                  OnboardingStepLayout::kSideMargin, 8);
    topColumn->setSpacing(14);
    lblTitle_ = OnboardingStepLayout::makeTitle(top);
    lblTitle_->setTextAlignment(Qt::AlignLeft);
    lblDescription_ = OnboardingStepLayout::makeBody(top);
    lblDescription_->setTextAlignment(Qt::AlignLeft);
    topColumn->addStretch(1);
    topColumn->addWidget(lblTitle_);
    topColumn->addWidget(lblDescription_);

    auto* bottom = new QWidget(root);
    auto* bottomColumn = new QVBoxLayout(bottom);
    // The answers stand 36 points from the left, where the welcome screen's slide brings them.
    bottomColumn->setContentsMargins(36, 16, OnboardingStepLayout::kSideMargin, int(SafeArea::bottom()) + 20);
    bottomColumn->setSpacing(8);
    // options_ has four slots, so loadView builds exactly four rows and leaves no null entry in
    // the array.
    for (std::size_t i = 0; i < options_.size(); ++i) {
        auto* option = new snmAnimateButtonView(bottom);
        option->setFixedHeight(kUseReasonOptionHeight);
        option->setCursor(Qt::PointingHandCursor);
        // The lambda captures the row, so each tap tells itemTapped which answer was chosen.
        connect(option, &snmAnimateButtonView::tapped, this, [this, option] { itemTapped(option); });
        // The attribute set by itemTapped blocks mouse events only and does not stop keyboard
        // activation, so that path has to check the attribute itself.
        KeyboardActivation::install(option, [this, option] {
            if (!option->testAttribute(Qt::WA_TransparentForMouseEvents))  // not once an answer is given
                itemTapped(option);
        });
        options_[i] = option;
        bottomColumn->addWidget(option);
    }

    // With no stretch factor of its own, the answers area takes only the height it needs and the
    // top area takes the rest.
    column->addWidget(top, 1);
    column->addWidget(bottom);
    root->setTopView(top);
    root->setBottomView(bottom);
    KeyboardActivation::installOnButtonsIn(root);
    setView(root);
}

void WhyYouNeedAppViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    snmEventTracer::addAmplitudeEvent(QStringLiteral("Segmentation screen"));
    // The iPad check picks the larger font size for every label set below.
    const bool iPad = DeviceProfile::current().iPad();
    for (std::size_t i = 0; i < options_.size(); ++i) {
        options_[i]->setAnimationName(QStringLiteral("use_reason_tick"));
        // Index i pairs row i with title key i.
        LabelText::setWithText(*options_[i]->lblTitle(), localised(QString::fromLatin1(kUseReasonTitleKeys[i])),
                               iPad ? 21 : 17, 1);
    }
    LabelText::setWithText(*lblTitle_, localised(QStringLiteral("whyYouNeedSonarium")), iPad ? 50 : 40, 12);
    LabelText::setWithText(*lblDescription_, localised(QStringLiteral("tellusToSetupProperly")), iPad ? 23 : 16, 9);
}

// Before loadView has run, options_ is still value-initialised, so these accessors return null.
QWidget* WhyYouNeedAppViewController::btnFirst() const { return options_[0]; }
QWidget* WhyYouNeedAppViewController::btnSecond() const { return options_[1]; }
QWidget* WhyYouNeedAppViewController::btnThird() const { return options_[2]; }
QWidget* WhyYouNeedAppViewController::btnFourth() const { return options_[3]; }

void WhyYouNeedAppViewController::itemTapped(snmAnimateButtonView* tapped)
{
    QPointer<WhyYouNeedAppViewController> self(this);
    // Every row, the tapped one included, stops taking mouse events before any animation starts,
    // so a second tap does nothing. The rows are never unblocked. If the row passed in is not in
    // options_, all rows are still blocked and no animation plays.
    for (std::size_t i = 0; i < options_.size(); ++i) {
        snmAnimateButtonView* option = options_[i];
        option->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        if (option != tapped)
            continue;
        const int index = int(i);
        // The completion flag is ignored, so the answer is applied whether or not the animation
        // ran to its end. The guarded pointer skips the call once the screen is gone.
        option->playAnimation([self, index](bool) {
            if (self)
                self->applyUseReason(index);
        });
    }
}

void WhyYouNeedAppViewController::applyUseReason(int index)
{
    const auto router = this->router();
    // Only a router that also adopts AppOnboardingWithUseReason is told the index. With no router,
    // get() yields null, the cast fails and this step is skipped.
    if (auto* withReason = dynamic_cast<AppOnboardingWithUseReason*>(router.get()))
        withReason->setAppUseReason(index);

    const Segment segment = segmentForUseReason(index);
    // The same segment value goes three ways: a user property, the Amplitude user properties and
    // an Amplitude event.
    snmEventTracer::sendUserProperty(segment.segment, QStringLiteral("Segment"));
    snmEventTracer::setAmplitudeUserProperties({{QStringLiteral("Segment"), segment.segment}});
    snmEventTracer::addAmplitudeEvent(QStringLiteral("Onboarding segmentation"), {{QStringLiteral("Segment"), segment.segment}});
    PushwooshTrackingService& queue = PushwooshTrackingService::sharedService();
    // The two push requests are queued in this order: the segment tag first, then the "segment
    // selected" event carrying the event value.
    queue.addRequest(std::make_shared<PushwooshSetTagRequest>(QVariantMap{{PushwooshSetTagRequest::segmentKey(), segment.tag}}));
    queue.addRequest(std::make_shared<PushwooshPostEventRequest>(PushwooshPostEventRequest::segmentSelectedKey(),
                                                                 QVariantMap{{QStringLiteral("segment_name"), segment.eventValue}}));
    if (router)
        router->nextOnboardingStep();
}
