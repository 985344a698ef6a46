#include "shell/FeedbackPrompt.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>

#include "services/FeedbackReport.h"
#include "services/Localised.h"
#include "platform/views/AlertController.h"

Q_LOGGING_CATEGORY(lcFeedbackPrompt, "sonarium.feedback.prompt")

namespace {

/// Shows the report's folder in the file manager; where none opens, says where the file is, its
/// full path selected in a read-only field so that it can be copied.
void showFolder(const QPointer<ViewController>& presenter, const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        return;
    qCWarning(lcFeedbackPrompt) << "No file manager opened" << folder << "; telling the user where the feedback is";
    if (!presenter)
        return;
    auto* where = new AlertController(localised(QStringLiteral("settings.feedback.no_file_manager.title")),
                                      localised(QStringLiteral("settings.feedback.no_file_manager.message")),
                                      AlertController::Style::Alert);
    where->addTextFieldWithConfigurationHandler([path](QLineEdit* field) {
        field->setText(path);
        field->setReadOnly(true);
        field->selectAll();
    });
    where->addAction({localised(QStringLiteral("OK")), AlertAction::Style::Cancel, {}});
    presenter->presentViewController(where, true);
}

void presentOutcome(ViewController* presenter, const QString& path)
{
    if (path.isEmpty()) {
        auto* failed = new AlertController(localised(QStringLiteral("Feedback")),
                                           localised(QStringLiteral("settings.feedback.failed")), AlertController::Style::Alert);
        failed->addAction({localised(QStringLiteral("OK")), AlertAction::Style::Cancel, {}});
        presenter->presentViewController(failed, true);
        return;
    }
    auto* saved = new AlertController(localised(QStringLiteral("settings.feedback.saved.title")),
                                      localised(QStringLiteral("settings.feedback.saved.message")).arg(path),
                                      AlertController::Style::Alert);
    // The handler runs after this alert is dismissed, so the presenter is free again by then.
    const QPointer<ViewController> presenterRef(presenter);
    saved->addAction({localised(QStringLiteral("settings.feedback.show_folder")), AlertAction::Style::Default,
                      [presenterRef, path](const AlertAction&) { showFolder(presenterRef, path); }});
    saved->addAction({localised(QStringLiteral("OK")), AlertAction::Style::Cancel, {}});
    presenter->presentViewController(saved, true);
}

}  // namespace

void FeedbackPrompt::present(ViewController* presenter)
{
    auto* form = new AlertController(localised(QStringLiteral("Feedback")), localised(QStringLiteral("settings.feedback.message")),
                                     AlertController::Style::Alert);
    form->addTextFieldWithConfigurationHandler(
        [](QLineEdit* field) { field->setPlaceholderText(localised(QStringLiteral("settings.feedback.placeholder"))); });
    form->addAction({localised(QStringLiteral("Cancel")), AlertAction::Style::Cancel, {}});
    QPointer<AlertController> formRef(form);
    QPointer<ViewController> presenterRef(presenter);
    // The handler runs after the form is dismissed, so the outcome can be presented at once.
    form->addAction({localised(QStringLiteral("settings.feedback.save")), AlertAction::Style::Default,
                     [formRef, presenterRef](const AlertAction&) {
                         const QString message = formRef && !formRef->textFields().isEmpty() ? formRef->textFields().first()->text() : QString();
                         const QString path = FeedbackReport::write(message);
                         if (presenterRef)
                             presentOutcome(presenterRef, path);
                     }});
    presenter->presentViewController(form, true);
}
