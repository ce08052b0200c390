#pragma once
// The reader of comma-separated table files.
//
// Records are split the way common spreadsheet exports write them: a cell
// may be quoted with double quotes, a doubled double quote inside standing
// for one, and a quoted cell may hold commas and line breaks. A quote inside
// an unquoted cell is an ordinary character; text after a closing quote is
// kept; a quote left open runs to the end of the file. Records end at "\n",
// "\r\n" or "\r" outside quotes.

#include <string>
#include <string_view>
#include <vector>

namespace stability::detail {

using CsvRecord = std::vector<std::string>;

/// The records of a CSV text, cells untrimmed. A leading UTF-8 byte-order
/// mark is skipped. An empty line gives an empty record.
std::vector<CsvRecord> parse_csv(std::string_view text);

/// True when the text is well-formed UTF-8.
bool is_valid_utf8(std::string_view text);

}  // namespace stability::detail
