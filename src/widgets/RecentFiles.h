#pragma once

#include <QString>
#include <QStringList>

namespace prelvan {

constexpr int kRecentFilesLimit = 8;

// The recent files after `path` was used: it stands first, once (the same file under another
// spelling of its path counts as the same), and the oldest beyond the limit drop off.
// Example: {b, a} with a gives {a, b}.
QStringList withRecentFile(const QStringList& files, const QString& path);
QStringList withoutRecentFile(const QStringList& files, const QString& path);

} // namespace prelvan
