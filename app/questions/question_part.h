#pragma once
// One question found on a paper, or one lettered part of a question: what the
// paper reader hands to the parser and the upload dialog hands to the window.

#include <QString>

#include <vector>

namespace app {

struct QuestionPart {
    /// "The whole document", "Question 3", or "3 (a)" for a lettered part.
    QString label;
    /// Empty for the whole document; the question's digits as written, and
    /// for a part the digits followed by the letter.
    QString number;
    /// The question's words; a part's text is the question's stem, a blank
    /// line and the part's own words.
    QString text;
    /// Where its heading begins: in the paper's text for a question, in the
    /// question's text for a part; 0 for the whole document.
    int start = 0;
    /// A question's lettered parts (empty when it has fewer than two, and
    /// always for the whole document and for parts).
    std::vector<QuestionPart> parts;
    /// True when its text ran past the reader's limit and was cut to it.
    bool cut = false;
    /// For a lettered part: how many characters at the start of its text
    /// are its question's stem and the blank line after it (the same for
    /// every part of the question); 0 for anything else.
    int stem_length = 0;

    /// The text with every run of white space one blank, cut to its first
    /// 180 characters with "..." added when it was longer.
    QString preview() const;
};

}  // namespace app
