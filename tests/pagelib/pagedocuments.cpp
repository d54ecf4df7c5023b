// Page documents for the page library's tests.
#include "pagedocuments.h"

#include "base/stringhelper.h"

namespace osmir::pagelib::testing {

namespace {

// Assembles page documents as plain strings. Data writes one f element per field with its values
// escaped, and the two PageDocument functions wrap that together with a template, either as
// character data or as base64. FormFields yields fields whose names match those FormTemplate
// refers to, so the two are meant to be used together. Only values are escaped: field names and
// kinds go in as they are and must hold no markup characters.
std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The number of values is not checked against pageSets, which lets a test describe incomplete
// data: 2 sets and the single value 1980.03 give muti="2" with one d element. With 0 sets the
// first value stands directly in f, without a d around it.
std::string Data(int pageSets, const std::vector<TField>& fields) {
    std::string xml = "<data muti=\"" + std::to_string(pageSets) + "\">";
    for (const TField& field : fields) {
        xml += "<f n=\"" + field.name + "\"";
        if (!field.kind.empty()) {
            xml += " att=\"" + field.kind + "\"";
        }
        xml += ">";
        if (pageSets == 0) {
            // front() on an empty vector is undefined, so a field without values becomes an empty
            // element.
            xml += field.values.empty() ? std::string() : Escaped(field.values.front());
        } else {
            for (const std::string& value : field.values) {
                xml += "<d>" + Escaped(value) + "</d>";
            }
        }
        xml += "</f>";
    }
    return xml + "</data>";
}

} // namespace

std::string Base64(std::string_view bytes) {
    return TStringHelper::Base64Encode(bytes);
}

// The character-data section lets the template's own angle brackets stand unescaped. A template
// must not contain the sequence that closes such a section, or the document would break off there.
std::string PageDocument(int pageSets, const std::vector<TField>& fields,
                         std::string_view pageTemplate) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><page>" + Data(pageSets, fields) +
           "<attr/><cell><![CDATA[" + std::string(pageTemplate) + "]]></cell></page>";
}

// Base64 uses no markup characters, so the cell needs no character-data section.
std::string PageDocumentWithBase64Template(int pageSets, const std::vector<TField>& fields,
                                           std::string_view pageTemplate) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><page>" + Data(pageSets, fields) + "<cell>" +
           Base64(pageTemplate) + "</cell></page>";
}

// The order of the items matters to callers: the preparer's test takes the second text as the
// name, so a text inserted before it would shift that index. The photo box ends at 30 + 50 = 80,
// where the line and the resume begin, and the resume ends at 80 + 190 = 270, the bottom of the
// frame.
std::string FormTemplate() {
    return R"(<template version="1" outline="xing_m">
  <page paper="A4" margins="20 20 20 20">
    <rect x="20" y="30" w="170" h="240" pen="0.8"/>
    <text x="20" y="30" w="25" h="12" font="宋体" size="12" align="center" border="ltrb">姓名</text>
    <text x="45" y="30" w="40" h="12" font="宋体" size="14" align="center" shrink="1" border="ltrb"><field name="xing_m"/></text>
    <text x="85" y="30" w="25" h="12" align="center" border="ltrb">出生年月</text>
    <text x="110" y="30" w="40" h="12" align="center" border="ltrb"><field name="chu_sny"/></text>
    <text x="20" y="42" w="25" h="12" align="center" border="ltrb">身份证号</text>
    <text x="45" y="42" w="105" h="12" size="12" border="ltrb"><field name="shen_fzh"/></text>
    <picture x="150" y="30" w="40" h="50" field="zhao_p" aspect="4:5" border="ltrb"/>
    <line x1="20" y1="80" x2="190" y2="80" pen="0.4"/>
    <text x="20" y="80" w="170" h="190" font="仿宋_GB2312" size="12" columns="1" shrink="1" valign="top"><field name="jian_l"/></text>
  </page>
</template>)";
}

std::vector<TField> FormFields(const std::vector<std::vector<std::string>>& persons,
                               const std::string& photo, const std::string& resume) {
    // The order is relied on below: 0 to 2 take the person's own values by index, 3 the photo and
    // 4 the resume.
    std::vector<TField> fields{{"xing_m", {}, {}},
                               {"chu_sny", {}, {}},
                               {"shen_fzh", {}, {}},
                               {"zhao_p", {}, "img"},
                               {"jian_l", {}, "cut"}};
    // Turns rows into columns: the k-th person becomes the k-th value of every field. Photo and
    // resume are repeated for each person so that all columns stay equally long. A person with
    // fewer than three entries makes at() throw.
    for (const std::vector<std::string>& person : persons) {
        for (std::size_t index = 0; index < 3; ++index) {
            fields[index].values.push_back(person.at(index));
        }
        fields[3].values.push_back(Base64(photo));
        fields[4].values.push_back(resume);
    }
    return fields;
}

} // namespace osmir::pagelib::testing
