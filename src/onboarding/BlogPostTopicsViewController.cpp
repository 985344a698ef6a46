/*
 * Builds the onboarding step that lists the remote article topics as tappable rows with
 * checkboxes. Each row's state lives in a Topic inside topics_, and rows find it again by the
 * index captured when they were built. A tap flips that Topic, redraws its checkbox and border,
 * and enables Continue when at least one topic is ticked. Continue sends the ticked titles as a
 * push-service tag and then goes on. Skip goes on without sending anything, and going on falls
 * back to dismissal when there is no router.
 */
#include "onboarding/BlogPostTopicsViewController.h"

#include <QBoxLayout>
#include <QLoggingCategory>

#include "services/Localised.h"
#include "services/PushwooshRequests.h"
#include "services/PushwooshTrackingService.h"
#include "services/RemoteFeatureFlags.h"
#include "platform/device/SafeArea.h"
#include "onboarding/OnboardingScrollView.h"
#include "onboarding/OnboardingStepLayout.h"
#include "platform/views/ViewTools.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/ImageAssets.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LabelText.h"
#include "ui/PBStyledButton.h"
#include "ui/SeparatedView.h"
#include "platform/views/KeyboardActivation.h"

Q_LOGGING_CATEGORY(lcBlogPostTopics, "sonarium.onboarding.topics")

namespace {
constexpr int kTopicRowHeight = 56;
constexpr int kTopicCheckboxSide = 24;
}  // namespace

// Map entries give their "title" value, and other entries are used as they are. Only string values
// count, and they are trimmed. For example, ["News", {"title":" Tips "}, {"name":"x"}, 5, " "]
// gives ["News","Tips"]; the last three entries are logged and left out.
QStringList BlogPostTopicsViewController::topicTitles(const QVariantList& list)
{
    QStringList titles;
    for (const QVariant& entry : list) {
        const QVariant title = entry.typeId() == QMetaType::QVariantMap ? entry.toMap().value(QStringLiteral("title")) : entry;
        const QString text = title.typeId() == QMetaType::QString ? title.toString().trimmed() : QString();
        if (text.isEmpty())
            qCWarning(lcBlogPostTopics) << "A topic without a title is left out:" << entry;
        else
            titles.append(text);
    }
    return titles;
}

BlogPostTopicsViewController::BlogPostTopicsViewController(QObject* parent) : ViewController(parent) {}

void BlogPostTopicsViewController::loadView()
{
    SeparatedView* root = OnboardingStepLayout::makeRoot();
    QVBoxLayout* column = OnboardingStepLayout::makeColumn(root);
    // The top margin adds 32 to the safe-area inset to clear the status bar. The bottom margin set
    // by makeColumn is kept.
    column->setContentsMargins(0, int(SafeArea::top()) + 32, 0, column->contentsMargins().bottom());

    // Only the title, description and topics scroll. Continue and Skip are added to the column
    // below the scroll view, so they stay visible with a long list.
    auto* scrollView = new OnboardingScrollView(root);
    auto* page = new QWidget();
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(OnboardingStepLayout::kSideMargin, 0, OnboardingStepLayout::kSideMargin, 8);
    pageColumn->setSpacing(10);
    lblTitle_ = OnboardingStepLayout::makeTitle(page);
    lblTitle_->setTextAlignment(Qt::AlignLeft);
    lblDescription_ = OnboardingStepLayout::makeBody(page);
    lblDescription_->setTextAlignment(Qt::AlignLeft);
    pageColumn->addWidget(lblTitle_);
    pageColumn->addWidget(lblDescription_);
    pageColumn->addSpacing(12);

    // The rows are built once, when the view loads. A change to the remote list shows up only in a
    // newly loaded screen.
    for (const QString& title : topicTitles(RemoteFeatureFlags::blogPostsList())) {
        Topic topic;
        topic.title = title;
        topic.button = new PBStyledButton(page);
        topic.button->setFixedHeight(kTopicRowHeight);
        topic.button->setCornerRadius(8);
        topic.button->setBorderWidth(1);
        topic.button->setBorderColor(ColorPalette::lightBorder());
        topic.button->setBackgroundColor(ColorPalette::notificationViewSwitcher());
        topic.button->setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(topic.button);
        row->setContentsMargins(16, 0, 16, 0);
        row->setSpacing(14);
        topic.checkbox = new ImageView(topic.button);
        topic.checkbox->setFixedSize(kTopicCheckboxSide, kTopicCheckboxSide);
        auto* label = new Label(topic.button);
        label->setFont(AppFonts::gothamBookFontWithSize(17));
        label->setTextColor(PaletteColor::named(QStringLiteral("headerTextColor")));
        label->setAdjustsFontSizeToFitWidth(true);
        label->setText(title);
        // The checkbox and label let mouse events pass through, so a click anywhere on the row
        // reaches the button.
        for (QWidget* part : {static_cast<QWidget*>(topic.checkbox), static_cast<QWidget*>(label)})
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(topic.checkbox);
        row->addWidget(label, 1);
        pageColumn->addWidget(topic.button);
        // The index is taken before push_back, so it equals the Topic's position in topics_. The
        // lambda captures that index rather than a reference, because a reference would be
        // invalidated when the vector reallocates.
        const int index = int(topics_.size());
        connect(topic.button, &QAbstractButton::clicked, this, [this, index] { toggleTopic(index); });
        topics_.push_back(topic);
    }
    pageColumn->addStretch(1);
    scrollView->setWidget(page);
    column->addWidget(scrollView, 1);

    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(OnboardingStepLayout::kSideMargin, 0, OnboardingStepLayout::kSideMargin, 0);
    buttons->setSpacing(10);
    btnContinue_ = OnboardingStepLayout::makePrimaryButton(root);
    btnSkip_ = OnboardingStepLayout::makeSecondaryButton(root);
    buttons->addWidget(btnContinue_);
    buttons->addWidget(btnSkip_);
    column->addLayout(buttons);
    connect(btnContinue_, &QAbstractButton::clicked, this, &BlogPostTopicsViewController::continueAction);
    connect(btnSkip_, &QAbstractButton::clicked, this, &BlogPostTopicsViewController::skipAction);
    // Makes the step's buttons, the topic rows included, usable from the keyboard.
    KeyboardActivation::installOnButtonsIn(root);
    setView(root);
}

void BlogPostTopicsViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    LabelText::setWithText(*lblTitle_, localised(QStringLiteral("onboarding.topics.title")), 34, 10);
    LabelText::setTextWithLineSpacing(*lblDescription_, localised(QStringLiteral("onboarding.topics.description")), 7);
    btnContinue_->setTitle(localised(QStringLiteral("Continue")));
    btnSkip_->setTitle(localised(QStringLiteral("onboarding.Skip")));
    // Every topic starts unticked, so Continue starts disabled and drawn at 0.6 alpha.
    for (Topic& topic : topics_)
        showChoice(topic);
    btnContinue_->setEnabled(false);
    ViewTools::setAlpha(btnContinue_, 0.6);
}

void BlogPostTopicsViewController::toggleTopic(int index)
{
    // std::vector::at throws std::out_of_range for an index outside 0 to topicCount() - 1.
    Topic& topic = topics_.at(index);
    topic.chosen = !topic.chosen;
    showChoice(topic);
    // Recomputed from all topics on every tap. For example, ticking then unticking a single topic
    // disables Continue again.
    const bool anyChosen = !chosenTopics().isEmpty();
    btnContinue_->setEnabled(anyChosen);
    ViewTools::setAlpha(btnContinue_, anyChosen ? 1.0 : 0.6);
}

void BlogPostTopicsViewController::showChoice(Topic& topic)
{
    const QString image = topic.chosen ? QStringLiteral("checkbox_checked") : QStringLiteral("checkbox_unchecked");
    const PaletteColor tint = topic.chosen ? PaletteColor::named(QStringLiteral("brandRed")) : ColorPalette::detailsText();
    topic.checkbox->setImage(
        ImageAssets::tinted(ImageAssets::imageNamed(image, QSizeF(kTopicCheckboxSide, kTopicCheckboxSide)), tint.resolved()));
    // A ticked row gets a brand-red border as well as a tinted checkbox. An unticked row returns
    // to the light border.
    topic.button->setBorderColor(topic.chosen ? PaletteColor::named(QStringLiteral("brandRed")) : ColorPalette::lightBorder());
}

QStringList BlogPostTopicsViewController::chosenTopics() const
{
    QStringList chosen;
    for (const Topic& topic : topics_)
        if (topic.chosen)
            chosen.append(topic.title);
    return chosen;
}

void BlogPostTopicsViewController::continueAction()
{
    const QStringList chosen = chosenTopics();
    // continueAction is public and can be called with nothing ticked; in that case nothing is sent
    // and the step stays open.
    if (chosen.isEmpty())
        return;
    // The tag's value is the list of ticked titles, in row order.
    PushwooshTrackingService::sharedService().addRequest(
        std::make_shared<PushwooshSetTagRequest>(QVariantMap{{PushwooshSetTagRequest::blogPostListKey(), chosen}}));
    goOn();
}

void BlogPostTopicsViewController::skipAction()
{
    goOn();
}

void BlogPostTopicsViewController::goOn()
{
    // With a router the flow goes on to its next step. Without one, the screen dismisses itself
    // instead.
    if (const auto router = this->router())
        router->nextOnboardingStep();
    else
        dismissViewControllerAnimated(true);
}
