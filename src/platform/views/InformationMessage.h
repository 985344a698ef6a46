#pragma once
#include <QString>

/// A short information message in the progress overlay over the key window: an information
/// mark (nothing spins: no work is going on) over the whole text, taken away again after the
/// overlay's dismiss time for the text (ProgressOverlay::dismissSecondsForText). Without a key
/// window the message is only logged. Main thread only.
namespace InformationMessage {

void show(const QString& text);
/// A check mark without text: something the user asked for is done.
void showSuccess();
}  // namespace InformationMessage
