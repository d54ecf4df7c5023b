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
    // Never throws, as it runs on the way out of a failed exchange too: a document that was
    // never loaded has nothing to let go of.
    document.DataSection().remove_children();
}

} // namespace osmir
