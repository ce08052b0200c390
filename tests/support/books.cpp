/*
 * Writes small CSV books into a folder for a table store to read, and makes such a text from a
 * shipped book with some of its values replaced.
 */
#include "support/books.h"

#include <deque>
#include <sstream>
#include <string>

namespace testsupport {

Books::Books(std::initializer_list<std::pair<const char*, const char*>> files)
{
    for (const auto& [name, text] : files) {
        dir.write(name, text);
    }
    store = std::make_unique<stability::TableStore>(dir.path());
}

const char* particulars(const char* book, std::initializer_list<std::pair<const char*, const char*>> changed)
{
    // Appending to a deque leaves the strings already in it where they are, so pointers returned
    // earlier stay valid; a vector could move them.
    static std::deque<std::string> kept;
    std::istringstream in(read_text(source_data_dir() / (std::string(book) + "_principal_dimensions.csv")));
    std::string out;
    std::string line;
    for (bool header = true; std::getline(in, line); header = false) {
        const std::size_t comma = line.find(',');
        if (!header && comma != std::string::npos) {
            const std::string item = line.substr(0, comma);
            for (const auto& [name, value] : changed) {
                if (item == name) {
                    // Only the second field is replaced: "LBP,120,m" with LBP changed to 130 gives
                    // "LBP,130,m". A changed name that matches no item has no effect.
                    const std::size_t unit = line.find(',', comma + 1);
                    line = item + "," + value + (unit == std::string::npos ? "" : line.substr(unit));
                }
            }
        }
        out += line + "\n";
    }
    return kept.emplace_back(std::move(out)).c_str();
}

}  // namespace testsupport
