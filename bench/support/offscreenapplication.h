// The application that widget benchmarks need, on the offscreen platform unless another one is
// asked for: they run without a display.
#pragma once

#include <QApplication>
#include <QByteArray>

#include <memory>

namespace osmir::bench {

struct OffscreenApplication {
    explicit OffscreenApplication(const char* programName) : name(programName) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        application = std::make_unique<QApplication>(argc, argv);
    }

    QByteArray name;
    int argc = 1;
    char* argv[2] = {name.data(), nullptr};
    std::unique_ptr<QApplication> application;
};

} // namespace osmir::bench
