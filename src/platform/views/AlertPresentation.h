#pragma once
#include <functional>

class AlertController;
class ViewController;

/// Shows an alert that arrives on its own (a question, an offer) over a screen that may not take
/// it yet: a screen refuses to present while it slides in or already shows an alert, and an
/// alert refused once would otherwise be lost. Main thread only.
namespace AlertPresentation {

/// Presents `alert` over the screen `front` answers now, or, while there is none or it refuses,
/// tries again every 250 ms for up to `patienceMs`. When that time has passed the alert is
/// deleted and `gaveUp` runs (when given; otherwise the loss is logged).
void presentWhenPossible(AlertController* alert, std::function<ViewController*()> front, int patienceMs,
                         std::function<void()> gaveUp = {});

}  // namespace AlertPresentation
