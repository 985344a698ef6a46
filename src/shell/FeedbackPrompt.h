#pragma once

class ViewController;

/// The "Send feedback" row's form on a desktop: an alert with a message field; "Save" writes a
/// FeedbackReport and then says where the file is, with a button that shows its folder in the
/// desktop's file manager; when none opens, an alert names the folder and holds the file's full
/// path, selected for copying. Cancel leaves nothing behind.
/// Main thread only.
namespace FeedbackPrompt {

void present(ViewController* presenter);

}  // namespace FeedbackPrompt
