// The data a package document holds between exchanges.
#include "exchange/packagecontent.h"

#include "model/psnstru.h"

namespace osmir {

void TPackageContent::EmptyDataSection(TPsnStru& document) {
    document.DataSectionForWriting().remove_children();
}

void TPackageContent::ReleasePersons(TPsnStru& document) {
    for (int i = 0; i < document.SetCount(); ++i) {
        document.GetSet(i).ClearData(DeletedRows::Discard);
    }
    EmptyDataSection(document);
}

} // namespace osmir
