// The pictures the cells of a sheet show, read from their files once and kept scaled to the
// size they were last drawn at. A file changed on disk (the photo written again under the same
// name) is read again.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

#include <string>

namespace osmir::ui {

class TCellPictures {
public:
    // The picture scaled to fit into `bounds` keeping its ratio; `enlarge` false leaves a
    // picture that already fits at its own size. A null image when the file cannot be read.
    const QImage& Fitted(const std::string& file, QSize bounds, bool enlarge);

private:
    struct TEntry {
        QDateTime modified;
        qint64 bytes = -1;
        QImage original;
        QImage fitted;
        QSize fittedBounds;
        bool fittedEnlarged = false;
    };

    TEntry& Current(const QString& file);

    QHash<QString, TEntry> entries_;
};

} // namespace osmir::ui
