#pragma once
// Helpers shared by the test executables.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testsupport {

/// A fresh, empty folder under the system temporary folder, removed when the
/// object goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    /// Writes `text` to `name` inside the folder and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path m_path;
};

/// The repository's own data folder.
std::filesystem::path source_data_dir();

/// A whole file's bytes; empty when it cannot be read.
std::string read_text(const std::filesystem::path& path);

/// Replaces a file's bytes with `text`.
void write_text(const std::filesystem::path& path, const std::string& text);

/// Cuts the practice catalogue in the data folder `data` to its first `count` questions.
void keep_catalogue_questions(const std::filesystem::path& data, std::size_t count);

}  // namespace testsupport

/// Expects `statement` to throw `type` whose what() equals `message` exactly.
#define EXPECT_THROW_MESSAGE(statement, type, message)                                    \
    do {                                                                                  \
        try {                                                                             \
            statement;                                                                    \
            ADD_FAILURE() << "expected " #type " with: " << (message);                   \
        } catch (const type& error_) {                                                    \
            EXPECT_EQ(std::string(error_.what()), std::string(message));                  \
        } catch (const std::exception& other_) {                                          \
            ADD_FAILURE() << "expected " #type ", got another error: " << other_.what();  \
        }                                                                                 \
    } while (false)
