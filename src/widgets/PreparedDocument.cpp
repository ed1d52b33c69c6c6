#include "widgets/PreparedDocument.h"

#include "widgets/Cp1251.h"
#include "widgets/MemoEditor.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

namespace prelvan {

// The editor component's loader interface (its published ABI): a document not yet shown by any
// editor, which may be filled from another thread.
class PreparedDocument::Loader {
public:
    virtual int Release() = 0;
    virtual int AddData(const char* data, std::ptrdiff_t length) = 0;
    virtual void* ConvertToDocument() = 0;

protected:
    ~Loader() = default;
};

namespace {

// The loader's calls. The component's own class derives from the interface under another name,
// so the undefined-behaviour sanitizer's type check cannot match it; the layout is the published
// one, and the check is left out for these three calls only.
#define PRELVAN_FOREIGN_INTERFACE_CALL __attribute__((no_sanitize("vptr")))

PRELVAN_FOREIGN_INTERFACE_CALL void release(PreparedDocument::Loader* loader)
{
    loader->Release();
}

PRELVAN_FOREIGN_INTERFACE_CALL bool addData(PreparedDocument::Loader* loader, std::string_view utf8)
{
    return loader->AddData(utf8.data(), std::ptrdiff_t(utf8.size())) == QsciScintillaBase::SC_STATUS_OK;
}

PRELVAN_FOREIGN_INTERFACE_CALL void* convertToDocument(PreparedDocument::Loader* loader)
{
    return loader->ConvertToDocument();
}

// Pieces of the code page conversion, small enough to report progress often, large enough to
// cost nothing per call.
constexpr std::size_t kPiece = std::size_t(1) << 20;

// The end of the piece starting at `from`: after a line break where there is one, so no CR LF
// is cut in two.
std::size_t pieceEnd(std::string_view text, std::size_t from)
{
    const std::size_t end = std::min(text.size(), from + kPiece);
    if (end == text.size())
        return end;
    const std::size_t lineEnd = text.rfind('\n', end - 1);
    return lineEnd != std::string_view::npos && lineEnd >= from ? lineEnd + 1 : end;
}

} // namespace

PreparedDocument::PreparedDocument(MemoEditor& editor)
{
    loader_ = static_cast<Loader*>(editor.createLoader());
    if (!loader_)
        throw std::bad_alloc();
}

PreparedDocument::~PreparedDocument()
{
    if (loader_)
        release(loader_);
}

PreparedDocument::PreparedDocument(PreparedDocument&& other) noexcept
    : loader_(std::exchange(other.loader_, nullptr))
{
}

PreparedDocument& PreparedDocument::operator=(PreparedDocument&& other) noexcept
{
    if (this != &other) {
        if (loader_)
            release(loader_);
        loader_ = std::exchange(other.loader_, nullptr);
    }
    return *this;
}

void PreparedDocument::append(std::string_view utf8, const std::function<void(int)>& percent)
{
    // One piece: the component makes room for an addition by growing its buffers a sixth at a
    // time, so a large text added in pieces is copied about seven times over, each time into
    // fresh memory; added at once it is placed once.
    if (!utf8.empty() && !addData(loader_, utf8))
        throw std::bad_alloc();
    if (percent)
        percent(100);
}

void PreparedDocument::appendCp1251(std::string_view cp1251, const std::function<void(int)>& percent,
                                    const CancelCheck& cancelled)
{
    // The conversion is reported as it goes; the text is then added at once (see append).
    QByteArray utf8;
    utf8.reserve(qsizetype(cp1251.size() + cp1251.size() / 8));
    std::size_t done = 0;
    while (done < cp1251.size()) {
        stopIfCancelled(cancelled);
        const std::size_t end = pieceEnd(cp1251, done);
        utf8 += cp1251ToUtf8(cp1251.substr(done, end - done));
        done = end;
        if (percent)
            percent(int(done * 90 / cp1251.size()));
    }
    append(std::string_view(utf8.constData(), std::size_t(utf8.size())), percent);
}

void* PreparedDocument::take()
{
    return loader_ ? convertToDocument(std::exchange(loader_, nullptr)) : nullptr;
}

} // namespace prelvan
