#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <memory>

#include "startup/AppStartup.h"
#include "platform/device/DeviceProfile.h"
#include "shell/DeviceWindow.h"
#include "services/StoredSettingDefaults.h"
#include "shell/snmAppDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/Storyboard.h"
#include "platform/views/Window.h"
#include "spectrum/SideMenuContainer.h"
#include "spectrum/SpectrumScenes.h"
#include "spectrum/ViewControllerSpectrum.h"
#include "support/TestSupport.h"
#include "ui/PopupTableTapAnywhereView.h"  // PopupTableView.h needs it whole
#include "ui/PopupTableView.h"
#include "platform/views/TableView.h"

/// The analyser in its side-menu container as the root of a landscape phone window (iPhone 12
/// turned), with the launch defaults stored. restart() throws everything away but the stored
/// settings and builds it again, as a new launch does.
class AnalyserFixture : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override { window.reset(); }

    void start()
    {
        DeviceProfile::setCurrent(DeviceProfile::preset(QStringLiteral("iPhone 12")).turnedToLandscape(true));
        StoredSettingDefaults::applyAtLaunch(UserDefaults::standard(), DeviceProfile::current());
        AppStartup::registerComponents();
        window = std::make_unique<Window>();
        DeviceWindow::bind(window.get());
        container = qobject_cast<SideMenuContainer*>(
            Storyboard::storyboardWithName(QString::fromLatin1(SpectrumScenes::kStoryboard))->instantiateInitialViewController());
        ASSERT_NE(container, nullptr);
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        analyser = qobject_cast<ViewControllerSpectrum*>(snmAppDelegate::sharedDelegate().analyzerVC());
        ASSERT_NE(analyser, nullptr) << "the analyser registers itself when its view loads";
        analyser->activate();
    }

    /// Ends this "process": the window, the shared instances and the stores go, what was stored stays.
    void endProcess()
    {
        UserDefaults::standard().synchronize();
        window.reset();
        QCoreApplication::sendPostedEvents();
        SharedInstances::resetAllForTesting();
        UserDefaults::resetStandardForTesting();
        NotificationCenter::defaultCenter().resetForTesting();
    }

    void restart()
    {
        endProcess();
        start();
    }

    /// Opens the list of `button` and picks the row showing `title`; answers whether it found it.
    bool pick(QAbstractButton* button, const QString& title)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        PopupTableView* list = analyser->view()->findChild<PopupTableView*>();
        if (!list || !list->dataManager())
            return false;
        for (int row = 0; row < list->dataManager()->itemsCount(); ++row) {
            if (list->dataManager()->titleAtIndex(row) == title) {
                list->tableView()->cellForRowAtIndexPath({0, row});
                list->didSelectRowAtIndexPath(list->tableView(), {0, row});
                TestSupport::waitUntil([&] { return analyser->view()->findChild<PopupTableView*>() == nullptr; });
                return true;
            }
        }
        return false;
    }

    static QString stored(const char* key) { return UserDefaults::standard().stringForKey(QString::fromLatin1(key)); }

    std::unique_ptr<Window> window;
    SideMenuContainer* container = nullptr;
    ViewControllerSpectrum* analyser = nullptr;
};
