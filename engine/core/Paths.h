#pragma once
// engine::Paths — where the application reads its content and writes its data.
//
// The data directory holds everything the game writes (preferences, screenshots, logs); the
// content directory is the read-only resource store. The app sets both once at start-up from
// the command line; everything else asks here.

#include <filesystem>

namespace engine::Paths {

/// The per-user data directory of the platform: $XDG_DATA_HOME/orvane-runner, else
/// $HOME/.local/share/orvane-runner, else the same below the account's home directory. Throws
/// std::runtime_error when none is known (the data never lands in the working directory).
std::filesystem::path DefaultDataDirectory();

/// The data directory in use (DefaultDataDirectory on first use until set). It may not exist
/// yet: EnsureDataDirectory creates it.
const std::filesystem::path& DataDirectory();
void SetDataDirectory(std::filesystem::path directory);
/// Creates the data directory (and parents) readable by the user only; returns it.
/// Throws std::runtime_error naming the path when that fails.
const std::filesystem::path& EnsureDataDirectory();

/// The resource store's root ("content" next to the working directory until set).
const std::filesystem::path& ContentDirectory();
void SetContentDirectory(std::filesystem::path directory);

/// Content the build generated (the build record, synthesised sounds): a second root of the
/// resource store, searched after ContentDirectory. Empty when there is none.
const std::filesystem::path& GeneratedContentDirectory();
void SetGeneratedContentDirectory(std::filesystem::path directory);

}  // namespace engine::Paths
