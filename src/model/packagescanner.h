// Splits a package's XML text, as it arrives in pieces, into what is small and what grows with
// the persons: the skeleton (the whole text without the rows of the person tables: declaration,
// schema, header, the organisations, the tables' own tags) and the text of each person row.
// Nothing of the text is held beyond the markup or the row that is being read.
//
// A data table is an element rs:Table below the root's first rs:data (ids and names compared
// without regard to case). The first of each id is the one a lookup by id finds: its child
// elements z:row are its rows. Tables found inside a table's content are not looked for, and the
// content of every data table other than the organisations' (B01) stays out of the skeleton: it
// goes to the sink as it is, cut only between the table's children, so that whoever parses it
// checks it as a parser of the whole text would.
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace osmir {

class TPackageScanner {
public:
    // Gets a piece of a data table's content: the table's id as the table writes it, whether
    // it is the first table of that id, and a text that is a whole child element of the table
    // (`element`) or a part of what stands between them.
    using TRowSink = std::function<void(std::string_view tableId, bool first, std::string_view text,
                                        bool element)>;

    TPackageScanner(std::string& skeleton, TRowSink rows);

    // The next piece of the UTF-8 text.
    void Write(std::string_view piece);
    // Throws EInfoSetError when the text ends inside markup or a row.
    void Finish() const;

private:
    enum class Markup {
        None,
        Undecided,
        StartTag,
        EndTag,
        Comment,
        CData,
        Instruction,
        Declaration
    };

    void Text(std::string_view text);
    // Markup or text that is not a tag, to where it goes.
    void Pass(std::string_view text);
    void Decide();
    bool Ended(char c);
    void Dispatch();
    void StartTag();
    void EndTag();
    void EndRow();

    std::string& skeleton_;
    TRowSink rows_;

    Markup markup_ = Markup::None;
    std::string token_; // the markup being read, from its "<"
    char quote_ = 0;    // the quote of an attribute value being read in a tag
    int brackets_ = 0;  // open "[" of a declaration

    int depth_ = 0;         // elements open
    bool dataSeen_ = false; // the root's first rs:data was met
    int dataDepth_ = 0;     // its depth while it is open, else 0
    int tableDepth_ = 0;    // the open data table's depth, else 0
    bool tableInSkeleton_ = false;
    bool tableFirst_ = false; // the open data table is the first of its id
    std::string tableId_;
    std::set<std::string> tablesSeen_; // folded ids
    int rowDepth_ = 0; // the depth of the open child of a table outside the skeleton
    std::string row_;  // that child's text so far
};

} // namespace osmir
