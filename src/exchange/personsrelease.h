// Lets go of a package document's person rows on every way out of a scope: once they are in
// the file or in the database they are of no use, and they are a large part of the memory.
#pragma once

#include "exchange/packagecontent.h"

namespace osmir {

class TPersonsRelease {
public:
    explicit TPersonsRelease(TPsnStru& document) : document_(document) {}
    ~TPersonsRelease() { TPackageContent::ReleasePersons(document_); }
    TPersonsRelease(const TPersonsRelease&) = delete;
    TPersonsRelease& operator=(const TPersonsRelease&) = delete;

private:
    TPsnStru& document_;
};

} // namespace osmir
