// Organisation packages.
#include "exchange/orgpackage.h"

#include "data/dtmsql.h"
#include "exchange/databasereplacement.h"
#include "exchange/orgtablesrefresh.h"
#include "exchange/packagecontent.h"
#include "exchange/personsrelease.h"
#include "exchange/receivedpackage.h"
#include "model/currentpsnstru.h"
#include "model/importmodescope.h"
#include "model/psnstru.h"

#include <exception>

namespace osmir {

namespace {

// The message for a package of another kind; none for an organisation package.
std::optional<std::string> WrongKind(const std::string& fileType) {
    if (fileType == "U") {
        return "上报文件，不允许接收！";
    }
    if (fileType == "B") {
        return "备份文件，不允许接收！";
    }
    if (fileType != "N") {
        return "未知类型文件无法接收！";
    }
    return std::nullopt;
}

} // namespace

TExchangeResult TOrgPackage::Export(TdtmSQL& dataModule, const std::filesystem::path& file) {
    try {
        TPsnStru& document = CurrentPsnStru();
        TPackageContent::EmptyDataSection(document);
        if (TCommonStru* orgs = document.OrgSet()) {
            dataModule.LoadOrgSet("");
            orgs->StoreRows("");
        }
        document.SaveToFile(file, "N", PackageForm::Compressed);
        TPackageContent::EmptyDataSection(document);
    } catch (const std::exception&) {
        return TExchangeResult::Failure("机构信息生成失败！");
    }
    return TExchangeResult::Success("机构信息生成成功！");
}

std::optional<std::string> TOrgPackage::ImportRefusal(TdtmSQL& dataModule) {
    TSQLiteDatabase& database = dataModule.Database();
    if (database.QueryInt64("select count(*) from A01") > 0 &&
        database.QueryInt64("select count(*) from B01") > 0) {
        return "当前系统中存在数据，无法导入机构，请先进行初始化！";
    }
    return std::nullopt;
}

const TQuestion& TOrgPackage::ImportQuestion() {
    static const TQuestion question{"提示", "接收机构数据包会清空当前库所有信息，您确认要接收吗？"};
    return question;
}

TExchangeResult TOrgPackage::Import(TdtmSQL& dataModule, const std::filesystem::path& file,
                                    const TExchangeCallbacks& callbacks) {
    if (auto refusal = ImportRefusal(dataModule)) {
        return TExchangeResult::Failure(std::move(*refusal));
    }
    TExchangeResult result = TExchangeResult::Failure({});
    {
        const ImportModeScope importMode;
        result = ImportOrgPackage(dataModule, file, callbacks);
    }
    if (result.Succeeded()) {
        RebuildOrgTables({"1", "2", "3"});
        dataModule.ReadHeaderInfo();
    }
    return result;
}

TExchangeResult TOrgPackage::ImportOrgPackage(TdtmSQL& dataModule,
                                              const std::filesystem::path& file,
                                              const TExchangeCallbacks& callbacks) {
    try {
        TPsnStru& package = TReceivedPackage::Load(file);
        const TPersonsRelease release(package);
        if (auto wrongKind = WrongKind(package.GetFileType())) {
            return TExchangeResult::Failure(std::move(*wrongKind));
        }
        if (!callbacks.Confirm(ImportQuestion())) {
            return TExchangeResult::Cancel();
        }
        TCommonStru* orgs = package.OrgSet();
        TDatabaseReplacement replacement(dataModule);
        if (orgs != nullptr) {
            orgs->LoadRows("");
            dataModule.SaveSet(*orgs);
            orgs->ClearData(DeletedRows::Discard);
        }
        dataModule.Database().Execute("update  user_log set LINKPERSON ='1' ");
        replacement.Commit();
    } catch (const std::exception&) {
        return TExchangeResult::Failure("文件类型有问题，无法接收！");
    }
    return TExchangeResult::Success("机构数据包接收成功！");
}

} // namespace osmir
