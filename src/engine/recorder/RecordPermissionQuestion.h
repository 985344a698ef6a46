#pragma once
#include <functional>
#include <memory>

/// Where the measurement controller asks whether it may open the microphone. The app implements
/// it with its own microphone question, put when the user who refused has asked to be asked
/// again, and start-up registers it; without one a start follows the audio session's stored
/// decision (AudioSession::requestRecordPermission). Main thread only.
class RecordPermissionQuestion {
public:
    virtual ~RecordPermissionQuestion() = default;
    /// True when the next request() puts the question to the user instead of answering a stored
    /// decision.
    virtual bool willAsk() const = 0;
    /// Answers whether the microphone may be opened; `answer` runs once, later, on the main
    /// thread. A decision the user gives is stored before `answer` runs.
    virtual void requestRecordPermission(std::function<void(bool granted)> answer) = 0;

    static void registerQuestion(std::shared_ptr<RecordPermissionQuestion> question);
    /// The registered question, or none.
    static std::shared_ptr<RecordPermissionQuestion> registered();
};
