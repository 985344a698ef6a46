// "Show folder" after saving feedback, on a desktop where no file manager opens: the user is
// told where the file is instead of nothing happening on screen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "platform/device/DeviceProfile.h"
#include "platform/foundation/FileSystem.h"
#include "platform/views/AlertController.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "services/Localised.h"
#include "shell/snmNavigationController.h"
#include "shell/snmRealSettingsViewController.h"
#include "support/ScreenTestSupport.h"
#include "support/TestSupport.h"
#include "ui/PBAppearance.h"

namespace {

// Sends a left press and release at the widget's centre through sendEvent, which dispatches them
// synchronously, so the button's handler has run before this returns.
void clickFeedbackButton(QWidget* button)
{
    const QPoint centre = button->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, button->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, button->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &press);
    QCoreApplication::sendEvent(button, &release);
}

/// A folder of programs standing in for PATH: empty, or with an xdg-open that records what it
/// was asked to open and then fails as xdg-open does when it finds no file manager.
struct OpenerCase {
    const char* name;
    bool hasFailingXdgOpen;
    const char* scheme;  // the colour scheme the alert is grabbed in
};

// Each case builds its own PATH folder and colour scheme.
class FeedbackShowFolder : public ::testing::TestWithParam<OpenerCase> {};

TEST_P(FeedbackShowFolder, SaysWhereTheFileIsWhenNoFileManagerOpens)
{
    const QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString asked = bin.filePath(QStringLiteral("asked.txt"));
    // The script writes its first argument without a newline, so the file can later be compared
    // exactly with the folder path. It then reports no file manager and exits with status 3.
    if (GetParam().hasFailingXdgOpen) {
        QFile opener(bin.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\necho 'xdg-open: no method available for opening' >&2\nexit 3\n")
                         .arg(asked)
                         .toUtf8());
        opener.close();
        // Owner read, write and execute, so the shell can run the script through PATH.
        ASSERT_TRUE(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // Put back when the scope exits, including early returns from a failed ASSERT. Meanwhile PATH
    // holds only the temporary folder, so no xdg-open other than the script can be found.
    const auto pathBack = qScopeGuard([path = qgetenv("PATH")] { qputenv("PATH", path); });
    qputenv("PATH", QFile::encodeName(bin.path()));

    PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(GetParam().scheme));
    // Resets the scheme on scope exit, so a later test does not inherit the white scheme.
    const auto schemeBack = qScopeGuard([] { PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(PBAppearance::kDefaultSchemeId)); });
    auto* screen = new snmRealSettingsViewController;
    Window window;
    auto* navigation = new snmNavigationController(screen);
    window.resize(DeviceProfile::current().mainScreenBounds().toSize());
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
    // The row is found by its localised title, which keeps the lookup independent of where it sits
    // in the table.
    const auto row = screen->indexPathOfRowTitled(localised(QStringLiteral("Feedback")));
    ASSERT_TRUE(row);
    screen->didSelectRowAtIndexPath(screen->tableView(), *row);
    AlertController* form = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        form = qobject_cast<AlertController*>(navigation->presentedViewController());
        return form && ScreenTestSupport::transitionsIdle(window);
    }));
    const QDir feedbackFolder(FileSystem::documentsDirectory() + QStringLiteral("/Feedback"));
    // Reports already in the folder are listed first, so that exactly one new report can be
    // singled out after Save.
    const QStringList reportsBefore = feedbackFolder.entryList({QStringLiteral("*.txt")}, QDir::Files);
    // A guarded pointer becomes null if the form is deleted, so the comparison below cannot
    // mistake a new alert at a reused address for the form.
    const QPointer<AlertController> formRef(form);
    form->textFields().first()->setText(QStringLiteral("Show me the file"));
    clickFeedbackButton(form->buttonForAction(1));  // Save
    AlertController* saved = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        saved = qobject_cast<AlertController*>(navigation->presentedViewController());
        return saved && saved != formRef && ScreenTestSupport::transitionsIdle(window);
    }));
    QStringList reports = feedbackFolder.entryList({QStringLiteral("*.txt")}, QDir::Files);
    for (const QString& before : reportsBefore)
        reports.removeAll(before);
    ASSERT_EQ(reports.size(), 1);
    // Deletes the new report on scope exit so that the documents folder doesn't keep growing with
    // each run.
    const auto dropReport = qScopeGuard([&] { QFile::remove(feedbackFolder.filePath(reports.first())); });
    const QFileInfo report(feedbackFolder.filePath(reports.first()));
    // The confirmation names the saved file, which ties this alert to the report just found.
    ASSERT_TRUE(saved->message().contains(report.fileName()));

    QPointer<AlertController> savedRef(saved);
    clickFeedbackButton(saved->buttonForAction(0));  // Show folder
    AlertController* where = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        where = qobject_cast<AlertController*>(navigation->presentedViewController());
        return where && where != savedRef && ScreenTestSupport::transitionsIdle(window);
    })) << "no file manager opened, and nothing said where the file is";
    // The message shows the folder in native separators, while the field holds the full file path.
    EXPECT_TRUE(where->message().contains(QDir::toNativeSeparators(report.absolutePath()))) << qPrintable(where->message());
    ASSERT_EQ(where->textFields().size(), 1);
    const QLineEdit* field = where->textFields().first();
    EXPECT_EQ(field->text(), report.absoluteFilePath());
    EXPECT_TRUE(field->isReadOnly());
    // The whole path must be selected, and the field is read-only, so the user can copy it but not
    // edit it.
    EXPECT_EQ(field->selectedText(), field->text()) << "the path is selected, ready to copy";
    // One screenshot per scheme, named after it, so both colour schemes of the alert are captured.
    window.grab().save(ScreenTestSupport::grabPath(QStringLiteral("feedback-no-file-manager-%1.png").arg(QString::fromLatin1(GetParam().scheme))));
    if (GetParam().hasFailingXdgOpen) {
        QFile askedFile(asked);
        // Only the case with the failing script can show that opening the folder was attempted.
        ASSERT_TRUE(askedFile.open(QIODevice::ReadOnly)) << "xdg-open was not run";
        EXPECT_EQ(QString::fromUtf8(askedFile.readAll()), report.absolutePath()) << "xdg-open was asked for the folder";
    }
    clickFeedbackButton(where->buttonForAction(0));  // OK
    // Closing with OK must leave nothing presented once transitions settle.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !navigation->presentedViewController() && ScreenTestSupport::transitionsIdle(window); }));
}

// Names each instance after its case, and pairs the missing opener with the default scheme and the
// failing one with the white scheme.
INSTANTIATE_TEST_SUITE_P(NoFileManager, FeedbackShowFolder,
                         ::testing::Values(OpenerCase{"NoXdgOpenOnPath", false, PBAppearance::kDefaultSchemeId},
                                           OpenerCase{"XdgOpenFindsNoFileManager", true, PBAppearance::kWhiteSchemeId}),
                         [](const ::testing::TestParamInfo<OpenerCase>& info) { return std::string(info.param.name); });

}  // namespace
