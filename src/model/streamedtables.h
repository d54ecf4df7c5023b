// Writing a package whose person tables are too large to be held: the document is serialised
// without them once, and each streamed table's rows are serialised batch by batch where its
// table stands, as they come from their source. The text is the one the whole document would
// give with those rows in it, character for character.
#pragma once

#include "model/encodingxmlwriter.h"

#include <pugixml.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace osmir {

class TCommonStru;

class TStreamedTables {
public:
    // Loads the set's rows into it batch by batch, calling `flush` after each batch; `flush`
    // writes the rows the set holds. Called once for every text produced.
    using TBatches = std::function<void(TCommonStru& set, const std::function<void()>& flush)>;

    // The tables of `sets`, whose rows go into `dataSection` of `document` when they are stored,
    // go ahead of the tables the data section holds, in the order given; it must hold none of
    // theirs. The document, its header set and its forbidden characters dropped, is serialised
    // here without the streamed rows.
    TStreamedTables(pugi::xml_document& document, pugi::xml_node dataSection,
                    std::vector<TCommonStru*> sets, TBatches batches);

    // The whole text in the document's declared encoding into `sink`; returns how many
    // characters that XML cannot carry were left out of the streamed rows.
    std::size_t Produce(const EncodingXmlWriter::Sink& sink);

private:
    std::size_t WriteRows(TCommonStru& set, EncodingXmlWriter& writer, bool& anyRow);

    pugi::xml_node data_;
    std::vector<TCommonStru*> sets_;
    TBatches batches_;
    std::string encoding_;
    // The serialised document cut where each streamed table's content goes: pieces_[i] ends
    // with the start tag of table i without its closing ">", pieces_[i + 1] begins after its
    // end tag.
    std::vector<std::string> pieces_;
};

} // namespace osmir
