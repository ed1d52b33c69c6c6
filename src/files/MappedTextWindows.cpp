#include "files/MappedText.h"

#include <utility>

namespace prelvan {

// On Windows the text is read: a mapped file cannot be cut short by another program while it is
// mapped, but neither can it be replaced, and the read costs little beside the run.
MappedText::~MappedText() = default;

void MappedText::unmap() {}

FileResult MappedText::open(const FilePath& path)
{
    path_ = path;
    return readBytes(path, read_);
}

void MappedText::letGo(std::size_t, std::size_t) {}

void MappedText::adopt(std::string bytes)
{
    read_ = std::move(bytes);
}

FileResult MappedText::unchanged() const
{
    return {};
}

} // namespace prelvan
