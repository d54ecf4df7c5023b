// The registered source of code captions.
#include "model/codecaptionsource.h"

namespace osmir {

namespace {
const CodeCaptionSource* currentSource = nullptr;
} // namespace

const CodeCaptionSource* CodeCaptionSource::Current() {
    return currentSource;
}

void CodeCaptionSource::SetCurrent(const CodeCaptionSource* source) {
    currentSource = source;
}

} // namespace osmir
