#pragma once

class SAudioController;

/// Finds the one capture controller of the application: the shared spectrum container's. Main
/// thread.
namespace AudioControllerExtractor {
SAudioController* getAudioController();
}
