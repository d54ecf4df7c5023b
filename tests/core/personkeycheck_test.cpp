// The form of person keys that may reach the database from a package.
#include "exchange/personkeycheck.h"
#include "model/psnstru.h"
#include "packagefixture.h"

#include <gtest/gtest.h>

namespace osmir {
namespace {

// The form is 36 characters: hexadecimal digits of either case in groups of 8, 4, 4, 4 and 12,
// joined by hyphens. Braces, a moved hyphen, slashes in place of hyphens or a letter beyond F all
// fail.
TEST(PersonKeyCheck, OnlyTheIdentifierFormPasses) {
    struct Case {
        std::string_view key;
        bool wellFormed;
    };
    // The last key is given its length of 36 explicitly. Otherwise the view would end at the zero
    // byte and repeat the case that is one digit short.
    const Case cases[] = {
        {"0F8FAD5B-D9CB-469F-A165-70867728950E", true},
        {"0f8fad5b-d9cb-469f-a165-70867728950e", true},
        {"", false},
        {"{0F8FAD5B-D9CB-469F-A165-70867728950E}", false},
        {"0F8FAD5B-D9CB-469F-A165-70867728950", false},
        {"0F8FAD5BD-9CB-469F-A165-70867728950E", false},
        {"0F8FAD5B-D9CB-469F-A165-70867728950G", false},
        {"../../../../etc/cron.d/x-0123456789ab", false},
        {"0F8FAD5B/D9CB/469F/A165/70867728950E", false},
        {std::string_view("0F8FAD5B-D9CB-469F-A165-70867728950\0", 36), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TPersonKeyCheck::IsWellFormed(c.key), c.wellFormed) << c.key;
    }
}

// A57 holds two malformed keys after a good one, and only "../x", the first, is returned. The
// organisation row has no A0000, which counts as nothing to check and not as a malformed key.
TEST(PersonKeyCheck, FindsTheFirstMalformedKeyOfASetAndIgnoresSetsWithoutPersonKey) {
    const test::TempDir dir;
    const std::string good = "0F8FAD5B-D9CB-469F-A165-70867728950E";
    TPsnStru document;
    test::LoadBytes(document, dir,
                    test::PackageWith("<rs:data><rs:Table id=\"A01\"><z:row A0000=\"" + good +
                                      "\"/></rs:Table><rs:Table id=\"A57\"><z:row A0000=\"" + good +
                                      "\"/><z:row A0000=\"../x\"/><z:row A0000=\"y\"/>"
                                      "</rs:Table><rs:Table id=\"B01\"><z:row B0111=\"001\"/>"
                                      "</rs:Table></rs:data>"));
    // The rows are loaded first, since FindMalformed is handed only the set.
    const auto malformed = [](TCommonStru& set) {
        set.LoadRows("");
        return TPersonKeyCheck::FindMalformed(set);
    };
    EXPECT_EQ(malformed(*document.FindSet("A01")), std::nullopt);
    EXPECT_EQ(malformed(*document.FindSet("A57")), "../x");
    EXPECT_EQ(malformed(*document.OrgSet()), std::nullopt);
}

} // namespace
} // namespace osmir
