// Start-up timing marks: lines "name milliseconds" (CLOCK_MONOTONIC) appended to the file that
// OSMIR_TIMING_MARKS names.
#include "app/timingmarks.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QWidget>

#include <ctime>
#include <utility>

namespace osmir::app {

namespace {

// Read at every mark: there are a handful per run.
QString MarksFile() {
    return qEnvironmentVariable("OSMIR_TIMING_MARKS");
}

double MonotonicMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void Append(const QString& file, const char* name) {
    QFile marks(file);
    // One write per line, in append mode: marks of several processes do not interleave.
    if (marks.open(QIODevice::WriteOnly | QIODevice::Append)) {
        marks.write(QByteArray(name) + ' ' + QByteArray::number(MonotonicMilliseconds(), 'f', 3) +
                    '\n');
    }
}

// Marks the first paint of a window, its own or any of its children's (opaque children may
// cover it whole, and then only they are painted), and then removes itself. Painting happens
// once the window is exposed, so the mark says the user can see it.
class FirstPaintMark : public QObject {
public:
    FirstPaintMark(QWidget* window, QString file, const char* name)
        : QObject(window), window_(window), file_(std::move(file)), name_(name) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) {
            return false;
        }
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (widget != nullptr && widget->window() == window_) {
            Append(file_, name_);
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    const QWidget* window_;
    QString file_;
    const char* name_;
};

} // namespace

void Mark(const char* name) {
    const QString file = MarksFile();
    if (!file.isEmpty()) {
        Append(file, name);
    }
}

void MarkWhenFirstShown(QWidget* widget, const char* name) {
    const QString file = MarksFile();
    if (file.isEmpty() || widget == nullptr) {
        return;
    }
    // Owned by the widget, so that it goes with a widget never shown; deleted by itself once it
    // has marked.
    QCoreApplication::instance()->installEventFilter(
        new FirstPaintMark(widget->window(), file, name));
}

} // namespace osmir::app
