// Pictures of cells, read and scaled once.
#include "edit/ui/cellpictures.h"

#include <QFileInfo>
#include <QImageReader>

namespace osmir::ui {

// Keeps each picture in memory under its file name and reads it again when the file's time or size
// no longer matches. Fitted asks Current for the entry at every call, then rescales only if the
// bounds or the enlarge flag changed. Rereading replaces the whole entry, which drops the old
// scaled copy too.
TCellPictures::TEntry& TCellPictures::Current(const QString& file) {
    const QFileInfo info(file);
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 bytes = info.exists() ? info.size() : -1;
    auto found = entries_.find(file);
    if (found == entries_.end() || found->modified != modified || found->bytes != bytes) {
        // A file that cannot be read is remembered too, so that it is not tried at every paint.
        found = entries_.insert(file,
                                TEntry{modified, bytes, QImageReader(file).read(), {}, {}, false});
    }
    return *found;
}

const QImage& TCellPictures::Fitted(const std::string& file, QSize bounds, bool enlarge) {
    TEntry& entry = Current(QString::fromStdString(file));
    if (entry.original.isNull() || bounds.isEmpty()) {
        static const QImage kNone;
        return kNone;
    }
    if (entry.fittedBounds != bounds || entry.fittedEnlarged != enlarge) {
        const QSize own = entry.original.size();
        const bool fits = own.width() <= bounds.width() && own.height() <= bounds.height();
        // A 200x100 picture in 100x100 bounds becomes 100x50; a 50x40 one keeps its size, or
        // becomes 100x80 when enlarge is set.
        entry.fitted = !enlarge && fits ? entry.original
                                        : entry.original.scaled(bounds, Qt::KeepAspectRatio,
                                                                Qt::SmoothTransformation);
        entry.fittedBounds = bounds;
        entry.fittedEnlarged = enlarge;
    }
    return entry.fitted;
}

} // namespace osmir::ui
