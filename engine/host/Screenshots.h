#pragma once
// engine::Screenshots — where screenshots go and whether a named file can be written.
//
// F12 writes into <data dir>/screenshots (made when missing). A file named on the command line
// is checked before the run starts: it must end in ".png" and sit in a folder that exists and
// can be written; the one missing folder made for it is the data directory's screenshots folder.

#include <filesystem>

namespace engine::Screenshots {

/// The folder F12 writes into: <data dir>/screenshots.
std::filesystem::path Folder();

/// The file F12 writes next: Folder()/screenshot-<date>-<time>[-n].png, the folder made first.
/// Throws std::runtime_error naming the folder when it cannot be made.
std::filesystem::path NextFile();

/// Checks `file` as the target of a screenshot asked for before a run, making Folder() when it
/// is the file's missing folder. Throws std::invalid_argument naming the path and the problem.
void CheckTarget(const std::filesystem::path& file);

}  // namespace engine::Screenshots
