// Splits a package's XML text, as it arrives in pieces, into what is small and what grows with
// the persons: the skeleton (the whole text without the rows of the person tables: declaration,
// schema, header, the organisations, the tables' own tags) and the text of each person row.
// Nothing of the text is held beyond the markup or the row that is being read.
//
// A data table is an element rs:Table below the root's first rs:data whose id no earlier data
// table had (ids and names compared without regard to case), as a lookup by id finds it; its
// child elements z:row are its rows. Tables found inside a table's content are not looked for,
// and the content of every data table other than the organisations' (B01) stays out of the
// skeleton. The rows are checked only as far as their boundaries go: whoever parses them checks
// the rest.
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace osmir {

class TPackageScanner {
public:
    // Gets a row's table id, as the table writes it, and the row's whole text.
    using TRowSink = std::function<void(std::string_view tableId, std::string_view rowText)>;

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
    void Decide();
    bool Ended(char c);
    void Dispatch();
    void StartTag();
    void EndTag();
    void EndRow();
    // Where markup and text go now: the skeleton, the row being read, or nowhere.
    std::string* Destination();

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
    bool tableRows_ = false; // the open data table gives rows: the first of its id
    std::string tableId_;
    std::set<std::string> tablesSeen_; // folded ids
    int rowDepth_ = 0;                 // the open row's depth, else 0
    bool rowGiven_ = false;            // it goes to the sink: a z:row of a table that gives rows
    std::string row_;
};

} // namespace osmir
