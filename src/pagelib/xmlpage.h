// The page document: the field values of every page set, the page template that lays them out,
// and the preview's buttons and export formats. Element and attribute names are compared without
// regard to letter case.
#pragma once

#include "pagelib/pagetemplate.h"

#include <QImage>
#include <QString>

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace osmir::pagelib {

class TXmlPage {
public:
    // Takes each value the template asks for, before its kind is applied.
    using ProgressReceiver = std::function<void(const QString& value)>;

    TXmlPage() = default;
    // The document's nodes are held by handle: the page object stays where it was made.
    TXmlPage(const TXmlPage&) = delete;
    TXmlPage& operator=(const TXmlPage&) = delete;
    TXmlPage(TXmlPage&&) = delete;
    TXmlPage& operator=(TXmlPage&&) = delete;
    ~TXmlPage() = default;

    // Reads the page document `text` (UTF-8, or GBK when it is not UTF-8) and its template.
    // False for malformed XML, a document without `data` or `cell`, a "muti" that is not a
    // page-set count, or a template that cannot be read (ErrorText() then says "读取模板失败！").
    bool LoadPage(std::string_view text);
    // Reads the template held by `cell`: its character-data section, or its text as base64.
    bool LoadTemplate();

    const TPageTemplate& Template() const { return template_; }
    const std::string& ErrorText() const { return errorText_; }

    // The "muti" page-set count: 0 for a document whose fields hold their values themselves.
    int PageCount() const { return pageCount_; }
    // The page set being prepared (0 .. PageCount()-1); chooses each field's child element.
    int PageIndex() const { return pageIndex_; }
    void SetPageIndex(int index) { pageIndex_ = index; }

    std::uint32_t Buttons() const { return buttons_; }
    std::uint32_t Exports() const { return exports_; }

    // The raw value of field `name` for the current page set and its "att" kind. False when
    // the document has no such field, or with page sets, when the field has no value for the
    // current one.
    bool FindValue(std::string_view name, std::string& value, std::string& kind) const;
    // The text a template's field reference shows: the value found (empty when none), after the
    // progress receiver has seen it, decoded from base64 for "img" and "imgcut", laid out by the
    // resume formatter for "cut" and "imgcut" when the formatter takes it.
    QString GetValue(std::string_view name);
    // The picture of field `name`: its value decoded from base64 and read as an image in any
    // format QImage reads; a null image when the value is empty or no picture.
    QImage GetPicture(std::string_view name) const;

    void SetProgressReceiver(ProgressReceiver receiver) { progressReceiver_ = std::move(receiver); }
    // The progress form's close handler: no more progress notices.
    void StopProgress(int flag);

private:
    pugi::xml_node FindField(std::string_view name) const;

    pugi::xml_document document_;
    pugi::xml_node data_;
    pugi::xml_node cell_;
    TPageTemplate template_;
    std::string errorText_;
    int pageCount_ = 0;
    int pageIndex_ = 0;
    std::uint32_t buttons_ = 0;
    std::uint32_t exports_ = 0;
    ProgressReceiver progressReceiver_;
};

// The text of a page document or of a value's bytes as UTF-8: UTF-8 as it is, anything else
// read as GBK. Throws ETextConversionError when neither reads it.
std::string PageTextToUtf8(std::string_view text);

} // namespace osmir::pagelib
