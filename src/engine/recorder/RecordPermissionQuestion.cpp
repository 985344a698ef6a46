/*
 * Keeps the registered permission question in one static slot: registerQuestion replaces whatever
 * it held, and registered() answers that shared pointer, empty until something is registered.
 */
#include "engine/recorder/RecordPermissionQuestion.h"

#include "platform/views/ProcessWide.h"

namespace {

std::shared_ptr<RecordPermissionQuestion>& registeredQuestion()
{
    static ProcessWide<std::shared_ptr<RecordPermissionQuestion>> question;
    return question.get();
}

}  // namespace

void RecordPermissionQuestion::registerQuestion(std::shared_ptr<RecordPermissionQuestion> question)
{
    registeredQuestion() = std::move(question);
}

std::shared_ptr<RecordPermissionQuestion> RecordPermissionQuestion::registered()
{
    return registeredQuestion();
}
