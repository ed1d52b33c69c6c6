#include "app/UndoSteps.h"

#include "widgets/MemoEditor.h"

namespace prelvan {

UndoSteps::UndoSteps(MemoEditor& memo, QObject* parent) : QObject(parent)
{
    connect(&memo, &MemoEditor::undoMarkerPassed, this, [this](int marker, bool undone) {
        if (const auto step = steps_.find(marker); step != steps_.end()) {
            const auto passed = step->second; // it may add a step of its own
            passed(undone);
        }
    });
}

int UndoSteps::add(std::function<void(bool undone)> passed)
{
    // A handful per session: one for each run and each Clear.
    const int marker = next_++;
    steps_.emplace(marker, std::move(passed));
    return marker;
}

} // namespace prelvan
