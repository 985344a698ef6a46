#pragma once
// Shows result screens in a window of the current device and builds stored results.
#include <QStringList>

#include <memory>

#include "platform/device/DeviceProfile.h"
#include "hearing/HearingTestResultsModel.h"
#include "hearing/HearingTestsDataManager.h"
#include "platform/cloud/CloudDocumentStore.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "services/Localised.h"
#include "ui/Label.h"
#include "hearing/HearingTestSupport.h"
#include "support/ScreenTestSupport.h"
#include "support/TestSupport.h"

namespace HearingResultsScreenSupport {

// The results screens use the engine tests' store and result builders.
using SilentCloud = HearingTestSupport::NoUploads;
using HearingTestSupport::resultWithGains;

/// Stores `result` in the shared store (uploads go nowhere).
inline HearingTestResult storeResult(const HearingTestResult& result)
{
    CloudDocumentStore::setSharedForTesting(std::make_shared<SilentCloud>());
    HearingTestsDataManager::sharedInstance().addItem(result);
    return result;
}

/// A window of the current device showing `screen` at the root of a navigation stack, once it
/// has appeared.
inline std::unique_ptr<Window> showInNavigation(ViewController* screen)
{
    auto window = std::make_unique<Window>();
    window->resize(DeviceProfile::current().mainScreenBounds().toSize());
    window->setRootViewController(new NavigationController(screen));
    window->makeKeyAndVisible();
    TestSupport::waitUntil([&] { return screen->appearanceState() == ViewController::AppearanceState::Appeared; });
    return window;
}

/// The labels of `screen` whose text speaks of comparing the user with other people (in English
/// or Chinese), once the sentence saying Sonarium does no such thing is taken out.
inline QStringList textsComparingWithOthers(ViewController& screen)
{
    static const QStringList comparisons{QStringLiteral("compared to"), QStringLiteral("other people"),
                                         QStringLiteral("others"), QStringLiteral("相比"), QStringLiteral("他人")};
    const QString noComparison = localised(QStringLiteral("hearing_test.no_comparison"));
    QStringList found;
    for (const Label* label : screen.view()->findChildren<Label*>()) {
        QString text = label->text();
        text.remove(noComparison);
        for (const QString& comparison : comparisons) {
            if (text.contains(comparison, Qt::CaseInsensitive)) {
                found.append(label->text());
                break;
            }
        }
    }
    return found;
}

}  // namespace HearingResultsScreenSupport
