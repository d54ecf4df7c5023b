// Organisation packages.
#include "exchange/orgpackage.h"

#include "datamodule/dtmsql.h"
#include "exchange/databasereplacement.h"
#include "exchange/orgchangeframe.h"
#include "exchange/packagecontent.h"
#include "exchange/packagekind.h"
#include "exchange/packageorgcodes.h"
#include "exchange/packagerowcontext.h"
#include "exchange/personsrelease.h"
#include "exchange/receivedpackage.h"
#include "model/currentpsnstru.h"
#include "model/packagetypes.h"
#include "model/psnstru.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace osmir {

namespace {

// The message for a package of another kind; none for an organisation package.
std::optional<std::string> WrongKind(const std::string& fileType) {
    // The two known kinds are tested first because they have messages of their own; whatever else
    // is not an organisation package gets the general one.
    if (fileType == kReportPackage.type) {
        return "上报文件，不允许接收！";
    }
    if (fileType == kBackupPackage.type) {
        return "备份文件，不允许接收！";
    }
    if (fileType != kOrgPackage.type) {
        return "未知类型文件无法接收！";
    }
    return std::nullopt;
}

// Appends an s for every count but 1: "1 person", "0 persons", "12 persons".
std::string Counted(std::int64_t count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

} // namespace

// The header is filled as the organisation editor fills it when it opens, so that the package
// names its sender whichever way it was written.
TExchangeResult TOrgPackage::Export(TdtmSQL& dataModule, const std::filesystem::path& file) {
    // Characters can be dropped at two points, when the rows are stored in the document and when
    // the file is saved; the result reports the sum.
    std::size_t dropped = 0;
    try {
        TPsnStru& document = CurrentPsnStru();
        // Whatever the data section of the working document still holds would otherwise be saved
        // into the package.
        TPackageContent::EmptyDataSection(document);
        dataModule.ReadHeaderInfo();
        // Without an organisation set no rows are loaded, and the package is written all the same.
        if (TCommonStru* orgs = document.OrgSet()) {
            dataModule.LoadOrgSet("");
            dropped += orgs->StoreRows("");
        }
        dropped += document.SaveToFile(file, kOrgPackage.type, PackageForm::Compressed);
        // Takes the stored rows out of the working document again once the file is written.
        TPackageContent::EmptyDataSection(document);
    } catch (const std::exception& error) {
        return TExchangeResult::Failure("机构信息生成失败！", error);
    }
    TExchangeResult result = TExchangeResult::Success("机构信息生成成功！");
    result.DroppedChars = dropped;
    return result;
}

std::optional<TExchangeResult> TOrgPackage::ImportRefusal(TdtmSQL& dataModule) {
    TSQLiteDatabase& database = dataModule.Database();
    std::int64_t persons = 0;
    std::int64_t orgs = 0;
    try {
        persons = database.QueryInt64("select count(*) from A01");
        orgs = database.QueryInt64("select count(*) from B01");
    } catch (const std::exception& error) { // e.g. another process holds the database locked
        return TExchangeResult::Failure("文件类型有问题，无法接收！", error);
    }
    // Both counts have to be above zero for a refusal. A database with 12 organisations and no
    // persons lets the import go on, and the question then warns that its content will be cleared.
    if (persons > 0 && orgs > 0) {
        return TExchangeResult::Failure("当前系统中存在数据，无法导入机构，请先进行初始化！",
                                        "the database holds " + Counted(persons, "person") +
                                            " and " + Counted(orgs, "organisation"));
    }
    return std::nullopt;
}

const TQuestion& TOrgPackage::ImportQuestion() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const TQuestion question{"提示", "接收机构数据包会清空当前库所有信息，您确认要接收吗？"};
    return question;
}

TExchangeResult TOrgPackage::Import(TdtmSQL& dataModule, const std::filesystem::path& file,
                                    const TExchangeCallbacks& callbacks) {
    // A refusal returns before the frame starts: the package is not opened, the import mode is not
    // entered and no table is rebuilt.
    if (auto refusal = ImportRefusal(dataModule)) {
        return std::move(*refusal);
    }
    // The tables are rebuilt and the header read only once the organisations were received.
    static constexpr TOrgChangeFrame kFrame{
        .ImportDocument = true,
        .RebuildModes = {OrgTableMode::Organisations, OrgTableMode::MainTree, OrgTableMode::Picker},
        .RebuildInImportDocument = false,
        .HeaderAfterEveryEnd = false,
        .FailureMessage = "文件类型有问题，无法接收！"};
    return kFrame.Run(dataModule, [&] { return ImportOrgPackage(dataModule, file, callbacks); });
}

// Runs inside the frame, which handles whatever is thrown here. Loading, the check of the kind and
// the check of the codes come before the question, so the user is not asked about a package that
// would be refused anyway. The replacement is created after the Yes, so that a refusal or a No
// leaves the database as it was.
TExchangeResult TOrgPackage::ImportOrgPackage(TdtmSQL& dataModule,
                                              const std::filesystem::path& file,
                                              const TExchangeCallbacks& callbacks) {
    TPackageReader reader(file, PackageForm::Compressed);
    TPsnStru& package = TReceivedPackage::Load(reader);
    // Has to be a named object: it then lasts until the function returns or throws, while a
    // temporary would be destroyed at the end of this line.
    const TPersonsRelease release(package);
    if (auto wrongKind = WrongKind(package.GetFileType())) {
        return TExchangeResult::Failure(std::move(*wrongKind),
                                        TPackageKind::Mismatch(package, kOrgPackage.type));
    }
    // Checked after the kind, so that a report or backup file gets the message for its kind and
    // not this general one.
    if (auto fault = TPackageOrgCodes::FaultOfPackage(package)) {
        return TExchangeResult::Failure("文件类型有问题，无法接收！", std::move(*fault));
    }
    if (!callbacks.Confirm(ImportQuestion())) {
        return TExchangeResult::Cancel();
    }
    TCommonStru* orgs = package.OrgSet();
    TDatabaseReplacement replacement(dataModule, RestorePointOperation::OrgImport);
    if (orgs != nullptr) {
        orgs->LoadRows("");
        TPackageRowContext::Store(package, *orgs, [&] { dataModule.SaveSet(*orgs); });
        // The rows are in the database by now, so the set need not keep them.
        orgs->ClearData(DeletedRows::Discard);
    }
    // Without a where clause this marks every row of user_log. It stands before Commit so that the
    // mark and the new organisations take effect together.
    dataModule.Database().Execute("update  user_log set LINKPERSON ='1' ");
    replacement.Commit();
    return TExchangeResult::Success("机构数据包接收成功！");
}

} // namespace osmir
