// A package document: the XML text that carries the field definitions of every information
// set and the rows of any number of people and organisations, with one set object per set.
#pragma once

#include "model/commonstru.h"
#include "model/fileprogress.h"
#include "model/packageform.h"
#include "model/streamedtables.h"

#include <pugixml.hpp>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace osmir {

class TPsnStru {
public:
    // How package text is parsed: attribute values keep their characters as written (no
    // whitespace folding), and the declaration stays in the document because it names the
    // encoding to save in.
    static constexpr unsigned kParseOptions =
        pugi::parse_cdata | pugi::parse_escapes | pugi::parse_declaration;

    TPsnStru();
    ~TPsnStru();
    TPsnStru(const TPsnStru&) = delete;
    TPsnStru& operator=(const TPsnStru&) = delete;

    // Reads the document stored in the form given (a compressed one is decompressed first),
    // converts it from its declared encoding, and rebuilds every set from the schema (no set
    // holds rows then).
    // A failed load throws and leaves the document as it was.
    // A compressed file reports the progress of its text through `progress`.
    void LoadFromFile(const std::filesystem::path& fileName, PackageForm form,
                      const TFileProgress& progress = nullptr);
    // The same from a stream (see PackageFile::ReadText for what of it is read).
    void LoadFromStream(std::istream& source, PackageForm form,
                        const TFileProgress& progress = nullptr);
    // The same from the text in UTF-8, its declaration naming the encoding to save in.
    void LoadFromText(std::string utf8Text);
    // Sets the header's package type (PackageKind::type) and writes the document in its declared
    // encoding, in the form given. An existing file is replaced only once all went well. The
    // written document is well-formed XML 1.0: the characters that XML cannot carry are taken
    // out of the document first; returns how many were.
    std::size_t SaveToFile(const std::filesystem::path& fileName, std::string_view fileType,
                           PackageForm form, const TFileProgress& progress = nullptr);
    // The same appended to a stream.
    std::size_t SaveToStream(std::ostream& dest, std::string_view fileType, PackageForm form,
                             const TFileProgress& progress = nullptr);
    // Saves as SaveToFile does, with the tables of `sets` written batch by batch from `batches`
    // ahead of the tables the data section holds (which must hold none of theirs): only one
    // batch of their rows is in memory at a time. `batches` runs twice for the compressed form.
    std::size_t SaveToFileStreamed(const std::filesystem::path& fileName, std::string_view fileType,
                                   PackageForm form, const std::vector<TCommonStru*>& sets,
                                   const TStreamedTables::TBatches& batches,
                                   const TFileProgress& progress = nullptr);
    // The same appended to a stream.
    std::size_t SaveToStreamStreamed(std::ostream& dest, std::string_view fileType,
                                     PackageForm form, const std::vector<TCommonStru*>& sets,
                                     const TStreamedTables::TBatches& batches,
                                     const TFileProgress& progress = nullptr);

    // Replaces the schema section by a copy of the other document's and rebuilds every set from
    // it: the rows of a received package are then read with the local field definitions, and
    // attributes and tables that these lack are ignored. Throws before a document was loaded.
    void AdoptSchema(const TPsnStru& definitions);

    // The first set of the set list whose code is exactly `setCode`; never the organisations.
    TCommonStru* FindSet(std::string_view setCode) const;
    TCommonStru& GetSet(int index) const;
    int SetCount() const { return static_cast<int>(sets_.size()); }
    // The organisation set B01, none when the schema has none.
    TCommonStru* OrgSet() const { return orgSet_.get(); }

    // The person key of every row of the base record's data table, in document order.
    std::vector<std::string> GetPersonIds() const;
    // The name (A0101) in the first row of the data table A01 whose A0000 is exactly the id;
    // empty when there is no such row.
    // A document whose person rows stay in their file finds the name there, through `names`
    // (kept until the next load).
    std::string GetPersonName(std::string_view personId) const;
    using TPersonNames = std::function<std::string(std::string_view personId)>;
    void SetPersonNames(TPersonNames names) { personNames_ = std::move(names); }

    // The file header; a missing attribute reads as empty.
    std::string GetFileType() const;
    std::string GetLinkPsn() const;
    std::string GetLinkTel() const;
    std::string GetB0111() const;
    std::string GetOrgName() const;
    std::string GetOrgId() const;
    std::string GetB0194() const;
    void SetFileType(std::string_view value);
    void SetLinkPsn(std::string_view value);
    void SetLinkTel(std::string_view value);
    void SetB0111(std::string_view value);
    void SetOrgName(std::string_view value);
    void SetOrgId(std::string_view value);
    void SetB0194(std::string_view value);

    // The three sections; empty nodes before a document was loaded.
    pugi::xml_node SchemaSection() const { return schema_; }
    pugi::xml_node HeaderSection() const { return header_; }
    pugi::xml_node DataSection() const { return data_; }
    // The data section for writing rows; throws before a document was loaded.
    pugi::xml_node DataSectionForWriting();

private:
    void Parse(std::string utf8Text);
    void BindSections();
    pugi::xml_node RequireRoot() const;
    std::string HeaderText(std::string_view name) const;
    void SetHeaderText(std::string_view name, std::string_view value);
    // The header set and the forbidden characters dropped, the streamed tables ready to be
    // produced; `dropped` counts the characters dropped so far.
    TStreamedTables PrepareStreamed(std::string_view fileType,
                                    const std::vector<TCommonStru*>& sets,
                                    const TStreamedTables::TBatches& batches, std::size_t& dropped);

    // The parsed document points into its text, so the text lives beside it, unmoved.
    std::unique_ptr<std::string> text_;
    std::unique_ptr<pugi::xml_document> document_;
    pugi::xml_node schema_;
    pugi::xml_node header_;
    pugi::xml_node data_;
    std::vector<std::unique_ptr<TCommonStru>> sets_;
    std::unique_ptr<TCommonStru> orgSet_;
    TPersonNames personNames_;
};

} // namespace osmir
