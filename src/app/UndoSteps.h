#pragma once

#include <QObject>

#include <functional>
#include <unordered_map>

namespace prelvan {

class MemoEditor;

// The editor's whole-text steps whose Undo and Redo bring back more than the text: the counters,
// the file name, whether the text is a conversion's. Each step is registered with what to do when
// it passes and rides in the editor's history as the undo marker given here.
class UndoSteps : public QObject {
    Q_OBJECT
public:
    // The editor is borrowed.
    explicit UndoSteps(MemoEditor& memo, QObject* parent = nullptr);

    // The undo marker of a new step; passed(undone) runs each time the step is undone or redone.
    int add(std::function<void(bool undone)> passed);

private:
    std::unordered_map<int, std::function<void(bool)>> steps_;
    int next_ = 1;
};

} // namespace prelvan
