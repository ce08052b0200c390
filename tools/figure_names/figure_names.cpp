// Lists the names of the table of figures that stand in rows of more than one
// section, each with the rows that carry it (section, id, level), and their
// count on the last line:
//
//   figure_names           # every such name, then the count
//   figure_names --count   # the count alone

#include "stability/figures/figures.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    using stability::given::FigureDef;
    using stability::given::Where;
    const bool count_only = argc > 1 && std::string_view(argv[1]) == "--count";
    std::map<std::string_view, std::vector<const FigureDef*>> rows_of;
    for (const FigureDef* row : stability::given::all_figures()) {
        for (std::string_view name : row->all_names()) {
            rows_of[name].push_back(row);
        }
    }
    std::size_t count = 0;
    for (const auto& [name, rows] : rows_of) {
        std::set<std::string_view> sections;
        for (const FigureDef* row : rows) {
            sections.insert(row->section);
        }
        if (sections.size() < 2) {
            continue;
        }
        ++count;
        if (count_only) {
            continue;
        }
        std::string line(name);
        for (const FigureDef* row : rows) {
            const char* level = row->where == Where::top ? "" : row->where == Where::item ? " (item)" : " (both)";
            line += "  " + std::string(row->section) + ":" + std::string(row->id) + level;
        }
        std::printf("%s\n", line.c_str());
    }
    std::printf("%zu names stand in rows of more than one section\n", count);
    return 0;
}
