#pragma once

#include "widgets/LongAction.h"

namespace prelvan {

// Holds a long action's work at a chosen question, to cancel it at a known point.
struct LongActionProbe {
    // Runs on the work's thread each time the work asks whether to stop, with the step of the
    // action (1, then 2 for the step its `done` went on with ...) and the question's number in it.
    using QuestionHook = LongAction::QuestionHook;
    static void setQuestionHook(LongAction& action, QuestionHook hook) { action.askHook_ = std::move(hook); }
};

} // namespace prelvan
