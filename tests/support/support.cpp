/*
 * Gives tests scratch folders that are removed with their object, and whole-file reads and writes
 * in binary mode, so line endings pass through unchanged; cutting the catalogue builds on those
 * reads and writes.
 */
#include "support.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <fstream>
#include <sstream>
#include <random>

namespace testsupport {

TempDir::TempDir()
{
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The random number separates processes running at once, the counter separates objects within
    // one process.
    m_path = std::filesystem::temp_directory_path() /
             ("corvalen-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir()
{
    // The error-code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::filesystem::path TempDir::write(const std::string& name, const std::string& text) const
{
    auto file = m_path / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    return file;
}

std::filesystem::path source_data_dir()
{
    return std::filesystem::path(CORVALEN_SOURCE_DIR) / "data";
}

std::string read_text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_text(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void keep_catalogue_questions(const std::filesystem::path& data, std::size_t count)
{
    // The ordered type keeps the keys in their stored order when the file is written back.
    auto catalogue = nlohmann::ordered_json::parse(read_text(data / "practice.json"));
    auto& problems = catalogue["problems"];
    // Needs more than count questions: with 10 stored, a count of 10 fails the test and returns
    // here, leaving the file uncut.
    ASSERT_GT(problems.size(), count);
    problems.erase(problems.begin() + static_cast<std::ptrdiff_t>(count), problems.end());
    write_text(data / "practice.json", catalogue.dump(1));
}

}  // namespace testsupport
