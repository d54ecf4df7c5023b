// The program's exceptions share one base, and a failure is described with its whole chain of
// causes.
#include "base/errorchain.h"
#include "base/fileio.h"
#include "base/osmirerror.h"
#include "base/textcodec.h"
#include "datamodule/fieldlengtherror.h"
#include "datamodule/schemamismatcherror.h"
#include "exchange/orgcodesexhaustederror.h"
#include "exchange/packagerowerror.h"
#include "model/infoseterror.h"
#include "sqlite/sqliteexception.h"
#include "stream/compresserror.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace osmir {
namespace {

// An edge that catches EOsmirError catches every failure the program itself raises.
static_assert(std::is_base_of_v<EOsmirError, ESQLiteException>);
// These are checked while compiling, so a type taken out from under the base stops the build
// instead of slipping past a handler at run time.
static_assert(std::is_base_of_v<EOsmirError, EFileError>);
static_assert(std::is_base_of_v<EOsmirError, ETextConversionError>);
static_assert(std::is_base_of_v<EOsmirError, ECompressDataError>);
static_assert(std::is_base_of_v<EOsmirError, ECompressInternalError>);
static_assert(std::is_base_of_v<EOsmirError, EInfoSetError>);
static_assert(std::is_base_of_v<EOsmirError, EFieldLengthError>);
static_assert(std::is_base_of_v<EOsmirError, ESchemaMismatchError>);
static_assert(std::is_base_of_v<EOsmirError, EOrgCodesExhausted>);
static_assert(std::is_base_of_v<EOsmirError, EPackageRowError>);

// Catches what `fail` throws and describes it.
template <typename Fail> std::string Described(Fail fail) {
    // The description is made inside the handler, while the exception and its nested causes are
    // still alive. If `fail` returns normally, the fixed text below makes the comparison fail with
    // a readable message.
    try {
        fail();
    } catch (const std::exception& error) {
        return DescribeError(error);
    }
    return "nothing was thrown";
}

TEST(ErrorChain, EveryNestedCauseFollowsOnALineOfItsOwnOutermostFirst) {
    // The chain is built from the inside out. std::throw_with_nested captures the exception being
    // handled at that moment, so each outer error has to be thrown from within the handler of its
    // cause.
    const auto withContext = [] {
        try {
            try {
                throw ESQLiteException("Error executing SQL statement");
            } catch (const std::exception&) {
                std::throw_with_nested(EInfoSetError("the rows of set A01 cannot be stored"));
            }
        } catch (const std::exception&) {
            std::throw_with_nested(EFileError("the package \"a.vqup\" cannot be read"));
        }
    };
    EXPECT_EQ(Described(withContext), "the package \"a.vqup\" cannot be read\n"
                                      "caused by: the rows of set A01 cannot be stored\n"
                                      "caused by: Error executing SQL statement");
}

TEST(ErrorChain, AFailureWithoutCauseIsItsOwnTextAndAForeignCauseIsNamed) {
    // With nothing nested there is no "caused by" line, just the error's own text with the name
    // put in.
    EXPECT_EQ(Described([] { throw EOrgCodesExhausted("省局"); }),
              "机构“省局”下新增的下级机构超过999个，无法接收！");
    const auto foreign = [] {
        try {
            // An int does not derive from std::exception and has no text to quote, so the
            // description uses a fixed phrase for it instead of dropping the cause.
            throw 42;
        } catch (...) {
            std::throw_with_nested(EOsmirError("the step failed"));
        }
    };
    EXPECT_EQ(Described(foreign),
              "the step failed\ncaused by: a failure that is not a standard exception");
}

} // namespace
} // namespace osmir
