// The button edit and its GBK byte limit.
#include "model/ui/buttonedit.h"

#include "base/stringhelper.h"
#include "base/textcodec.h"
#include "base/xmlchars.h"

#include <QInputMethodEvent>
#include <QStyle>
#include <QToolButton>
#include <QValidator>

#include <algorithm>

namespace osmir::ui {

namespace {

qsizetype GbkLength(const QString& text) {
    return static_cast<qsizetype>(GbkByteLength(text.toStdString()));
}

// The length of the text the two share at their front, not ending inside a surrogate pair.
qsizetype CommonPrefix(const QString& a, const QString& b) {
    const qsizetype limit = std::min(a.size(), b.size());
    qsizetype length = 0;
    while (length < limit && a[length] == b[length]) {
        ++length;
    }
    if (length > 0 && a[length - 1].isHighSurrogate()) {
        --length;
    }
    return length;
}

// The length the two share at their back, at most `limit`, not starting inside a surrogate pair.
qsizetype CommonSuffix(const QString& a, const QString& b, qsizetype limit) {
    qsizetype length = 0;
    while (length < limit && a[a.size() - 1 - length] == b[b.size() - 1 - length]) {
        ++length;
    }
    if (length > 0 && a[a.size() - length].isLowSurrogate()) {
        --length;
    }
    return length;
}

// Leaves out of the input the characters that no package can carry (control characters a
// paste or an input method may bring), keeping the cursor after the same text.
void DropXmlForbiddenChars(QString& input, int& position) {
    QString kept;
    kept.reserve(input.size());
    int keptBeforeCursor = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar unit = input.at(i);
        if (unit.isSurrogate() || !IsXmlForbiddenChar(unit.unicode())) {
            kept.append(unit);
            if (i < position) {
                ++keptBeforeCursor;
            }
        }
    }
    if (kept.size() != input.size()) {
        input = kept;
        position = keptBeforeCursor;
    }
}

} // namespace

// QLineEdit validates every change before it takes it, and takes the text as the validator
// leaves it: the one place where typing, pasting, dropping and input-method commits all pass.
// A change is what differs between the text before and after it; only that part is cut, so
// that the text already there stays whole. A text that the program sets is validated as well:
// TButtonEdit::setText makes it the text before, so nothing of it is new.
class TButtonEdit::TByteLengthValidator : public QValidator {
public:
    explicit TByteLengthValidator(TButtonEdit& edit) : QValidator(&edit), edit_(edit) {}

    State validate(QString& input, int& position) const override {
        DropXmlForbiddenChars(input, position);
        const int limit = edit_.maxByteLength_;
        if (limit <= 0 || GbkLength(input) <= limit) {
            return Acceptable;
        }
        const QString& before = edit_.previousText_;
        const qsizetype prefix = CommonPrefix(before, input);
        const qsizetype suffix =
            CommonSuffix(before, input, std::min(before.size(), input.size()) - prefix);
        const QString head = input.left(prefix);
        const QString tail = input.right(suffix);
        const QString added = input.mid(prefix, input.size() - prefix - suffix);
        const auto room = static_cast<int>(std::max<qsizetype>(
            0, static_cast<qsizetype>(limit) - GbkLength(head) - GbkLength(tail)));
        const QString fitting =
            QString::fromStdString(TStringHelper::Mid(added.toStdString(), 1, room));
        input = head + fitting + tail;
        position = static_cast<int>(prefix + fitting.size());
        return Acceptable;
    }

private:
    TButtonEdit& edit_;
};

TButtonEdit::TButtonEdit(QWidget* parent) : QLineEdit(parent), button_(new QToolButton(this)) {
    button_->setObjectName(QStringLiteral("button"));
    button_->setText(QStringLiteral("…"));
    button_->setCursor(Qt::ArrowCursor);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->hide();
    setValidator(new TByteLengthValidator(*this));
    connect(button_, &QToolButton::clicked, this, &TButtonEdit::ButtonClicked);
    connect(this, &QLineEdit::textChanged, this, [this] { previousText_ = text(); });
}

TButtonEdit::~TButtonEdit() = default;

void TButtonEdit::SetButtonVisible(bool visible) {
    button_->setVisible(visible);
    PlaceButton();
}

bool TButtonEdit::IsButtonVisible() const {
    return !button_->isHidden();
}

void TButtonEdit::setText(const QString& text) {
    previousText_ = text;
    QLineEdit::setText(text);
}

void TButtonEdit::SetMaxByteLength(int bytes) {
    maxByteLength_ = std::max(bytes, 0);
}

void TButtonEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    PlaceButton();
}

void TButtonEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (isReadOnly()) {
        event->ignore();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void TButtonEdit::PlaceButton() {
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int side = std::max(height() - 2 * frame, 0);
    button_->setGeometry(width() - frame - side, frame, side, side);
    setTextMargins(0, 0, IsButtonVisible() ? side : 0, 0);
}

} // namespace osmir::ui
