#pragma once

#include "common/Cancel.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace prelvan {

class MemoEditor;

// A new document for the editor, filled off the GUI thread through the editor component's loader:
// made on the GUI thread, filled on one worker thread, then shown with MemoEditor::showDocument
// on the GUI thread, which takes nothing longer than swapping a pointer. Dropped unshown, it is
// released. Move-only.
class PreparedDocument {
public:
    PreparedDocument() = default;
    // Nothing is allocated here: sizing the buffers up front would zero them on the GUI thread.
    explicit PreparedDocument(MemoEditor& editor);
    ~PreparedDocument();
    PreparedDocument(PreparedDocument&& other) noexcept;
    PreparedDocument& operator=(PreparedDocument&& other) noexcept;
    PreparedDocument(const PreparedDocument&) = delete;
    PreparedDocument& operator=(const PreparedDocument&) = delete;

    // Appends UTF-8 text (CR LF line ends) and reports 100 (per cent added) when it is in.
    // Throws std::bad_alloc when the text does not fit in memory.
    void append(std::string_view utf8, const std::function<void(int)>& percent = {});
    // Appends code page 1251 text, reporting the conversion as it goes (0..90), then 100, and
    // asking `cancelled` between its pieces (Cancelled).
    void appendCp1251(std::string_view cp1251, const std::function<void(int)>& percent = {},
                      const CancelCheck& cancelled = {});

    explicit operator bool() const { return loader_ != nullptr; }

    class Loader; // the component's loader interface, known only to the implementation

private:
    friend class MemoEditor;
    // The document, given up to whoever shows it.
    void* take();

    Loader* loader_ = nullptr;
};

} // namespace prelvan
