/*
 * Resolves a path and its folder to their real paths, then returns the file's bytes as one string.
 * Path, type and size are checked in turn before the file is opened, and these steps use the
 * resolved path. Each failure throws a FileError whose message shows the path as the caller gave
 * it, passed through clip_text.
 */
#include "stability/files.h"

#include "stability/errors.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace stability {
namespace {

// True when `inner` is `outer` or lies below it (both canonical).
bool lies_inside(const std::filesystem::path& inner, const std::filesystem::path& outer)
{
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty()) {
            continue;  // a trailing separator
        }
        // Whole path elements are compared, so /data2/x is not inside /data. The end test must
        // come first, as a shorter inner path has no element left to read.
        if (i == inner.end() || *i != *o) {
            return false;
        }
    }
    return true;
}

std::string shown(const std::filesystem::path& path)
{
    return clip_text(path.string());
}

}  // namespace

std::string read_data_file(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(path, ec);
    if (ec) {
        throw FileError("cannot open " + shown(path) + ": " + ec.message());
    }
    const std::filesystem::path real_folder = std::filesystem::canonical(folder, ec);
    // A folder that cannot be resolved is refused with the same message.
    if (ec || !lies_inside(real, real_folder)) {
        throw FileError("cannot read " + shown(path) + ": it leads outside the data folder " + shown(folder));
    }
    const auto status = std::filesystem::status(real, ec);
    if (ec || !std::filesystem::is_regular_file(status)) {
        throw FileError("cannot read " + shown(path) + ": it is not a regular file");
    }
    const std::uintmax_t size = std::filesystem::file_size(real, ec);
    if (ec) {
        throw FileError("cannot read " + shown(path) + ": " + ec.message());
    }
    // Tested before the buffer is allocated, which bounds its size.
    if (size > MAX_DATA_FILE_BYTES) {
        throw FileError("cannot read " + shown(path) + ": it is larger than 64 MB");
    }
    std::ifstream in(real, std::ios::binary);
    if (!in) {
        throw FileError("cannot open " + shown(path) + ": " + std::strerror(errno));
    }
    // Read at most one byte past the limit, in case the file grew meanwhile.
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Drops the zero padding left when fewer bytes arrive than file_size gave.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        throw FileError("cannot read " + shown(path));
    }
    // The stream is still good only after a full read: if 10 bytes were expected and 12 are there,
    // peek finds the eleventh.
    if (in && in.peek() != std::char_traits<char>::eof()) {
        throw FileError("cannot read " + shown(path) + ": it changed while it was read");
    }
    return text;
}

}  // namespace stability
