#include "shell/FeedbackPrompt.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QUrl>

#include "services/FeedbackReport.h"
#include "services/Localised.h"
#include "platform/views/AlertController.h"

namespace {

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
    const QString folder = QFileInfo(path).absolutePath();
    saved->addAction({localised(QStringLiteral("settings.feedback.show_folder")), AlertAction::Style::Default,
                      [folder](const AlertAction&) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }});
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
