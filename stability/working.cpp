#include "stability/working.h"

#include "stability/errors.h"

#include <algorithm>
#include <cmath>

namespace stability {

Stage::Stage(int number_, std::string key_, std::string title_, std::string formula_, bool extra_)
    : number(number_), key(std::move(key_)), title(std::move(title_)), formula(std::move(formula_)), extra(extra_)
{
}

Stage& Stage::line(const std::string& label, const std::string& expression, const std::string& result_text)
{
    Json record = Json::object();
    record["label"] = label;
    record["expression"] = expression;
    record["result"] = result_text;
    lines.push_back(std::move(record));
    return *this;
}

Stage& Stage::read(const Json& record)
{
    reads.push_back(record);
    return *this;
}

Stage& Stage::note(const std::string& text)
{
    if (!text.empty() && std::find(notes.begin(), notes.end(), text) == notes.end()) {
        notes.push_back(text);
    }
    return *this;
}

Stage& Stage::result(const std::string& name, const Json& value)
{
    if (value.is_null()) {
        return *this;
    }
    if (value.is_number_float() && !std::isfinite(value.get<double>())) {
        throw ArithmeticError(name + " cannot be formed: the figures give no finite value");
    }
    results[name] = value;
    return *this;
}

Stage& Stage::result(const std::string& name, std::optional<double> value)
{
    if (value) {
        result(name, Json(*value));
    }
    return *this;
}

Stage& Stage::result(const std::string& name, double value)
{
    return result(name, Json(value));
}

Stage& Stage::result(std::initializer_list<std::pair<std::string, Json>> values)
{
    for (const auto& [name, value] : values) {
        result(name, value);
    }
    return *this;
}

Stage& Stage::skip(const std::string& reason)
{
    skipped = true;
    return note(reason);
}

Json Stage::to_dict() const
{
    Json record = Json::object();
    record["stage"] = number;
    record["key"] = key;
    record["title"] = title;
    record["formula"] = formula;
    record["extra"] = extra;
    record["skipped"] = skipped;
    record["lines"] = lines;
    record["table_reads"] = reads;
    record["table"] = table;
    record["notes"] = notes;
    record["results"] = results;
    return record;
}

std::string Stage::text() const
{
    std::string out = std::to_string(number) + ". " + title;
    if (!formula.empty()) {
        out += "\n   " + formula;
    }
    for (const auto& l : lines) {
        const std::string label = l.value("label", "");
        const std::string expression = l.value("expression", "");
        const std::string result_text = l.value("result", "");
        out += "\n   " + label;
        if (!expression.empty()) {
            out += "  " + expression;
        }
        if (!result_text.empty()) {
            out += (expression.empty() ? "  " : "  = ") + result_text;
        }
    }
    for (const auto& n : notes) {
        out += "\n   NOTE: " + n;
    }
    return out;
}

Stage& Working::stage(int number, const std::string& key, const std::string& title, const std::string& formula,
                      bool extra)
{
    m_stages.emplace_back(number, key, title, formula, extra);
    return m_stages.back();
}

Json Working::to_list() const
{
    Json list = Json::array();
    for (const auto& s : m_stages) {
        list.push_back(s.to_dict());
    }
    return list;
}

std::string Working::text() const
{
    std::string out;
    for (const auto& s : m_stages) {
        if (!out.empty()) {
            out += "\n\n";
        }
        out += s.text();
    }
    return out;
}

}  // namespace stability
