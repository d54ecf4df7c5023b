// The preview document file (".qvd"): prepared pages saved from the preview and opened in it
// again, with their texts, fonts, rules, pictures and outline, so that a form prepared once can
// be shown and printed later without its data.
#pragma once

#include "pagelib/prepareddocument.h"

#include "base/osmirerror.h"

#include <QByteArray>
#include <QString>

namespace osmir::pagelib {

// A preview document that cannot be written, or a file that is not one (or is damaged); the
// text names the file and the reason.
class EPreparedDocumentFileError : public EOsmirError {
public:
    using EOsmirError::EOsmirError;
};

// The file's extension, with its dot, and the filter of the file dialogs.
inline const QString kPreparedDocumentExtension = QStringLiteral(".qvd");
inline const QString kPreparedDocumentFilter = QStringLiteral("预览文档 (*.qvd)");

// The file's bytes for `document` and the document those bytes hold. Reading checks the
// signature, the version, the checksum and every count and index, and throws
// EPreparedDocumentFileError for anything else.
QByteArray EncodePreparedDocument(const TPreparedDocument& document);
TPreparedDocument DecodePreparedDocument(const QByteArray& bytes);

// The same on a file, written by replacement so that a failed save leaves the old file whole.
void SavePreparedDocument(const TPreparedDocument& document, const QString& path);
TPreparedDocument LoadPreparedDocument(const QString& path);

} // namespace osmir::pagelib
