// Decoding XML text that arrives in pieces: the declared encoding, and memory that follows the
// text received when its announced length is only a claim.
#include "base/textcodec.h"
#include "model/xmltextdecoder.h"

#include <gtest/gtest.h>

#include <string>

namespace osmir {
namespace {

constexpr std::size_t kTwoGiB = 0x7FFFFFFF;
constexpr std::size_t kAllowance = 64 * 1024 * 1024;

TEST(XmlTextDecoder, ConvertsByTheDeclarationOfTheFirstPiece) {
    const std::string text = "<?xml version=\"1.0\" encoding=\"GBK\"?><x a=\"张三\"/>";
    const std::string gbk = Utf8ToGbk(text);
    for (const SizeCertainty certainty : {SizeCertainty::Exact, SizeCertainty::Claimed}) {
        XmlTextDecoder decoder(gbk.size(), certainty);
        decoder.Write(std::string_view(gbk).substr(0, 45)); // cuts a character in two
        decoder.Write(std::string_view(gbk).substr(45));
        EXPECT_EQ(decoder.Finish(), text);
    }
    XmlTextDecoder utf8(4, SizeCertainty::Exact);
    utf8.Write("<x>\xC4");
    EXPECT_THROW(utf8.Finish(), ETextConversionError);
}

TEST(XmlTextDecoder, AClaimedLengthReservesOnlyWhatTheTextReceivedJustifies) {
    for (const char* declaration :
         {"<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"GBK\"?>"}) {
        SCOPED_TRACE(declaration);
        XmlTextDecoder claimed(kTwoGiB, SizeCertainty::Claimed);
        const std::string piece = std::string(declaration) + std::string(1000, 'a');
        claimed.Write(piece);
        EXPECT_LE(claimed.Capacity(), kAllowance + 4096);
        for (int i = 0; i < 10; ++i) {
            claimed.Write(std::string(8 * 1024 * 1024, 'b'));
        }
        // std::string may round a request up to twice its capacity.
        EXPECT_LE(claimed.Capacity(), 2 * (kAllowance + 2 * 81 * 1024 * 1024));
        EXPECT_GE(claimed.Capacity(), 80U * 1024 * 1024);

        XmlTextDecoder known(1024 * 1024, SizeCertainty::Exact); // a file's size
        known.Write(piece);
        EXPECT_GE(known.Capacity(), 1024U * 1024);
    }
}

} // namespace
} // namespace osmir
