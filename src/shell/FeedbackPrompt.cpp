/*
 * Shows a feedback form with one message field. Its Save handler reads the field, writes the
 * report with FeedbackReport::write, and presents an outcome alert over the same presenter. An
 * empty path from write brings a failure alert. Any other path brings an alert naming the file,
 * with a button that asks FolderOpener to show its folder. The callback given to FolderOpener
 * presents a second alert that holds the full path, selected for copying. QPointer copies carry
 * the form and presenter into handlers that run later, so a screen destroyed in the meantime leads
 * to nothing being presented.
 */
#include "shell/FeedbackPrompt.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>

#include "services/FeedbackReport.h"
#include "services/Localised.h"
#include "platform/share/FolderOpener.h"
#include "platform/views/AlertController.h"

namespace {

/// Says where the report is when no file manager showed its folder: the folder in the message,
/// the file's full path in a read-only field, selected for copying.
void presentWhereTheFileIs(ViewController* presenter, const QString& path)
{
    // absolutePath() drops the file name, so "/home/u/report.txt" gives "/home/u"; native
    // separators make Windows paths read with backslashes.
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    auto* where = new AlertController(localised(QStringLiteral("settings.feedback.no_file_manager.title")),
                                      localised(QStringLiteral("settings.feedback.no_file_manager.message")).arg(folder),
                                      AlertController::Style::Alert);
    // The full path, file name included, goes in the field, while the message names only the
    // folder.
    const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    where->addTextFieldWithConfigurationHandler([file](QLineEdit* field) {
        field->setText(file);
        // Read-only keeps the path intact, and selecting it all means a single copy takes the
        // whole of it.
        field->setReadOnly(true);
        field->selectAll();
    });
    where->addAction({localised(QStringLiteral("OK")), AlertAction::Style::Cancel, {}});
    presenter->presentViewController(where, true);
}

void presentOutcome(ViewController* presenter, const QString& path)
{
    // An empty path is treated as a failed write, so no folder button is offered.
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
    QPointer<ViewController> presenterRef(presenter);
    saved->addAction({localised(QStringLiteral("settings.feedback.show_folder")), AlertAction::Style::Default,
                      [presenterRef, path](const AlertAction&) {
                          if (!presenterRef)
                              return;
                          // The lambda is the fallback FolderOpener runs when it cannot show the
                          // folder; it carries the same path.
                          FolderOpener::open(QFileInfo(path).absolutePath(), presenterRef, [presenterRef, path] {
                              presentWhereTheFileIs(presenterRef, path);
                          });
                      }});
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
    // The form is read again only inside the Save handler, after dismissal, so it is held by a
    // guard that nulls if it is deleted.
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
    // Cancel has no handler, so dismissing through it writes nothing.
    presenter->presentViewController(form, true);
}
