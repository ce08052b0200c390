/*
 * Turns the text of a table file into records of cells, and separately tests whether a text is
 * well-formed UTF-8. The parser walks the bytes once through a small state machine: characters
 * gather in a field, a finished field moves into the current record, and a finished record moves
 * into the result. It does not check the encoding itself, and neither function calls the other.
 */
#include "stability/tables/csv.h"

namespace stability::detail {

std::vector<CsvRecord> parse_csv(std::string_view text)
{
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) {
        text.remove_prefix(bom.size());
    }

    enum class State { StartRecord, StartField, InField, InQuoted, QuoteInQuoted };
    std::vector<CsvRecord> records;
    CsvRecord record;
    std::string field;
    State state = State::StartRecord;

    auto end_field = [&] {
        record.push_back(std::move(field));
        // A moved-from string has an unspecified value, so it is cleared before the next field;
        // end_record does the same for the record.
        field.clear();
    };
    auto end_record = [&] {
        records.push_back(std::move(record));
        record.clear();
    };

    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        const bool newline = c == '\n' || c == '\r';
        // "\r\n" is one line break.
        auto skip_lf = [&] {
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
                // Advances the loop's own index, so the loop's increment then steps past the line
                // feed.
                ++i;
            }
        };
        // A line break outside quotes ends the field and the record.
        auto end_line = [&] {
            skip_lf();
            end_field();
            end_record();
            state = State::StartRecord;
        };
        switch (state) {
        case State::StartRecord:
            // A line break here closes a record with no cells at all; going through end_line would
            // give it one empty cell.
            if (newline) {
                skip_lf();
                end_record();
                break;
            }
            // The same character is then judged as the start of a field, so a record may open with
            // a quote or a comma.
            state = State::StartField;
            [[fallthrough]];
        case State::StartField:
            if (c == '"') {
                state = State::InQuoted;
            } else if (c == ',') {
                end_field();
            } else if (newline) {
                // Reached with a break right after a comma, so "a," gives two cells, the second
                // empty.
                end_line();
            } else {
                field += c;
                state = State::InField;
            }
            break;
        case State::InField:
            if (c == ',') {
                end_field();
                state = State::StartField;
            } else if (newline) {
                end_line();
            } else {
                field += c;
            }
            break;
        case State::InQuoted:
            if (c == '"') {
                state = State::QuoteInQuoted;
            } else {
                field += c;
            }
            break;
        // The last quote may close the cell or be half of a pair; the next character decides. The
        // cell "a""b" comes out as a"b.
        case State::QuoteInQuoted:
            if (c == '"') {
                field += '"';
                state = State::InQuoted;
            } else if (c == ',') {
                end_field();
                state = State::StartField;
            } else if (newline) {
                end_line();
            } else {
                field += c;
                // From here the cell is an unquoted one, so "ab"c gives abc and any later quote is
                // kept as an ordinary character.
                state = State::InField;
            }
            break;
        }
    }
    // Flushes a last record that has no line break after it. After a final break the state is
    // StartRecord, so no extra empty record is added.
    if (state != State::StartRecord) {
        end_field();
        end_record();
    }
    return records;
}

bool is_valid_utf8(std::string_view text)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        unsigned int cp = 0;
        // C0 and C1 are left out because they could only begin overlong forms; bytes above F4
        // would pass U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07u;
        } else {
            return false;
        }
        // Has to come before the loop below, which reads len - 1 bytes ahead.
        if (i + len > n) {
            return false;
        }
        for (std::size_t k = 1; k < len; ++k) {
            const unsigned char cc = s[i + k];
            if ((cc & 0xC0u) != 0x80u) {
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += len;
    }
    return true;
}

}  // namespace stability::detail
