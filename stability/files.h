#pragma once
// The one reader of the data folder's files (the table files and the JSON
// question files). It reads only a regular file whose real path, links
// followed, lies inside the real path of the folder it was listed in, and at
// most MAX_DATA_FILE_BYTES of it: a link that leads out of the folder, a
// FIFO (which would block the program for ever) or a device (which would
// never end) is refused before it is opened.

#include <cstdint>
#include <filesystem>
#include <string>

namespace stability {

/// The largest data file read: 64 MB.
inline constexpr std::uintmax_t MAX_DATA_FILE_BYTES = 64ull * 1024 * 1024;

/// The bytes of the file at `path`, which must be a regular file inside
/// `folder` (both taken as their canonical paths) of at most
/// MAX_DATA_FILE_BYTES. FileError with a sentence naming the file otherwise,
/// or when it cannot be opened or read.
std::string read_data_file(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace stability
